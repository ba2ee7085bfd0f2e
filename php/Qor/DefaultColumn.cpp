/*
 * Presents one column of a schema snapshot as a PHP object. php_driver_create_column ties the
 * object to the shared schema box and reads name, type and the reversed and frozen flags at once,
 * so a column whose type cannot be read is never handed out. The static mark and the index fields
 * are read from the driver's metadata when asked for. Each PHP method first passes through
 * column_of.
 */
#include "Qor/DefaultColumn.hpp"

#include "Qor/Column.hpp"
#include "Qor/Exception.hpp"
#include "util/convert.hpp"
#include "util/schema.hpp"
#include "util/type_parser.hpp"
#include "util/types.hpp"

#include <Zend/zend_exceptions.h>

#include <cstring>

#include "Qor/DefaultColumn_arginfo.h"

zend_class_entry* php_driver_default_column_ce = nullptr;

namespace {

// Returns null when the object has no metadata to read, and the methods then return without a
// value.
php_driver_default_column* column_of(zval* object) {
  auto* self = php_driver_fetch<php_driver_default_column>(object);
  return php_driver_schema_unset(self->meta) ? nullptr : self;
}

// Reads a text field, or throws the driver's error for a missing or null one.
bool read_text(const CassValue* value, const char** text, size_t* length) {
  // A missing field is turned into the driver's null-value error, so both cases leave through the
  // same throw below. On success, text points into the driver's memory and is not a copy.
  CassError rc = value != nullptr ? cass_value_get_string(value, text, length)
                                  : CASS_ERROR_LIB_NULL_VALUE_SPECIFIED;
  if (rc != CASS_OK) {
    php_driver_throw_error(rc);
    return false;
  }
  return true;
}

// Fills type and flags: from the legacy "validator" class name (servers before 3.0), else from
// the driver's data type and the "clustering_order" field. False after throwing.
bool read_type(php_driver_default_column* self) {
  const CassValue* validator = cass_column_meta_field_by_name(self->meta, "validator");
  // When the validator is present it settles everything, and the data type and clustering order
  // are not looked at.
  if (validator != nullptr) {
    const char* text = nullptr;
    size_t length = 0;
    if (!read_text(validator, &text, &length)) return false;
    bool reversed = false;
    bool frozen = false;
    if (php_driver_parse_validator_type(text, length, &reversed, &frozen, &self->type) != 0) {
      return false;
    }
    self->reversed = reversed;
    self->frozen = frozen;
    return true;
  }
  const CassDataType* data_type = cass_column_meta_data_type(self->meta);
  // A column without a data type is still accepted: type stays undefined and type() returns null.
  if (data_type == nullptr) return true;
  php_driver_type_from_cass_type(data_type, &self->type);
  // An undefined type is how the conversion reports failure.
  if (Z_ISUNDEF(self->type)) return false;
  self->frozen = cass_data_type_is_frozen(data_type) ? 1 : 0;
  const CassValue* order = cass_column_meta_field_by_name(self->meta, "clustering_order");
  if (order == nullptr) {
    zend_throw_exception_ex(php_driver_runtime_exception_ce, 0,
                            "Unable to get column field \"clustering_order\"");
    return false;
  }
  const char* text = nullptr;
  size_t length = 0;
  if (!read_text(order, &text, &length)) return false;
  // The text has a length and no promised end mark, so the length is compared first. "desc" gives
  // true; "asc" fails on its length of 3 and "none" on its letters.
  self->reversed = length == 4 && std::memcmp(text, "desc", 4) == 0;
  return true;
}

// Shared by indexName and indexOptions. When the field cannot be converted, return_value keeps the
// null it starts with.
void field(INTERNAL_FUNCTION_PARAMETERS, const char* name) {
  php_driver_default_column* self = column_of(ZEND_THIS);
  if (self == nullptr) return;
  zval value;
  if (php_driver_column_field_to_zval(self->meta, name, &value) != 0) return;
  // Takes a new reference to the value behind a possible PHP reference, so the local one must be
  // dropped afterwards.
  ZVAL_COPY_DEREF(return_value, &value);
  zval_ptr_dtor(&value);
}

} // namespace

// Returns 0 with the column in out, or -1 with out undefined and nothing for the caller to
// release.
int php_driver_create_column(zval* out, php_driver_ref_box* schema, const CassColumnMeta* meta) {
  object_init_ex(out, php_driver_default_column_ce);
  auto* self = php_driver_fetch<php_driver_default_column>(out);
  // Counted before read_type can fail, since the object destroyed on that path already holds the
  // schema. The count keeps the snapshot that meta points into alive.
  ++schema->count;
  self->schema = schema;
  self->meta = meta;
  const char* name = nullptr;
  size_t length = 0;
  cass_column_meta_name(meta, &name, &length);
  ZVAL_STRINGL(&self->name, name != nullptr ? name : "", length);
  if (!read_type(self)) {
    zval_ptr_dtor(out);
    ZVAL_UNDEF(out);
    return -1;
  }
  return 0;
}

ZEND_METHOD(Qor_DefaultColumn, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_column* self = column_of(ZEND_THIS);
  if (self == nullptr) return;
  RETURN_COPY(&self->name);
}

ZEND_METHOD(Qor_DefaultColumn, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_column* self = column_of(ZEND_THIS);
  if (self == nullptr) return;
  // Matches the nullable return type: the undefined mark must not reach a script.
  if (Z_ISUNDEF(self->type)) RETURN_NULL();
  RETURN_COPY(&self->type);
}

ZEND_METHOD(Qor_DefaultColumn, isReversed) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_column* self = column_of(ZEND_THIS);
  if (self == nullptr) return;
  RETURN_BOOL(self->reversed);
}

ZEND_METHOD(Qor_DefaultColumn, isStatic) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_column* self = column_of(ZEND_THIS);
  if (self == nullptr) return;
  // Asked of the driver on each call, unlike the reversed and frozen flags stored at creation.
  RETURN_BOOL(cass_column_meta_type(self->meta) == CASS_COLUMN_TYPE_STATIC);
}

ZEND_METHOD(Qor_DefaultColumn, isFrozen) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_column* self = column_of(ZEND_THIS);
  if (self == nullptr) return;
  RETURN_BOOL(self->frozen);
}

ZEND_METHOD(Qor_DefaultColumn, indexName) {
  PHP_DRIVER_PARSE_NO_ARGS();
  field(INTERNAL_FUNCTION_PARAM_PASSTHRU, "index_name");
}

ZEND_METHOD(Qor_DefaultColumn, indexOptions) {
  PHP_DRIVER_PARSE_NO_ARGS();
  field(INTERNAL_FUNCTION_PARAM_PASSTHRU, "index_options");
}

// Qor\Column must be registered first, because its entry is passed on as the interface.
void php_driver_define_default_column() {
  php_driver_default_column_ce = register_class_Qor_DefaultColumn(php_driver_column_ce);
  php_driver_default_column_class::define(php_driver_default_column_ce, true);
}
