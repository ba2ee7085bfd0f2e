// Functions that tests use to reach into the module: making the driver log (from other threads
// too), throwing the module's exceptions for any error code, the byte and UUID helpers that no
// PHP class uses yet, and persistent entries like those of persistent clusters and sessions. They
// exist only in builds configured with QOR_PHP_TEST_HOOKS (on for test builds); release builds
// register no global functions.
#include "php_driver.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Time.hpp"
#include "Qor/Timeuuid.hpp"
#include "Qor/Future.hpp"
#include "Qor/Rows.hpp"
#include "testing/driver_log.hpp"
#include "util/bytes.hpp"
#include "util/hash.hpp"
#include "util/math.hpp"
#include "util/object.hpp"
#include "util/persistent.hpp"
#include "util/type_parser.hpp"
#include "util/types.hpp"
#include "util/uuid.hpp"

#include "testing/test_hooks_arginfo.h"

#include <Zend/zend_exceptions.h>

#include <string>

// The table comes from test_hooks_arginfo.h, so a new hook needs an entry there as well as its
// ZEND_FUNCTION here.
const zend_function_entry* php_driver_test_functions() {
  return ext_functions;
}

ZEND_FUNCTION(Qor_Testing_log) {
  zend_long level;
  zend_string* message;
  bool from_other_thread = false;
  PHP_DRIVER_PARSE_ARGS("lS|b", &level, &message, &from_other_thread);
  // Checked while still a zend_long, so a huge value cannot turn into a valid level when it is
  // narrowed to int below.
  if (level < CASS_LOG_CRITICAL || level > CASS_LOG_TRACE) {
    php_driver_throw_bad_argument(ZEND_CALL_ARG(execute_data, 1), "level",
                                  "an integer between 1 and 6");
    return;
  }
  // Starting a thread may throw std::system_error, and a C++ exception must not unwind through the
  // engine's C frames.
  php_driver_guard([&] {
    // A copy, so the other thread reads no engine memory.
    std::string text(ZSTR_VAL(message), ZSTR_LEN(message));
    // Passed as a C string, so a message with a NUL byte is logged only up to that byte.
    php_driver_test_log(static_cast<int>(level), text.c_str(), from_other_thread);
  });
}

namespace {

// The array is borrowed from the PHP call's arguments and may be null, in which case rounds must
// be 0.
struct path_cycle {
  HashTable* paths;
  int rounds;
};

// Switches qor.log through the given paths again and again while other threads log. It runs on the
// request thread, the only one that may touch INI entries and engine strings.
void cycle_log_paths(void* data) {
  auto* cycle = static_cast<path_cycle*>(data);
  zend_string* name = zend_string_init("qor.log", sizeof("qor.log") - 1, 0);
  for (int round = 0; round < cycle->rounds; ++round) {
    zval* path;
    ZEND_HASH_FOREACH_VAL(cycle->paths, path) {
      // Returns a reference of its own even when the element is already a string, so it is
      // released on each pass. Other element types are converted.
      zend_string* text = zval_get_string(path);
      // Same change as ini_set() makes from a script: it runs the qor.log handler, and the engine
      // restores the old value when the request ends.
      zend_alter_ini_entry_chars(name, ZSTR_VAL(text), ZSTR_LEN(text), PHP_INI_USER,
                                 PHP_INI_STAGE_RUNTIME);
      zend_string_release(text);
    }
    ZEND_HASH_FOREACH_END();
  }
  zend_string_release(name);
}

} // namespace

