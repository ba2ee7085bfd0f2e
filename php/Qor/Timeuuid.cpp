/*
 * Wraps a time-based UUID and reads its embedded time back as Unix seconds or a DateTime. The
 * record, comparison, hash and text form are shared with the other UUID class, while the handler
 * table and the reported type are this class's own. Scripts come in through
 * php_driver_timeuuid_from_args, which makes a UUID for now or for given milliseconds; C++ code
 * that already has a UUID uses php_driver_timeuuid_new.
 */
#include "Qor/Timeuuid.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Uuid.hpp"
#include "Qor/UuidInterface.hpp"
#include "Qor/Value.hpp"
#include "util/date_time.hpp"
#include "util/hash.hpp"
#include "util/uuid.hpp"
#include "util/value_object.hpp"

#include "Qor/Timeuuid_arginfo.h"

#include <Zend/zend_exceptions.h>

#include <cstring>

zend_class_entry* php_driver_timeuuid_ce = nullptr;

namespace {

php_driver_value_handlers timeuuid_handlers;

// The time field counts 100-nanosecond units since 1582-10-15 in 60 bits; the epoch lies at
// this count.
const int64_t UUID_EPOCH_OFFSET = INT64_C(0x01B21DD213814000);
// Sixty one-bits, 1152921504606846975.
const int64_t TIME_FIELD_MAX = (INT64_C(1) << 60) - 1;
// The last millisecond since the Unix epoch that the time field holds (in the year 5236).
const int64_t MAX_MILLISECONDS = (TIME_FIELD_MAX - UUID_EPOCH_OFFSET) / 10000;

// The UUID's milliseconds since the Unix epoch, negative for a time field before 1970.
int64_t milliseconds_of(const CassUuid& uuid) {
  // The mask drops the top four bits, which hold the version and would otherwise swell the count.
  int64_t ticks = static_cast<int64_t>(uuid.time_and_version & 0x0FFFFFFFFFFFFFFFULL);
  // One tick before the epoch is -1 / 10000, which floors to -1 ms; plain division would give 0
  // and move it to 1970.
  return php_driver_floor_div(ticks - UUID_EPOCH_OFFSET, 10000);
}

int64_t seconds_of(zval* object) {
  // Flooring twice gives the same second as flooring the ticks once: -1 ms becomes second -1.
  return php_driver_floor_div(milliseconds_of(php_driver_fetch<php_driver_uuid>(object)->uuid),
                              1000);
}

zend_object* timeuuid_create_object(zend_class_entry* ce) {
  // Passing this class's table keeps the shared record reporting timeuuid and not uuid in its
  // properties.
  return php_driver_uuid_create(ce, &timeuuid_handlers);
}

HashTable* timeuuid_get_properties(zend_object* object) {
  return php_driver_uuid_properties(object, CASS_VALUE_TYPE_TIMEUUID);
}

} // namespace

void php_driver_timeuuid_from_args(INTERNAL_FUNCTION_PARAMETERS) {
  zend_long timestamp = 0;
  PHP_DRIVER_PARSE_ARGS("|l", &timestamp);
  CassUuid uuid;
  memset(&uuid, 0, sizeof(uuid));
  // The argument count decides, not the value, so an explicit 0 asks for a UUID at the epoch.
  if (ZEND_NUM_ARGS() == 0) {
    php_driver_make_time_uuid(&uuid);
  } else if (timestamp < 0 || timestamp > MAX_MILLISECONDS) {
    // Beyond the last millisecond the time field would lose its high bits.
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Timestamp must be a positive integer, " ZEND_LONG_FMT " given",
                            timestamp);
    return;
  } else {
    php_driver_make_time_uuid_at(timestamp, &uuid);
  }
  // Reached after a UUID was made, so a refused timestamp leaves the object as it was.
  php_driver_value_target<php_driver_uuid>(execute_data, return_value, php_driver_timeuuid_ce)
      ->uuid = uuid;
}

// Stores the UUID as given, without checking its version.
void php_driver_timeuuid_new(const CassUuid& uuid, zval* out) {
  object_init_ex(out, php_driver_timeuuid_ce);
  php_driver_fetch<php_driver_uuid>(out)->uuid = uuid;
}

ZEND_METHOD(Qor_Timeuuid, __construct) {
  php_driver_timeuuid_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

ZEND_METHOD(Qor_Timeuuid, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_uuid_to_string(php_driver_fetch<php_driver_uuid>(ZEND_THIS)->uuid));
}

ZEND_METHOD(Qor_Timeuuid, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_value_type(CASS_VALUE_TYPE_TIMEUUID, return_value);
}

ZEND_METHOD(Qor_Timeuuid, uuid) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_uuid_to_string(php_driver_fetch<php_driver_uuid>(ZEND_THIS)->uuid));
}

ZEND_METHOD(Qor_Timeuuid, version) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_LONG(cass_uuid_version(php_driver_fetch<php_driver_uuid>(ZEND_THIS)->uuid));
}

ZEND_METHOD(Qor_Timeuuid, time) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_LONG(seconds_of(ZEND_THIS));
}

ZEND_METHOD(Qor_Timeuuid, toDateTime) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_datetime_from_seconds(seconds_of(ZEND_THIS), return_value);
}

void php_driver_define_timeuuid() {
  php_driver_timeuuid_ce =
      register_class_Qor_Timeuuid(php_driver_value_ce, php_driver_uuid_interface_ce);
  php_driver_timeuuid_ce->create_object = timeuuid_create_object;
  php_driver_init_value_handlers<php_driver_uuid>(&timeuuid_handlers, php_driver_uuid_hash);
  // Set after the general initialisation so that these slots replace its values.
  timeuuid_handlers.std.get_properties = timeuuid_get_properties;
  timeuuid_handlers.std.get_gc = php_driver_value_get_gc;
  timeuuid_handlers.std.compare = php_driver_uuid_compare;
}
