/*
 * Keeps a CassUuid inside a PHP object and gives Qor\Uuid its construction, text, view, order and
 * hash. An object starts as a zeroed record; then the constructor path or php_driver_uuid_new
 * stores the UUID, and the other methods just read it. Order and hash both work on the same two
 * 64-bit words, so equal UUIDs hash alike. php_driver_define_uuid must run before an object is
 * made and after both interfaces are registered, since it passes their class entries on.
 */
#include "Qor/Uuid.hpp"

#include "Qor/Exception.hpp"
#include "Qor/UuidInterface.hpp"
#include "Qor/Value.hpp"
#include "util/hash.hpp"
#include "util/uuid.hpp"
#include "util/value_object.hpp"

#include "Qor/Uuid_arginfo.h"

#include <Zend/zend_exceptions.h>

#include <climits>
#include <cstring>

zend_class_entry* php_driver_uuid_ce = nullptr;

namespace {

// Each object points at this table instead of copying it, so it needs static lifetime.
php_driver_value_handlers uuid_handlers;

// The engine passes only the class entry, so this hook supplies the Qor\Uuid table to the shared
// allocator.
zend_object* uuid_create_object(zend_class_entry* ce) {
  return php_driver_uuid_create(ce, &uuid_handlers);
}

HashTable* uuid_get_properties(zend_object* object) {
  return php_driver_uuid_properties(object, CASS_VALUE_TYPE_UUID);
}

} // namespace

zend_string* php_driver_uuid_to_string(const CassUuid& uuid) {
  // The length constant counts the closing NUL, which strlen below relies on.
  char text[CASS_UUID_STRING_LENGTH];
  cass_uuid_string(uuid, text);
  return zend_string_init(text, strlen(text), 0);
}

zend_object* php_driver_uuid_create(zend_class_entry* ce, php_driver_value_handlers* handlers) {
  // The engine places property slots behind std, so std must stay the record's last field.
  auto* self = static_cast<php_driver_uuid*>(zend_object_alloc(sizeof(php_driver_uuid), ce));
  memset(&self->uuid, 0, sizeof(self->uuid));
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers->std;
  return &self->std;
}

// The CQL type is a parameter because the record doesn't tell a uuid from a timeuuid.
HashTable* php_driver_uuid_properties(zend_object* object, CassValueType type) {
  HashTable* properties = php_driver_value_properties(object);
  const CassUuid& uuid = php_driver_fetch<php_driver_uuid>(object)->uuid;
  zval value;
  php_driver_value_type(type, &value);
  php_driver_value_property(properties, "type", &value);
  ZVAL_STR(&value, php_driver_uuid_to_string(uuid));
  php_driver_value_property(properties, "uuid", &value);
  ZVAL_LONG(&value, cass_uuid_version(uuid));
  php_driver_value_property(properties, "version", &value);
  return properties;
}

int php_driver_uuid_compare(zval* a, zval* b) {
  // Comes before the fetches, which read both operands as php_driver_uuid records.
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  const CassUuid& x = php_driver_fetch<php_driver_uuid>(a)->uuid;
  const CassUuid& y = php_driver_fetch<php_driver_uuid>(b)->uuid;
  // The version sits in the top four bits, so a version 1 UUID sorts before any version 4 one,
  // whatever its time.
  if (x.time_and_version != y.time_and_version) {
    // Subtracting would lose the upper half in an int: a difference of 2^32 would come out as 0,
    // meaning equal.
    return x.time_and_version < y.time_and_version ? -1 : 1;
  }
  if (x.clock_seq_and_node != y.clock_seq_and_node) {
    return x.clock_seq_and_node < y.clock_seq_and_node ? -1 : 1;
  }
  return 0;
}

uint32_t php_driver_uuid_hash(zval* object) {
  const CassUuid& uuid = php_driver_fetch<php_driver_uuid>(object)->uuid;
  uint32_t h1 = php_driver_hash_int64(static_cast<int64_t>(uuid.time_and_version));
  uint32_t h2 = php_driver_hash_int64(static_cast<int64_t>(uuid.clock_seq_and_node));
  return php_driver_hash_combine(h1, h2);
}

void php_driver_uuid_from_args(INTERNAL_FUNCTION_PARAMETERS) {
  zend_string* text = nullptr;
  PHP_DRIVER_PARSE_ARGS("|S", &text);
  CassUuid uuid;
  memset(&uuid, 0, sizeof(uuid));
  // Null means the argument was left out; an empty string is not null and goes to the parser.
  if (text == nullptr) {
    php_driver_make_random_uuid(&uuid);
  } else if (cass_uuid_from_string_n(ZSTR_VAL(text), ZSTR_LEN(text), &uuid) != CASS_OK) {
    // The whole text, NULs included, must be the UUID: a NUL never ends it early.
    int length =
        ZSTR_LEN(text) > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(ZSTR_LEN(text));
    // The precision of %.*s is an int, hence the clamped length.
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0, "Invalid UUID: '%.*s'",
                            length, ZSTR_VAL(text));
    return;
  }
  // Asked for only once the UUID is known, so a failed call creates no new object.
  php_driver_value_target<php_driver_uuid>(execute_data, return_value, php_driver_uuid_ce)->uuid =
      uuid;
}

// object_init_ex runs the create hook but not the constructor, so no random UUID is drawn first.
void php_driver_uuid_new(const CassUuid& uuid, zval* out) {
  object_init_ex(out, php_driver_uuid_ce);
  php_driver_fetch<php_driver_uuid>(out)->uuid = uuid;
}

ZEND_METHOD(Qor_Uuid, __construct) {
  php_driver_uuid_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

ZEND_METHOD(Qor_Uuid, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_uuid_to_string(php_driver_fetch<php_driver_uuid>(ZEND_THIS)->uuid));
}

ZEND_METHOD(Qor_Uuid, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_value_type(CASS_VALUE_TYPE_UUID, return_value);
}

ZEND_METHOD(Qor_Uuid, uuid) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_uuid_to_string(php_driver_fetch<php_driver_uuid>(ZEND_THIS)->uuid));
}

ZEND_METHOD(Qor_Uuid, version) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Gives 4 for a random UUID, 1 for a time-based one and 0 for a zeroed record.
  RETURN_LONG(cass_uuid_version(php_driver_fetch<php_driver_uuid>(ZEND_THIS)->uuid));
}

void php_driver_define_uuid() {
  php_driver_uuid_ce = register_class_Qor_Uuid(php_driver_value_ce, php_driver_uuid_interface_ce);
  php_driver_uuid_ce->create_object = uuid_create_object;
  // Must precede the assignments below, which replace single entries of the table it sets up.
  php_driver_init_value_handlers<php_driver_uuid>(&uuid_handlers, php_driver_uuid_hash);
  uuid_handlers.std.get_properties = uuid_get_properties;
  uuid_handlers.std.get_gc = php_driver_value_get_gc;
  uuid_handlers.std.compare = php_driver_uuid_compare;
}