// Stresses changes of the log path against concurrent logging. Without paths, the threads just log
// while the callback does nothing.
ZEND_FUNCTION(Qor_Testing_logFromThreads) {
  zend_long threads;
  zend_long lines;
  zend_string* message;
  HashTable* paths = nullptr;
  PHP_DRIVER_PARSE_ARGS("llS|h", &threads, &lines, &message, &paths);
  if (threads < 1 || threads > 64) {
    php_driver_throw_bad_argument(ZEND_CALL_ARG(execute_data, 1), "threads",
                                  "an integer between 1 and 64");
    return;
  }
  // Together the two limits allow at most 64 times 100000, or 6.4 million, lines, and they keep
  // the casts to int below within range.
  if (lines < 0 || lines > 100000) {
    php_driver_throw_bad_argument(ZEND_CALL_ARG(execute_data, 2), "lines",
                                  "an integer between 0 and 100000");
    return;
  }
  php_driver_guard([&] {
    std::string text(ZSTR_VAL(message), ZSTR_LEN(message));
    // With three paths, 200 rounds make 600 switches. Zero rounds keep the callback from reading a
    // null array.
    path_cycle cycle = {paths, paths != nullptr ? 200 : 0};
    php_driver_test_log_from_threads(static_cast<int>(threads), static_cast<int>(lines),
                                     text.c_str(), cycle_log_paths, &cycle);
  });
}

// Reads the level from the driver's logger, not from the INI entry, so a test can see whether a
// setting really reached the driver.
ZEND_FUNCTION(Qor_Testing_logLevel) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_LONG(php_driver_test_log_level());
}

// Without a message it takes the path that throws from the code alone; with one, it throws the
// code together with the given text.
ZEND_FUNCTION(Qor_Testing_throwError) {
  zend_long code;
  zend_string* message = nullptr;
  zend_long length = 0;
  bool length_is_null = true;
  PHP_DRIVER_PARSE_ARGS("l|S!l!", &code, &message, &length, &length_is_null);
  auto rc = static_cast<CassError>(code);
  if (message == nullptr) {
    php_driver_throw_error(rc);
    return;
  }
  // The null flag tells an omitted length from an explicit 0, which asks for an empty message.
  if (length_is_null) length = static_cast<zend_long>(ZSTR_LEN(message));
  // For "abc" the lengths 0 to 3 pass and 4 or -1 are refused, so the read stays inside the
  // string. The negative test comes first because the cast to size_t would change the sign.
  if (length < 0 || static_cast<size_t>(length) > ZSTR_LEN(message)) {
    php_driver_throw_bad_argument(ZEND_CALL_ARG(execute_data, 3), "length",
                                  "at most the length of message");
    return;
  }
  // The length may be shorter than the string, which exercises callers whose text does not end in
  // NUL at that point.
  php_driver_throw_error_message(rc, ZSTR_VAL(message), static_cast<size_t>(length));
}

ZEND_FUNCTION(Qor_Testing_throwBadArgument) {
  zval* value;
  char* name;
  size_t name_length;
  char* expected;
  size_t expected_length;
  // The "s" format insists on the two lengths, but the helper takes plain C strings and so they go
  // unused.
  PHP_DRIVER_PARSE_ARGS("zss", &value, &name, &name_length, &expected, &expected_length);
  php_driver_throw_bad_argument(value, name, expected);
}

ZEND_FUNCTION(Qor_Testing_hexFromBytes) {
  zend_string* bytes;
  PHP_DRIVER_PARSE_ARGS("S", &bytes);
  char* text;
  size_t text_length;
  php_driver_hex_from_bytes(ZSTR_VAL(bytes), ZSTR_LEN(bytes), &text, &text_length);
  // Copies the text into a PHP string. RETVAL, unlike RETURN, carries on to the efree that
  // releases the helper's buffer.
  RETVAL_STRINGL(text, text_length);
  efree(text);
}

// Version 4 makes a random UUID. Version 1 takes the current time, or the given timestamp if there
// is one. Any other pairing is refused, including version 4 with a timestamp.
ZEND_FUNCTION(Qor_Testing_makeUuid) {
  zend_long version;
  zend_long timestamp = 0;
  bool timestamp_is_null = true;
  PHP_DRIVER_PARSE_ARGS("l|l!", &version, &timestamp, &timestamp_is_null);
  CassUuid uuid = {0, 0};
  if (version == 4 && timestamp_is_null) {
    php_driver_make_random_uuid(&uuid);
  } else if (version == 1 && timestamp_is_null) {
    php_driver_make_time_uuid(&uuid);
  } else if (version == 1) {
    php_driver_make_time_uuid_at(timestamp, &uuid);
  } else {
    php_driver_throw_bad_argument(ZEND_CALL_ARG(execute_data, 1), "version",
                                  "1, or 4 without a timestamp");
    return;
  }
  // The constant counts the terminating NUL, so the buffer holds the 36 characters and the end
  // that RETURN_STRING looks for.
  char text[CASS_UUID_STRING_LENGTH];
  cass_uuid_string(uuid, text);
  RETURN_STRING(text);
}

