// Qor\Blob: the PHP value of the CQL type blob.
#ifndef QOR_PHP_QOR_BLOB_HPP
#define QOR_PHP_QOR_BLOB_HPP

#include "php_driver.hpp"

struct php_driver_blob {
  cass_byte_t* data; // owned, from the request allocator; null while size is 0
  cass_uint64_t size;
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_blob_ce;
}

void php_driver_define_blob();

// The constructor's body, shared with the blob Type's create: fills this when the call's
// this-object is a Qor\Blob, else a new Qor\Blob in return_value.
void php_driver_blob_from_args(INTERNAL_FUNCTION_PARAMETERS);

// A new Qor\Blob holding a copy of the bytes.
void php_driver_blob_new(const cass_byte_t* bytes, size_t size, zval* out);

#endif
