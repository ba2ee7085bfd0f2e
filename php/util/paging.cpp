/*
 * Keeps what one execution was sent with in a reference-counted box and builds a fresh driver
 * statement from it for each further page. php_driver_paging_source_new fills the box,
 * php_driver_paging_source_next combines it with the previous page's result, and free_source runs
 * when the last holder lets go. A failed build leaves a PHP exception pending and gives a null
 * statement.
 */
#include "util/paging.hpp"

#include "Qor/Exception.hpp"
#include "Qor/RetryPolicy.hpp"
#include "Qor/Statement.hpp"

#include <Zend/zend_exceptions.h>

namespace {

// Runs as the box's destructor. Slots left undefined need no check, since zval_ptr_dtor does
// nothing for values without a count; efree pairs with the emalloc in
// php_driver_paging_source_new.
void free_source(void* data) {
  auto* source = static_cast<php_driver_paging_source*>(data);
  zval_ptr_dtor(&source->statement);
  zval_ptr_dtor(&source->arguments);
  zval_ptr_dtor(&source->retry_policy);
  efree(source);
}

// Null and undefined both end as an undefined slot, the one form of "none" that
// php_driver_paging_source_next tests for.
void copy_or_undef(zval* slot, zval* value) {
  if (value != nullptr && !Z_ISUNDEF_P(value)) {
    ZVAL_COPY(slot, value);
  } else {
    ZVAL_UNDEF(slot);
  }
}

} // namespace

// Stands in until the session brings its builder: without it no page can be sent.
__attribute__((weak)) CassStatement*
php_driver_create_statement_with_options(zval*, zval*, int32_t, int32_t, int32_t, const char*,
                                         size_t, CassRetryPolicy*, int64_t) {
  zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "Unsupported statement type.");
  return nullptr;
}

php_driver_ref_box* php_driver_paging_source_new(zval* statement, zval* arguments,
                                                 int32_t consistency, int32_t serial_consistency,
                                                 int32_t page_size, zval* retry_policy,
                                                 int64_t timestamp) {
  auto* source = static_cast<php_driver_paging_source*>(emalloc(sizeof(php_driver_paging_source)));
  // A simple statement's text is taken as it is now: a later constructor call on the script's
  // object must not change the pages still to come.
  php_driver_statement* record = php_driver_statement_fetch(Z_OBJ_P(statement));
  if (record->kind == PHP_DRIVER_SIMPLE_STATEMENT && record->cql != nullptr) {
    object_init_ex(&source->statement, php_driver_simple_statement_ce);
    php_driver_statement_fetch(Z_OBJ(source->statement))->cql = zend_string_copy(record->cql);
  } else {
    // A prepared statement, or a simple one without text, is shared by reference rather than
    // rebuilt.
    ZVAL_COPY(&source->statement, statement);
  }
  copy_or_undef(&source->arguments, arguments);
  copy_or_undef(&source->retry_policy, retry_policy);
  source->consistency = consistency;
  source->serial_consistency = serial_consistency;
  source->page_size = page_size;
  source->timestamp = timestamp;
  // The false marks request memory, so each release of this box must pass false too.
  return php_driver_ref_box_new(source, free_source, false);
}

CassStatement* php_driver_paging_source_next(php_driver_ref_box* box, const CassResult* result) {
  auto* source = static_cast<php_driver_paging_source*>(box->data);
  CassRetryPolicy* policy =
      Z_ISUNDEF(source->retry_policy) ? nullptr : php_driver_retry_policy_of(&source->retry_policy);
  CassStatement* statement = php_driver_create_statement_with_options(
      &source->statement, Z_ISUNDEF(source->arguments) ? nullptr : &source->arguments,
      source->consistency, source->serial_consistency, source->page_size, nullptr, 0, policy,
      source->timestamp);
  if (statement == nullptr) return nullptr;
  CassError rc = cass_statement_set_paging_state(statement, result);
  if (rc != CASS_OK) {
    // The new statement has no other owner yet, so it is freed here before the error is thrown.
    cass_statement_free(statement);
    php_driver_throw_error(rc);
    return nullptr;
  }
  return statement;
}