namespace {

// Stands in for the CassSession of a persistent session: a process-memory block that the box's
// destructor must free, so a box that is never released shows as a leak.
void free_stand_in_session(void* data) {
  // The 1 must match the persistent flag that the block was allocated with.
  pefree(data, 1);
}

} // namespace

// Puts an entry in the engine's persistent list under exactly the key given. It outlives the
// request, so tests can check reuse and destruction across requests.
ZEND_FUNCTION(Qor_Testing_addPersistentEntry) {
  zend_string* kind;
  zend_string* key;
  PHP_DRIVER_PARSE_ARGS("SS", &kind, &key);
  if (zend_string_equals_literal(kind, "cluster")) {
    CassCluster* cluster = cass_cluster_new();
    if (cluster == nullptr) {
      php_driver_throw_error(CASS_ERROR_LIB_INTERNAL_ERROR);
      return;
    }
    // Replacing an entry with the same key runs the destructor of the old one first.
    zend_register_persistent_resource(ZSTR_VAL(key), ZSTR_LEN(key), cluster,
                                      php_driver_get_cluster_resource_type());
    // Counted only after the entry is registered, so a failed cluster allocation leaves the
    // counter as it was.
    PHP_DRIVER_G(persistent_clusters) += 1;
  } else if (zend_string_equals_literal(kind, "session")) {
    // Allocated persistently because the list keeps the pointer after the request, when request
    // memory is gone.
    auto* psession = static_cast<php_driver_psession*>(pemalloc(sizeof(php_driver_psession), 1));
    psession->future = nullptr;
    // The box gets the block together with the function that frees it, so releasing the box is all
    // the destructor has to do for the session.
    psession->session = php_driver_ref_box_new(pemalloc(16, 1), free_stand_in_session, true);
    zend_register_persistent_resource(ZSTR_VAL(key), ZSTR_LEN(key), psession,
                                      php_driver_get_session_resource_type());
    PHP_DRIVER_G(persistent_sessions) += 1;
  } else {
    php_driver_throw_bad_argument(ZEND_CALL_ARG(execute_data, 1), "kind",
                                  "\"cluster\" or \"session\"");
  }
}

ZEND_FUNCTION(Qor_Testing_rows) {
  zval* rows = nullptr;
  PHP_DRIVER_PARSE_ARGS("a", &rows);
  zval copy;
  // A separate top-level array, so changes to it cannot reach the script's. The elements are
  // shared by reference count.
  ZVAL_ARR(&copy, zend_array_dup(Z_ARRVAL_P(rows)));
  php_driver_rows_new(return_value, &copy, nullptr, nullptr, nullptr);
  // Gives up this function's own reference to the copy.
  zval_ptr_dtor(&copy);
}

namespace {

// Keeps the cluster and the session together so that one box can own and free both.
struct connecting_session {
  CassCluster* cluster;
  CassSession* session;
};

void free_connecting_session(void* data) {
  auto* connecting = static_cast<connecting_session*>(data);
  cass_session_free(connecting->session);
  cass_cluster_free(connecting->cluster);
  pefree(connecting, 1);
}

} // namespace

// Builds a future-rows object around a connect future, so tests can wait on a future whose outcome
// depends on the host, port and timeout they choose.
ZEND_FUNCTION(Qor_Testing_connectFutureRows) {
  zend_string* host = nullptr;
  zend_long port = 0;
  zend_long connect_timeout_ms = 0;
  PHP_DRIVER_PARSE_ARGS("Sll", &host, &port, &connect_timeout_ms);
  auto* connecting = static_cast<connecting_session*>(pemalloc(sizeof(connecting_session), 1));
  connecting->cluster = cass_cluster_new();
  connecting->session = cass_session_new();
  cass_cluster_set_contact_points_n(connecting->cluster, ZSTR_VAL(host), ZSTR_LEN(host));
  cass_cluster_set_port(connecting->cluster, static_cast<int>(port));
  cass_cluster_set_connect_timeout(connecting->cluster, static_cast<unsigned>(connect_timeout_ms));
  // Returns without waiting; the connection attempt goes on in the driver's threads.
  CassFuture* future = cass_session_connect(connecting->session, connecting->cluster);
  // The session lives in a persistent box, as a real session's does; the future object's release
  // of the box frees the session, whose connect future stays valid on its own count.
  php_driver_ref_box* session = php_driver_ref_box_new(connecting, free_connecting_session, true);
  php_driver_future_rows_new(return_value, future, nullptr, session);
}

