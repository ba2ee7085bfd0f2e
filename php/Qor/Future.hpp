// Qor\Future and its classes: a script waits on driver work with get, with or without a timeout.
#ifndef QOR_PHP_QOR_FUTURE_HPP
#define QOR_PHP_QOR_FUTURE_HPP

#include "php_driver.hpp"

#include "util/ref_box.hpp"

// Qor\FutureClose: owns the close future of a session.
struct php_driver_future_close {
  CassFuture* future;
  zend_object std;
};

// Qor\FuturePreparedStatement: owns the prepare future; the statement is cached (undefined until
// the first successful get).
struct php_driver_future_prepared_statement {
  CassFuture* future;
  zval prepared_statement;
  zend_object std;
};

// Qor\FutureRows: the statement box (a php_driver_paging_source, request memory) and the session
// box (persistent memory) are held only when the rows may page (none for a batch); rows and
// result are cached by the first successful get.
struct php_driver_future_rows {
  php_driver_ref_box* statement;
  php_driver_ref_box* session;
  zval rows;
  php_driver_ref_box* result; // request memory; its data is the CassResult
  CassFuture* future;
  zend_object std;
};

// Qor\FutureValue: a value that is there already (undefined for none).
struct php_driver_future_value {
  zval value;
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_future_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_future_prepared_statement_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_future_rows_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_future_value_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_future_close_ce;
}

// Registration, in this order (Qor\FutureSession goes between the rows and the value futures).
void php_driver_define_future();
void php_driver_define_future_prepared_statement();
void php_driver_define_future_rows();
void php_driver_define_future_value();
void php_driver_define_future_close();

// The handlers every future class starts from (no clone, all objects of a class alike).
extern zend_object_handlers php_driver_future_handlers;

// New future objects in out. Each takes ownership of the driver future it is given; the box
// arguments of the rows future are references the caller hands over (null for none).
void php_driver_future_close_new(zval* out, CassFuture* future);
void php_driver_future_prepared_statement_new(zval* out, CassFuture* future);
void php_driver_future_rows_new(zval* out, CassFuture* future, php_driver_ref_box* statement,
                                php_driver_ref_box* session);
// value may be null for a future without a value; otherwise out takes another reference.
void php_driver_future_value_new(zval* out, zval* value);

// Makes sure the record holds its result: waits with timeout, turns an error into its exception
// and takes the future's result. 0, or -1 with an exception pending (nothing held then).
int php_driver_future_rows_get_result(php_driver_future_rows* self, zval* timeout);

// A new request-memory box that owns result (freed with cass_result_free).
php_driver_ref_box* php_driver_result_box_new(const CassResult* result);

template <typename Record> Record* php_driver_future_fetch(zend_object* object) {
  return reinterpret_cast<Record*>(reinterpret_cast<char*>(object) - offsetof(Record, std));
}

#endif