ZEND_FUNCTION(Qor_Testing_closeUnconnected) {
  PHP_DRIVER_PARSE_NO_ARGS();
  CassSession* session = cass_session_new();
  CassFuture* future = cass_session_close(session);
  // Waits first, so the future handed to the script has already settled. The future keeps its own
  // count and stays valid after the session is freed.
  cass_future_wait(future);
  cass_session_free(session);
  php_driver_future_close_new(return_value, future);
}

ZEND_FUNCTION(Qor_Testing_parseValidator) {
  zend_string* validator;
  PHP_DRIVER_PARSE_ARGS("S", &validator);
  bool reversed = false;
  bool frozen = false;
  zval type;
  // On failure type may not have been set, so the function leaves without reading it and the
  // script gets no array.
  if (php_driver_parse_validator_type(ZSTR_VAL(validator), ZSTR_LEN(validator), &reversed, &frozen,
                                      &type) != 0) {
    return;
  }
  array_init(return_value);
  // The array takes over the reference held in type, so there is nothing to release here.
  add_assoc_zval(return_value, "type", &type);
  add_assoc_bool(return_value, "reversed", reversed);
  add_assoc_bool(return_value, "frozen", frozen);
}

ZEND_FUNCTION(Qor_Testing_typeCacheSlots) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // The order must match the slot enum, because slot numbers index this table. An extra name fails
  // to compile, but a forgotten one leaves a null pointer at the end.
  static const char* const names[PHP_DRIVER_TYPE_CACHE_SIZE] = {
      "varchar", "text",     "blob",     "ascii",   "bigint",      "counter",   "int",    "varint",
      "boolean", "decimal",  "double",   "float",   "inet",        "timestamp", "date",   "time",
      "uuid",    "timeuuid", "smallint", "tinyint", "line_string", "point",     "polygon"};
  array_init(return_value);
  for (int slot = 0; slot < PHP_DRIVER_TYPE_CACHE_SIZE; ++slot) {
    // Filled slots are reported in enum order, not in the order they were filled: caching uuid and
    // then varchar still gives varchar, uuid.
    if (Z_TYPE(PHP_DRIVER_G(type_cache)[slot]) != IS_UNDEF) {
      add_next_index_string(return_value, names[slot]);
    }
  }
}

// Sends a driver data type through the conversion to a PHP Type. The source is either the type
// inside a given object or one of two types built here by name.
ZEND_FUNCTION(Qor_Testing_typeFromDriver) {
  zval* type = nullptr;
  zend_string* which = nullptr;
  PHP_DRIVER_PARSE_ARGS("O!|S", &type, php_driver_type_ce, &which);
  CassDataType* data_type = nullptr;
  if (type != nullptr) {
    const CassDataType* own = php_driver_type_from_zval(type)->data_type;
    // The object keeps its own data type. Taking a copy means that each branch ends with one that
    // this function owns and frees below.
    data_type = own != nullptr ? cass_data_type_new_from_existing(own) : nullptr;
  } else if (which != nullptr && zend_string_equals_literal(which, "user_type")) {
    data_type = cass_data_type_new_udt(1);
    cass_data_type_set_keyspace(data_type, "ks");
    cass_data_type_set_type_name(data_type, "address");
    cass_data_type_add_sub_value_type_by_name(data_type, "name", CASS_VALUE_TYPE_TEXT);
  } else if (which != nullptr && zend_string_equals_literal(which, "custom_list")) {
    CassDataType* custom = cass_data_type_new(CASS_VALUE_TYPE_CUSTOM);
    cass_data_type_set_class_name(custom, "org.example.Point");
    data_type = cass_data_type_new(CASS_VALUE_TYPE_LIST);
    cass_data_type_add_sub_type(data_type, custom);
    // The list holds its own count on the element type, so this drops only the local one.
    cass_data_type_free(custom);
  }
  // Reached for an unknown name, for no arguments, and for a Type object that carries no driver
  // data type.
  if (data_type == nullptr) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0, "%s",
                            "case must be \"user_type\" or \"custom_list\" without a type");
    return;
  }
  php_driver_type_from_cass_type(data_type, return_value);
  cass_data_type_free(data_type);
  // An undefined value must not reach the script, so a conversion that produced nothing is
  // returned as null.
  if (Z_TYPE_P(return_value) == IS_UNDEF) {
    ZVAL_NULL(return_value);
  }
}

ZEND_FUNCTION(Qor_Testing_scalarFromDriver) {
  zend_string* kind;
  zval* value;
  PHP_DRIVER_PARSE_ARGS("Sz", &kind, &value);
  // Both the kind and the PHP type have to match, so "time" with the string "5" ends in the error
  // branch.
  if (zend_string_equals_literal(kind, "time") && Z_TYPE_P(value) == IS_LONG) {
    php_driver_time_new(Z_LVAL_P(value), return_value);
  } else if (zend_string_equals_literal(kind, "timeuuid") && Z_TYPE_P(value) == IS_STRING) {
    CassUuid uuid;
    // uuid is filled only on success, so a malformed string must leave before it is used.
    if (cass_uuid_from_string_n(Z_STRVAL_P(value), Z_STRLEN_P(value), &uuid) != CASS_OK) {
      php_driver_throw_error(CASS_ERROR_LIB_BAD_PARAMETERS);
      return;
    }
    php_driver_timeuuid_new(uuid, return_value);
  } else {
    php_driver_throw_bad_argument(ZEND_CALL_ARG(execute_data, 1), "kind",
                                  "\"time\" with an int or \"timeuuid\" with a string");
  }
}

ZEND_FUNCTION(Qor_Testing_valueHash) {
  zval* value;
  PHP_DRIVER_PARSE_ARGS("z", &value);
  // The result is a signed PHP integer, so a hash with the top bit set shows up as negative.
  RETURN_LONG(static_cast<zend_long>(php_driver_hash_zval(value)));
}

ZEND_FUNCTION(Qor_Testing_compareValues) {
  zval* a;
  zval* b;
  PHP_DRIVER_PARSE_ARGS("zz", &a, &b);
  int result = php_driver_compare_zvals(a, b);
  // Only the sign of the comparison carries meaning, so a result of -7 becomes -1 and tests can
  // compare exactly.
  RETURN_LONG(result < 0 ? -1 : (result > 0 ? 1 : 0));
}

ZEND_FUNCTION(Qor_Testing_varintToBytes) {
  zend_string* text;
  PHP_DRIVER_PARSE_ARGS("S", &text);
  mpz_t value;
  mpz_init(value);
  // When the text does not convert, the return value stays null and control still reaches
  // mpz_clear.
  if (php_driver_text_to_varint(ZSTR_VAL(text), ZSTR_LEN(text), value)) {
    size_t size;
    unsigned char* bytes = php_driver_mpz_to_twos_complement(value, &size);
    RETVAL_STRINGL(reinterpret_cast<char*>(bytes), size);
    // These bytes come from the C heap, so they take free() and not efree().
    free(bytes);
  }
  mpz_clear(value);
}

ZEND_FUNCTION(Qor_Testing_varintFromBytes) {
  zend_string* bytes;
  PHP_DRIVER_PARSE_ARGS("S", &bytes);
  mpz_t value;
  mpz_init(value);
  php_driver_mpz_from_twos_complement(reinterpret_cast<const unsigned char*>(ZSTR_VAL(bytes)),
                                      ZSTR_LEN(bytes), value);
  char* text;
  size_t length;
  php_driver_varint_to_text(value, &text, &length);
  RETVAL_STRINGL(text, length);
  // Here the text is engine memory, unlike the bytes of the opposite conversion, so it takes
  // efree().
  efree(text);
  mpz_clear(value);
}
