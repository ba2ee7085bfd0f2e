/*
 * Runs CQL and graph statements on a connected driver session for PHP scripts, blocking or through
 * future objects. A call checks its options, fetches the driver session, merges the options with
 * the session's defaults, builds a driver statement or batch with the PHP values bound to it, and
 * starts the request. Blocking calls then wait and decode the result; asynchronous ones hand the
 * driver future to a PHP object. Driver objects are freed as soon as the next owner holds what it
 * needs, while the session and the paging data live in counted boxes shared with rows and futures.
 * Failures leave a PHP exception pending and return null, -1 or nothing.
 */
#include "Qor/DefaultSession.hpp"

#include "Qor/Bigint.hpp"
#include "Qor/Blob.hpp"
#include "Qor/Collection.hpp"
#include "Qor/Date.hpp"
#include "Qor/Decimal.hpp"
#include "Qor/Exception.hpp"
#include "Qor/ExecutionOptions.hpp"
#include "Qor/Float.hpp"
#include "Qor/Future.hpp"
#include "Qor/Inet.hpp"
#include "Qor/LineString.hpp"
#include "Qor/Map.hpp"
#include "Qor/Numeric.hpp"
#include "Qor/Point.hpp"
#include "Qor/Polygon.hpp"
#include "Qor/RetryPolicy.hpp"
#include "Qor/Rows.hpp"
#include "Qor/Session.hpp"
#include "Qor/Set.hpp"
#include "Qor/Smallint.hpp"
#include "Qor/Statement.hpp"
#include "Qor/Time.hpp"
#include "Qor/Timestamp.hpp"
#include "Qor/Timeuuid.hpp"
#include "Qor/Tinyint.hpp"
#include "Qor/Tuple.hpp"
#include "Qor/UserTypeValue.hpp"
#include "Qor/Uuid.hpp"
#include "Qor/Varint.hpp"
#include "util/future.hpp"
#include "util/graph.hpp"
#include "util/graph_arguments.hpp"
#include "util/math.hpp"
#include "util/object.hpp"
#include "util/paging.hpp"
#include "util/schema.hpp"

#include "Qor/DefaultSession_arginfo.h"

#include <Zend/zend_exceptions.h>

#include <climits>
#include <cstdlib>
#include <cstring>

// Null until php_driver_define_default_session registers the class at startup.
zend_class_entry* php_driver_default_session_ce = nullptr;

// Takes a void pointer because a session box stores its content untyped; the cast must match what
// driver_session reads back from the same box.
void php_driver_cluster_free_session(void* session) {
  cass_session_free(static_cast<CassSession*>(session));
}

namespace {

// One table shared by the objects of this class. It is filled once at registration, before
// session_create can hand out its address.
zend_object_handlers session_handlers;

// Builds an unconnected object: the session box stays null until code outside this function fills
// it in, which is why the methods go through driver_session before they touch the driver.
zend_object* session_create(zend_class_entry* ce) {
  // zend_object_alloc adds room for the declared properties behind the struct, so std has to
  // remain the last member.
  auto* self = static_cast<php_driver_default_session*>(
      zend_object_alloc(sizeof(php_driver_default_session), ce));
  self->session = nullptr;
  self->default_consistency = CASS_CONSISTENCY_LOCAL_ONE;
  self->default_page_size = 5000;
  // Undefined means that no default was set, which resolve turns into a null timeout. A PHP null
  // would be a set value and would have to be told apart from it.
  ZVAL_UNDEF(&self->default_timeout);
  ZVAL_UNDEF(&self->graph_options);
  self->persist = 0;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  // The engine finds session_free through this table, so without this assignment the box reference
  // and the two zvals would not be released with the object.
  self->std.handlers = &session_handlers;
  return &self->std;
}

// Gives up this object's reference to the session box, not the driver session as such: rows or
// futures still holding the box keep the driver session usable after the PHP object is gone.
void session_free(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_default_session>(object);
  // The last holder's release frees the driver session (closing it first when connected).
  php_driver_ref_box_release(&self->session, true);
  self->session = nullptr;
  // Harmless when no timeout was set, since destroying an undefined zval does nothing.
  zval_ptr_dtor(&self->default_timeout);
  zval_ptr_dtor(&self->graph_options);
  ZVAL_UNDEF(&self->graph_options);
  zend_object_std_dtor(object);
}

// The session's driver session, or null after throwing for an object made without connect.
CassSession* driver_session(php_driver_default_session* self) {
  // A null box is the mark of an object that was never connected. Callers return at once on null,
  // because the exception is already pending.
  if (self->session == nullptr) {
    zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "The session is not connected");
    return nullptr;
  }
  // The pointer is borrowed from the box and stays valid while this object, or another holder,
  // keeps its reference.
  return static_cast<CassSession*>(self->session->data);
}

} // namespace

namespace {

// Binding one PHP value to a statement, by index or by name: the PHP kind, and for objects the
// class, picks the driver call. Binder supplies the calls of one of the two forms.
template <typename Binder> int bind_value(Binder bind, zval* value) {
  // Branches that make a plain driver call store its code here and share the error check at the
  // end. Branches that return early have an exception pending already, or pass on the result of a
  // binder that reports for itself.
  CassError rc = CASS_OK;
  switch (Z_TYPE_P(value)) {
  // Binds an explicit CQL null, which is not the same as leaving the parameter unset.
  case IS_NULL: rc = bind.null(); break;
  case IS_FALSE: rc = bind.boolean(cass_false); break;
  case IS_TRUE: rc = bind.boolean(cass_true); break;
  case IS_LONG:
    // A PHP int is sent as a CQL int; one outside its range is refused rather than cut to its
    // low 32 bits (64-bit values go through Qor\Bigint).
    if (Z_LVAL_P(value) < INT32_MIN || Z_LVAL_P(value) > INT32_MAX) {
      // For example 2147483647 is bound, while 2147483648 is refused: its low 32 bits alone would
      // read as -2147483648.
      zend_throw_exception_ex(php_driver_range_exception_ce, 0,
                              "Value is too small or too big for int: '" ZEND_LONG_FMT "'",
                              Z_LVAL_P(value));
      return -1;
    }
    rc = bind.int32(static_cast<cass_int32_t>(Z_LVAL_P(value)));
    break;
  case IS_DOUBLE: rc = bind.dbl(Z_DVAL_P(value)); break;
  // The whole string, NUL bytes included.
  case IS_STRING: rc = bind.string(Z_STRVAL_P(value), Z_STRLEN_P(value)); break;
  case IS_OBJECT: {
    // The comparisons below want the exact class, so an object of a derived class would match none
    // of them and end in the bad argument branch.
    zend_class_entry* ce = Z_OBJCE_P(value);
    if (ce == php_driver_float_ce) {
      // The float, bigint, smallint, tinyint, varint and decimal classes share one numeric struct,
      // and the class entry tells which of its fields is meaningful. Reading another field than
      // the one for the class would give garbage.
      rc = bind.flt(php_driver_fetch<php_driver_numeric>(value)->floating);
    } else if (ce == php_driver_bigint_ce) {
      rc = bind.int64(php_driver_fetch<php_driver_numeric>(value)->bigint);
    } else if (ce == php_driver_smallint_ce) {
      rc = bind.int16(php_driver_fetch<php_driver_numeric>(value)->smallint);
    } else if (ce == php_driver_tinyint_ce) {
      rc = bind.int8(php_driver_fetch<php_driver_numeric>(value)->tinyint);
    } else if (ce == php_driver_timestamp_ce) {
      rc = bind.int64(php_driver_fetch<php_driver_timestamp>(value)->timestamp);
    } else if (ce == php_driver_date_ce) {
      rc = bind.uint32(php_driver_fetch<php_driver_date>(value)->date);
    } else if (ce == php_driver_time_ce) {
      rc = bind.int64(php_driver_fetch<php_driver_time>(value)->time);
    } else if (ce == php_driver_blob_ce) {
      auto* blob = php_driver_fetch<php_driver_blob>(value);
      // A blob is bound with its explicit length, so zero bytes inside it do not end it.
      rc = bind.bytes(blob->data, static_cast<size_t>(blob->size));
    } else if (ce == php_driver_varint_ce) {
      size_t size = 0;
      // CQL carries a varint as big-endian two's complement bytes. For example 127 fits in the
      // single byte 7F, while 128 needs 00 80 so that the leading bit does not make it negative.
      unsigned char* bytes = php_driver_mpz_to_twos_complement(
          php_driver_fetch<php_driver_numeric>(value)->varint, &size);
      rc = bind.bytes(bytes, size);
      // The converter allocates the buffer and this function owns it. It can go right after the
      // bind, whether that succeeded or not, because the driver copies the bytes into the
      // statement.
      free(bytes);
    } else if (ce == php_driver_decimal_ce) {
      auto* number = php_driver_fetch<php_driver_numeric>(value);
      size_t size = 0;
      unsigned char* bytes = php_driver_mpz_to_twos_complement(number->decimal.unscaled, &size);
      // A decimal travels as an unscaled integer and a scale: 1.25 is the unscaled value 125 with
      // scale 2.
      rc = bind.decimal(bytes, size, number->decimal.scale);
      free(bytes);
    } else if (ce == php_driver_uuid_ce || ce == php_driver_timeuuid_ce) {
      // Both classes keep their value in the same struct, so a time-based UUID needs no separate
      // call.
      rc = bind.uuid(php_driver_fetch<php_driver_uuid>(value)->uuid);
    } else if (ce == php_driver_inet_ce) {
      rc = bind.inet(php_driver_fetch<php_driver_inet>(value)->inet);
    } else if (ce == php_driver_set_ce || ce == php_driver_map_ce ||
               ce == php_driver_collection_ce) {
      CassCollection* collection = nullptr;
      // Set, map and collection all become a driver collection. Each converter returns zero on
      // failure and fills the pointer on success, which makes the steps after this choice common
      // to the three.
      int ok = ce == php_driver_set_ce ? php_driver_set_to_cass_collection(
                                             php_driver_fetch<php_driver_set>(value), &collection)
               : ce == php_driver_map_ce
                   ? php_driver_map_to_cass_collection(php_driver_fetch<php_driver_map>(value),
                                                       &collection)
                   : php_driver_collection_to_cass_collection(
                         php_driver_fetch<php_driver_collection>(value), &collection);
      // No exception is thrown here: the caller relies on one being pending, so the converter must
      // have thrown it.
      if (!ok) return -1;
      rc = bind.collection(collection);
      // The statement has taken its own copy of the contents, so the temporary collection is freed
      // even when the bind returned an error; the code is examined afterwards. The tuple and user
      // type branches follow the same order.
      cass_collection_free(collection);
    } else if (ce == php_driver_tuple_ce) {
      CassTuple* tuple = nullptr;
      if (!php_driver_tuple_to_cass_tuple(php_driver_fetch<php_driver_tuple>(value), &tuple)) {
        return -1;
      }
      rc = bind.tuple(tuple);
      cass_tuple_free(tuple);
    } else if (ce == php_driver_user_type_value_ce) {
      CassUserType* user_type = nullptr;
      if (!php_driver_user_type_value_to_cass_user_type(
              php_driver_fetch<php_driver_user_type_value>(value), &user_type)) {
        return -1;
      }
      rc = bind.user_type(user_type);
      cass_user_type_free(user_type);
    } else if (ce == php_driver_point_ce) {
      // The geometry binders report their own failures.
      return bind.point(value);
    } else if (ce == php_driver_line_string_ce) {
      return bind.line_string(value);
    } else if (ce == php_driver_polygon_ce) {
      return bind.polygon(value);
    } else {
      // Reached by objects of classes that have no CQL form in the list above.
      php_driver_throw_bad_argument(value, "argument", "a value that a statement can bind");
      return -1;
    }
    break;
  }
  case IS_ARRAY:
    // Named here rather than through the engine's text of an array (a notice and "Array").
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "argument must be a value that a statement can bind, an array given");
    return -1;
  default:
    php_driver_throw_bad_argument(value, "argument", "a value that a statement can bind");
    return -1;
  }
  // Turns a refusal by the driver, such as an index out of bounds or a type that does not fit the
  // prepared column, into a PHP exception.
  if (rc != CASS_OK) {
    php_driver_throw_error(rc);
    return -1;
  }
  return 0;
}

// Supplies bind_value with the calls that address a parameter by its zero-based position. With i =
// 0 and the PHP integer 7, bind_value ends up calling cass_statement_bind_int32(s, 0, 7). The
// member names and signatures must match those of name_binder, since the template is instantiated
// with both.
struct index_binder {
  // Borrowed: the binder lives for one bind_value call and never frees the statement.
  CassStatement* s;
  size_t i;
  CassError null() const { return cass_statement_bind_null(s, i); }
  CassError boolean(cass_bool_t v) const { return cass_statement_bind_bool(s, i, v); }
  CassError int8(cass_int8_t v) const { return cass_statement_bind_int8(s, i, v); }
  CassError int16(cass_int16_t v) const { return cass_statement_bind_int16(s, i, v); }
  CassError int32(cass_int32_t v) const { return cass_statement_bind_int32(s, i, v); }
  CassError uint32(cass_uint32_t v) const { return cass_statement_bind_uint32(s, i, v); }
  CassError int64(cass_int64_t v) const { return cass_statement_bind_int64(s, i, v); }
  CassError flt(cass_float_t v) const { return cass_statement_bind_float(s, i, v); }
  CassError dbl(cass_double_t v) const { return cass_statement_bind_double(s, i, v); }
  CassError string(const char* v, size_t n) const {
    return cass_statement_bind_string_n(s, i, v, n);
  }
  CassError bytes(const cass_byte_t* v, size_t n) const {
    return cass_statement_bind_bytes(s, i, v, n);
  }
  CassError decimal(const cass_byte_t* v, size_t n, cass_int32_t scale) const {
    return cass_statement_bind_decimal(s, i, v, n, scale);
  }
  CassError uuid(CassUuid v) const { return cass_statement_bind_uuid(s, i, v); }
  CassError inet(CassInet v) const { return cass_statement_bind_inet(s, i, v); }
  CassError collection(const CassCollection* v) const {
    return cass_statement_bind_collection(s, i, v);
  }
  CassError tuple(const CassTuple* v) const { return cass_statement_bind_tuple(s, i, v); }
  CassError user_type(const CassUserType* v) const {
    return cass_statement_bind_user_type(s, i, v);
  }
  // The three geometry members return 0 or -1 rather than a driver code, so bind_value passes
  // their result on without the shared error check.
  int point(zval* v) const { return php_driver_bind_point(s, i, v); }
  int line_string(zval* v) const { return php_driver_bind_line_string(s, i, v); }
  int polygon(zval* v) const { return php_driver_bind_polygon(s, i, v); }
};

// The by-name counterpart of index_binder. A new kind of value added to bind_value needs a member
// here as well as there, or one of the two instantiations no longer compiles.
struct name_binder {
  CassStatement* s;
  // The name goes to the driver together with len, so it need not end in a NUL byte. It is
  // borrowed from the caller and must outlive the call.
  const char* n;
  size_t len;
  CassError null() const { return cass_statement_bind_null_by_name_n(s, n, len); }
  CassError boolean(cass_bool_t v) const {
    return cass_statement_bind_bool_by_name_n(s, n, len, v);
  }
  CassError int8(cass_int8_t v) const { return cass_statement_bind_int8_by_name_n(s, n, len, v); }
  CassError int16(cass_int16_t v) const {
    return cass_statement_bind_int16_by_name_n(s, n, len, v);
  }
  CassError int32(cass_int32_t v) const {
    return cass_statement_bind_int32_by_name_n(s, n, len, v);
  }
  CassError uint32(cass_uint32_t v) const {
    return cass_statement_bind_uint32_by_name_n(s, n, len, v);
  }
  CassError int64(cass_int64_t v) const {
    return cass_statement_bind_int64_by_name_n(s, n, len, v);
  }
  CassError flt(cass_float_t v) const { return cass_statement_bind_float_by_name_n(s, n, len, v); }
  CassError dbl(cass_double_t v) const {
    return cass_statement_bind_double_by_name_n(s, n, len, v);
  }
  CassError string(const char* v, size_t vn) const {
    // The driver takes a value bound by name up to its first NUL byte; a string holding one is
    // refused rather than sent cut short.
    if (memchr(v, '\0', vn) != nullptr) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
    return cass_statement_bind_string_by_name_n(s, n, len, v);
  }
  CassError bytes(const cass_byte_t* v, size_t vn) const {
    return cass_statement_bind_bytes_by_name_n(s, n, len, v, vn);
  }
  CassError decimal(const cass_byte_t* v, size_t vn, cass_int32_t scale) const {
    return cass_statement_bind_decimal_by_name_n(s, n, len, v, vn, scale);
  }
  CassError uuid(CassUuid v) const { return cass_statement_bind_uuid_by_name_n(s, n, len, v); }
  CassError inet(CassInet v) const { return cass_statement_bind_inet_by_name_n(s, n, len, v); }
  CassError collection(const CassCollection* v) const {
    return cass_statement_bind_collection_by_name_n(s, n, len, v);
  }
  CassError tuple(const CassTuple* v) const {
    return cass_statement_bind_tuple_by_name_n(s, n, len, v);
  }
  CassError user_type(const CassUserType* v) const {
    return cass_statement_bind_user_type_by_name_n(s, n, len, v);
  }
  int point(zval* v) const { return php_driver_bind_point_by_name(s, n, len, v); }
  int line_string(zval* v) const { return php_driver_bind_line_string_by_name(s, n, len, v); }
  int polygon(zval* v) const { return php_driver_bind_polygon_by_name(s, n, len, v); }
};

} // namespace

// Returns 0, or -1 with an exception pending. The value must not be a PHP reference, as bind_value
// has no case for one; php_driver_bind_arguments strips references first.
int php_driver_bind_argument(CassStatement* statement, size_t index, zval* value) {
  return bind_value(index_binder{statement, index}, value);
}

int php_driver_bind_argument_by_name(CassStatement* statement, const char* name, size_t length,
                                     zval* value) {
  return bind_value(name_binder{statement, name, length}, value);
}

// The zval must already be known to hold an array. The first failing entry ends the loop and
// leaves the statement partly bound, so a caller that gets -1 should free it rather than execute
// it.
int php_driver_bind_arguments(CassStatement* statement, zval* arguments) {
  zend_string* name;
  zend_ulong index;
  zval* value;
  ZEND_HASH_FOREACH_KEY_VAL(Z_ARRVAL_P(arguments), index, name, value) {
    // An array element can be a PHP reference, for instance after a foreach by reference. Without
    // this step its type would be seen as a reference and the value refused.
    ZVAL_DEREF(value);
    int rc =
        name != nullptr
            ? php_driver_bind_argument_by_name(statement, ZSTR_VAL(name), ZSTR_LEN(name), value)
            : php_driver_bind_argument(statement, static_cast<size_t>(index), value);
    if (rc != 0) return -1;
  }
  ZEND_HASH_FOREACH_END();
  return 0;
}

// Accepts simple and prepared statements; a batch is built by php_driver_create_batch. The
// arguments may be null, in which case nothing is bound.
CassStatement* php_driver_create_statement(php_driver_statement* statement, zval* arguments) {
  CassStatement* result = nullptr;
  // Sizes the parameter list of a simple statement. Two arguments give positions 0 and 1, so an
  // integer key of 2 in an array of two entries is refused by the driver as out of bounds.
  size_t count = arguments != nullptr ? zend_hash_num_elements(Z_ARRVAL_P(arguments)) : 0;
  if (statement->kind == PHP_DRIVER_SIMPLE_STATEMENT && statement->cql != nullptr) {
    result = cass_statement_new_n(ZSTR_VAL(statement->cql), ZSTR_LEN(statement->cql), count);
  } else if (statement->kind == PHP_DRIVER_PREPARED_STATEMENT && statement->prepared != nullptr) {
    // A prepared statement already knows its parameters from the server, so the argument count
    // plays no part.
    result = cass_prepared_bind(statement->prepared);
  } else {
    // Another kind, or an object made without its constructor.
    zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "Unsupported statement type.");
    return nullptr;
  }
  if (arguments != nullptr && php_driver_bind_arguments(result, arguments) != 0) {
    // The binding step has thrown already; what remains is to free the statement, which no one
    // else owns yet.
    cass_statement_free(result);
    return nullptr;
  }
  return result;
}

// Builds and binds the statement first, then applies the settings of one execution. A negative
// serial consistency or page size, a null token and a null retry policy each mean that the setter
// is skipped and the driver's own setting stands. On success the caller owns the statement.
CassStatement*
php_driver_create_statement_with_options(zval* statement, zval* arguments, int32_t consistency,
                                         int32_t serial_consistency, int32_t page_size,
                                         const char* token, size_t token_length,
                                         CassRetryPolicy* retry_policy, int64_t timestamp) {
  // This check comes before Z_OBJ_P below, which would read an invalid pointer from a zval that
  // holds no object.
  if (!php_driver_is_statement(statement)) {
    zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "Unsupported statement type.");
    return nullptr;
  }
  CassStatement* result =
      php_driver_create_statement(php_driver_statement_fetch(Z_OBJ_P(statement)), arguments);
  if (result == nullptr) return nullptr;
  CassError rc = cass_statement_set_consistency(result, static_cast<CassConsistency>(consistency));
  // From here on each setter runs only while rc is still CASS_OK, so the first failure is the one
  // reported and later setters cannot overwrite it.
  if (rc == CASS_OK && serial_consistency >= 0) {
    rc = cass_statement_set_serial_consistency(result,
                                               static_cast<CassConsistency>(serial_consistency));
  }
  if (rc == CASS_OK && page_size >= 0) rc = cass_statement_set_paging_size(result, page_size);
  if (rc == CASS_OK && token != nullptr) {
    // The token says where the previous page ended; its explicit length matters because it is
    // binary data that may contain zero bytes.
    rc = cass_statement_set_paging_state_token(result, token, token_length);
  }
  if (rc == CASS_OK && retry_policy != nullptr) {
    rc = cass_statement_set_retry_policy(result, retry_policy);
  }
  if (rc == CASS_OK) rc = cass_statement_set_timestamp(result, timestamp);
  if (rc != CASS_OK) {
    // One exit for all setter failures: the statement is freed here, so the caller has nothing to
    // release after a null.
    cass_statement_free(result);
    php_driver_throw_error(rc);
    return nullptr;
  }
  return result;
}

// Adds the entries in the order they were stored, each built by php_driver_create_statement with
// its own arguments. The settings apply to the batch as a whole. Every failure path frees the
// batch before returning null, and on success the caller owns it.
CassBatch* php_driver_create_batch(php_driver_statement* batch, int32_t consistency,
                                   CassRetryPolicy* retry_policy, int64_t timestamp) {
  CassBatch* result = cass_batch_new(static_cast<CassBatchType>(batch->batch_type));
  // Without an entry table the loop is skipped and an empty batch results.
  if (batch->entries != nullptr) {
    zval* entry_value;
    ZEND_HASH_FOREACH_VAL(batch->entries, entry_value) {
      // The table stores raw pointers to entry records, not PHP values, hence Z_PTR_P.
      auto* entry = static_cast<php_driver_batch_statement_entry*>(Z_PTR_P(entry_value));
      // An entry added without arguments holds something other than an array and is passed on as
      // null, which binds nothing.
      zval* arguments = Z_TYPE(entry->arguments) == IS_ARRAY ? &entry->arguments : nullptr;
      if (!php_driver_is_statement(&entry->statement)) {
        cass_batch_free(result);
        zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "Unsupported statement type.");
        return nullptr;
      }
      php_driver_statement* inner = php_driver_statement_fetch(Z_OBJ(entry->statement));
      // A batch cannot contain another batch, although it passes the statement check just above.
      if (inner->kind == PHP_DRIVER_BATCH_STATEMENT) {
        cass_batch_free(result);
        zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "Unsupported statement type.");
        return nullptr;
      }
      CassStatement* statement = php_driver_create_statement(inner, arguments);
      // The exception comes from building or binding the entry, so only the batch is left to clean
      // up.
      if (statement == nullptr) {
        cass_batch_free(result);
        return nullptr;
      }
      CassError rc = cass_batch_add_statement(result, statement);
      // The batch keeps its own reference to the statement, so this one is dropped whether or not
      // the add succeeded.
      cass_statement_free(statement);
      if (rc != CASS_OK) {
        cass_batch_free(result);
        php_driver_throw_error(rc);
        return nullptr;
      }
    }
    ZEND_HASH_FOREACH_END();
  }
  CassError rc = cass_batch_set_consistency(result, static_cast<CassConsistency>(consistency));
  if (rc == CASS_OK) rc = cass_batch_set_retry_policy(result, retry_policy);
  if (rc == CASS_OK) rc = cass_batch_set_timestamp(result, timestamp);
  if (rc != CASS_OK) {
    cass_batch_free(result);
    php_driver_throw_error(rc);
    return nullptr;
  }
  return result;
}

namespace {

// One call's options, resolved against the session's defaults.
struct resolved_options {
  // The fields without an initializer here are set by resolve before it returns on either path.
  int32_t consistency;
  int32_t serial_consistency = -1;
  int32_t page_size;
  // The pointers in this struct are borrowed from the session object and the options object. It
  // must not outlive the call that resolved it.
  const char* token = nullptr;
  size_t token_length = 0;
  // Null means to wait without a limit.
  zval* timeout;
  zval* arguments = nullptr;
  // Kept next to the driver policy because the two have different users: the driver call takes the
  // raw pointer, while the source of later pages takes the PHP object.
  zval* retry_policy_object = nullptr;
  CassRetryPolicy* retry_policy = nullptr;
  int64_t timestamp = PHP_DRIVER_TIMESTAMP_UNSET;
};

// Has to run before resolve, which casts the object to an options record without looking at its
// class. Null passes, since the options are optional.
bool check_options(zval* options) {
  if (options != nullptr &&
      !(Z_TYPE_P(options) == IS_OBJECT && Z_OBJCE_P(options) == php_driver_execution_options_ce)) {
    php_driver_throw_bad_argument(options, "options",
                                  "an instance of Qor\\ExecutionOptions or null");
    return false;
  }
  return true;
}

// Starts from the session's defaults and lets each value that the options set replace one. With a
// default page size of 5000, options holding 100 give 100, and options holding -1 leave 5000.
resolved_options resolve(php_driver_default_session* self, zval* options) {
  resolved_options resolved;
  resolved.consistency = self->default_consistency;
  resolved.page_size = self->default_page_size;
  resolved.timeout = Z_ISUNDEF(self->default_timeout) ? nullptr : &self->default_timeout;
  if (options == nullptr) return resolved;
  auto* opts = php_driver_execution_options_fetch(Z_OBJ_P(options));
  // Negative numbers mark values that were not set, so zero counts as set and replaces the
  // default.
  if (opts->consistency >= 0) resolved.consistency = opts->consistency;
  if (opts->serial_consistency >= 0) resolved.serial_consistency = opts->serial_consistency;
  if (opts->page_size >= 0) resolved.page_size = opts->page_size;
  if (opts->paging_state_token != nullptr) {
    resolved.token = ZSTR_VAL(opts->paging_state_token);
    resolved.token_length = ZSTR_LEN(opts->paging_state_token);
  }
  // A timeout the options set, null included, wins over the session's default.
  if (!Z_ISUNDEF(opts->timeout)) resolved.timeout = &opts->timeout;
  // Arguments have no session default; anything but an array leaves the null that stands for no
  // arguments.
  if (Z_TYPE(opts->arguments) == IS_ARRAY) resolved.arguments = &opts->arguments;
  if (php_driver_is_retry_policy(&opts->retry_policy)) {
    resolved.retry_policy_object = &opts->retry_policy;
    resolved.retry_policy = php_driver_retry_policy_of(&opts->retry_policy);
  }
  resolved.timestamp = opts->timestamp;
  return resolved;
}

// The driver request of one execution, started; for a simple or prepared statement also the box
// of what later pages are built from (null for a batch). Null with an exception pending.
CassFuture* start_execute(php_driver_default_session* self, CassSession* session, zval* statement,
                          const resolved_options& resolved, php_driver_ref_box** source) {
  *source = nullptr;
  // Checked here although the builder checks too, because the kind of statement is read below to
  // choose between batch and single execution.
  if (!php_driver_is_statement(statement)) {
    php_driver_throw_bad_argument(statement, "statement",
                                  "an instance of Qor\\SimpleStatement, Qor\\PreparedStatement or "
                                  "Qor\\BatchStatement");
    return nullptr;
  }
  (void)self;
  php_driver_statement* record = php_driver_statement_fetch(Z_OBJ_P(statement));
  // A batch carries the arguments inside its entries and returns no pages, so just the
  // consistency, retry policy and timestamp are handed on and the source stays null.
  if (record->kind == PHP_DRIVER_BATCH_STATEMENT) {
    CassBatch* batch = php_driver_create_batch(record, resolved.consistency, resolved.retry_policy,
                                               resolved.timestamp);
    if (batch == nullptr) return nullptr;
    // The request holds what it needs of the batch.
    CassFuture* future = cass_session_execute_batch(session, batch);
    cass_batch_free(batch);
    return future;
  }
  CassStatement* driver_statement = php_driver_create_statement_with_options(
      statement, resolved.arguments, resolved.consistency, resolved.serial_consistency,
      resolved.page_size, resolved.token, resolved.token_length, resolved.retry_policy,
      resolved.timestamp);
  if (driver_statement == nullptr) return nullptr;
  CassFuture* future = cass_session_execute(session, driver_statement);
  // The running request holds its own reference to the statement, so freeing it here does not
  // disturb the execution.
  cass_statement_free(driver_statement);
  *source = php_driver_paging_source_new(statement, resolved.arguments, resolved.consistency,
                                         resolved.serial_consistency, resolved.page_size,
                                         resolved.retry_policy_object, resolved.timestamp);
  return future;
}

} // namespace

// Waits for the request and returns its first page as rows. From the moment the request has
// started, each way out has to release the future or result it still owns and the paging source.
ZEND_METHOD(Qor_DefaultSession, execute) {
  zval* statement;
  zval* options = nullptr;
  PHP_DRIVER_PARSE_ARGS("z|z!", &statement, &options);
  auto* self = php_driver_fetch<php_driver_default_session>(ZEND_THIS);
  if (!check_options(options)) return;
  // Resolved before the statement is examined, so an unconnected session is reported ahead of a
  // bad statement.
  CassSession* session = driver_session(self);
  if (session == nullptr) return;
  resolved_options resolved = resolve(self, options);
  php_driver_ref_box* source = nullptr;
  CassFuture* future = start_execute(self, session, statement, resolved, &source);
  if (future == nullptr) return;

  // The wait must come first: asking a driver future for its error blocks until it is done, which
  // would defeat the timeout. A nonzero answer from either call comes with an exception, so the
  // method just cleans up and returns.
  if (php_driver_future_wait_timed(future, resolved.timeout) != 0 ||
      php_driver_future_is_error(future) != 0) {
    cass_future_free(future);
    php_driver_ref_box_release(&source, false);
    return;
  }
  const CassResult* result = cass_future_get_result(future);
  // The result has its own lifetime once it is taken from the future, so the future can be freed
  // before the rows are decoded.
  cass_future_free(future);
  if (result == nullptr) {
    php_driver_ref_box_release(&source, false);
    zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "Future doesn't contain a result.");
    return;
  }
  zval rows;
  if (php_driver_rows_from_result(result, &rows) != 0) {
    cass_result_free(result);
    php_driver_ref_box_release(&source, false);
    return;
  }
  // Further pages need the statement source, the session and this result, which holds the paging
  // state. A batch has no source and takes the other branch.
  if (source != nullptr && cass_result_has_more_pages(result)) {
    // The box takes over the result, which is why this branch does not call cass_result_free.
    php_driver_ref_box* result_box = php_driver_result_box_new(result);
    php_driver_rows_new(return_value, &rows, source, self->session, result_box);
    // Drops this method's own reference; the box lives on for as long as the rows object holds it.
    php_driver_ref_box_release(&result_box, false);
  } else {
    php_driver_rows_new(return_value, &rows, nullptr, nullptr, nullptr);
    // The rows are already decoded and nothing will ask this result for a next page, so it is
    // freed here.
    cass_result_free(result);
  }
  // The rows object has its own hold on the array, and this releases the local one.
  zval_ptr_dtor(&rows);
  php_driver_ref_box_release(&source, false);
}

// Takes the same steps as execute up to the started request, then returns without waiting. The
// resolved timeout is not consulted, as a time limit matters to whoever waits on the future.
ZEND_METHOD(Qor_DefaultSession, executeAsync) {
  zval* statement;
  zval* options = nullptr;
  PHP_DRIVER_PARSE_ARGS("z|z!", &statement, &options);
  auto* self = php_driver_fetch<php_driver_default_session>(ZEND_THIS);
  if (!check_options(options)) return;
  CassSession* session = driver_session(self);
  if (session == nullptr) return;
  resolved_options resolved = resolve(self, options);
  php_driver_ref_box* source = nullptr;
  CassFuture* future = start_execute(self, session, statement, resolved, &source);
  if (future == nullptr) return;
  php_driver_ref_box* session_box = nullptr;
  if (source != nullptr) {
    // The future takes the references it is handed.
    session_box = self->session;
    // Counted by hand because the future object will release this reference later. Without the
    // increment that release would take away the session object's own reference and could free the
    // driver session while it is in use.
    session_box->count += 1;
  }
  // For a batch both the source and the session box are null, since there are no later pages to
  // fetch.
  php_driver_future_rows_new(return_value, future, source, session_box);
}

namespace {

// Starts the graph query of executeGraph and executeGraphAsync; null with an exception pending.
CassFuture* start_graph(php_driver_default_session* self, zval* statement, zval* options) {
  // Borrowed from the argument or from the statement object, both of which live until the PHP call
  // ends, so it is neither copied nor released.
  zend_string* query = nullptr;
  if (Z_TYPE_P(statement) == IS_STRING) {
    // A plain string is used as the query directly, and both forms meet again below.
    query = Z_STR_P(statement);
  } else if (Z_TYPE_P(statement) == IS_OBJECT &&
             Z_OBJCE_P(statement) == php_driver_graph_simple_statement_ce) {
    query = php_driver_fetch<php_driver_graph_simple_statement>(statement)->query;
    if (query == nullptr) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "The graph statement holds no query");
      return nullptr;
    }
  } else {
    php_driver_throw_bad_argument(statement, "statement",
                                  "a string or an instance of Qor\\Graph\\SimpleStatement");
    return nullptr;
  }
  CassSession* session = driver_session(self);
  if (session == nullptr) return nullptr;
  // The session object is passed along with the call's options so that its graph defaults can take
  // part in building the statement.
  QorGraphStatement* graph =
      php_driver_create_graph_statement(self, ZSTR_VAL(query), ZSTR_LEN(query), options);
  if (graph == nullptr) return nullptr;
  CassFuture* future = cass_session_execute_qor_graph(session, graph);
  // The request holds what it needs.
  qor_graph_statement_free(graph);
  return future;
}

} // namespace

// Waits for the graph query and returns its decoded result set. The future is freed at the end on
// success and failure alike, after the result set has been built from it.
ZEND_METHOD(Qor_DefaultSession, executeGraph) {
  zval* statement;
  zval* options = nullptr;
  PHP_DRIVER_PARSE_ARGS("z|a!", &statement, &options);
  auto* self = php_driver_fetch<php_driver_default_session>(ZEND_THIS);
  CassFuture* future = start_graph(self, statement, options);
  if (future == nullptr) return;
  zval* timeout = nullptr;
  if (options != nullptr) {
    // The time limit is looked up in the options of this call; without the key, timeout stays
    // null. The length argument leaves out the terminating NUL, which is not part of a PHP array
    // key.
    timeout = zend_hash_str_find(Z_ARRVAL_P(options), "timeout", sizeof("timeout") - 1);
    if (timeout != nullptr) ZVAL_DEREF(timeout);
  }
  if (php_driver_future_wait_timed(future, timeout) == 0 &&
      php_driver_future_is_error(future) == 0) {
    zval result_set;
    if (php_driver_create_graph_result_set(future, &result_set) == 0) {
      // Moves the zval into the return value without touching its reference count, so the local
      // copy must not be destroyed afterwards.
      RETVAL_COPY_VALUE(&result_set);
    } else {
      zval_ptr_dtor(&result_set);
    }
  }
  cass_future_free(future);
}

ZEND_METHOD(Qor_DefaultSession, executeGraphAsync) {
  zval* statement;
  zval* options = nullptr;
  PHP_DRIVER_PARSE_ARGS("z|a!", &statement, &options);
  auto* self = php_driver_fetch<php_driver_default_session>(ZEND_THIS);
  CassFuture* future = start_graph(self, statement, options);
  if (future == nullptr) return;
  // The returned object takes over the driver future, which is why this method does not free it.
  php_driver_graph_future_result_set_new(return_value, future);
}

// Sends the CQL to the server to be parsed and waits for the prepared statement, which can then be
// bound and executed repeatedly.
ZEND_METHOD(Qor_DefaultSession, prepare) {
  zend_string* cql;
  zval* options = nullptr;
  PHP_DRIVER_PARSE_ARGS("S|z!", &cql, &options);
  auto* self = php_driver_fetch<php_driver_default_session>(ZEND_THIS);
  if (!check_options(options)) return;
  CassSession* session = driver_session(self);
  if (session == nullptr) return;
  // Only the options' own timeout counts here (none: no limit).
  zval* timeout = nullptr;
  if (options != nullptr) {
    zval* own = &php_driver_execution_options_fetch(Z_OBJ_P(options))->timeout;
    if (!Z_ISUNDEF_P(own)) timeout = own;
  }
  CassFuture* future = cass_session_prepare_n(session, ZSTR_VAL(cql), ZSTR_LEN(cql));
  if (php_driver_future_wait_timed(future, timeout) == 0 &&
      php_driver_future_is_error(future) == 0) {
    // The prepared statement taken from the future is a separate reference handed to the PHP
    // object, so it survives the free of the future below.
    php_driver_prepared_statement_new(return_value, cass_future_get_prepared(future));
  }
  cass_future_free(future);
}

ZEND_METHOD(Qor_DefaultSession, prepareAsync) {
  zend_string* cql;
  zval* options = nullptr;
  PHP_DRIVER_PARSE_ARGS("S|z!", &cql, &options);
  auto* self = php_driver_fetch<php_driver_default_session>(ZEND_THIS);
  if (!check_options(options)) return;
  CassSession* session = driver_session(self);
  if (session == nullptr) return;
  // The driver future goes straight to the PHP object, which owns it from then on; any server
  // error shows up when that object is asked for its value.
  php_driver_future_prepared_statement_new(
      return_value, cass_session_prepare_n(session, ZSTR_VAL(cql), ZSTR_LEN(cql)));
}

// Closes the driver session and waits for the requests in progress to end. A script may call it on
// a persistent session as well, where it returns null without closing anything.
ZEND_METHOD(Qor_DefaultSession, close) {
  zval* timeout = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &timeout);
  auto* self = php_driver_fetch<php_driver_default_session>(ZEND_THIS);
  CassSession* session = driver_session(self);
  if (session == nullptr) return;
  // Later requests of the process go on using a persistent session.
  if (self->persist) RETURN_NULL();
  // A refused timeout leaves the session open: it is checked before the close starts.
  uint64_t microseconds;
  // Null and an absent argument both skip the check and mean no limit. The converted number serves
  // just to validate the value, because the wait below takes the PHP value itself.
  if (timeout != nullptr && Z_TYPE_P(timeout) != IS_NULL &&
      !php_driver_seconds_to_us(timeout, &microseconds)) {
    php_driver_throw_bad_argument(timeout, "timeout", "an positive number of seconds or null");
    return;
  }
  // The box stays in place after the close, so a later call on this object gets past
  // driver_session and has its error reported by the driver.
  CassFuture* future = cass_session_close(session);
  if (php_driver_future_wait_timed(future, timeout) == 0) {
    // Called for its effect: it raises the exception for a close that failed. The answer itself is
    // not needed, since the method ends either way.
    php_driver_future_is_error(future);
  }
  cass_future_free(future);
  RETURN_NULL();
}

ZEND_METHOD(Qor_DefaultSession, closeAsync) {
  PHP_DRIVER_PARSE_NO_ARGS();
  auto* self = php_driver_fetch<php_driver_default_session>(ZEND_THIS);
  CassSession* session = driver_session(self);
  if (session == nullptr) return;
  if (self->persist) {
    // Returns a future that is already complete with no value, so callers can wait on it just as
    // they would after a real close.
    php_driver_future_value_new(return_value, nullptr);
    return;
  }
  php_driver_future_close_new(return_value, cass_session_close(session));
}

// Returns the driver's metadata as it stands at this moment. A snapshot does not change
// afterwards, so a script that wants to see later schema changes has to call this again.
ZEND_METHOD(Qor_DefaultSession, schema) {
  PHP_DRIVER_PARSE_NO_ARGS();
  auto* self = php_driver_fetch<php_driver_default_session>(ZEND_THIS);
  CassSession* session = driver_session(self);
  if (session == nullptr) return;
  const CassSchemaMeta* snapshot = cass_session_get_schema_meta(session);
  if (snapshot == nullptr) {
    zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "No schema snapshot available");
    return;
  }
  // The schema object takes over the snapshot, which therefore is not freed here.
  php_driver_default_schema_new(return_value, snapshot);
}

// Runs once while the extension starts. The parent interface entry must be registered already,
// because it is passed in here.
void php_driver_define_default_session() {
  php_driver_default_session_ce = register_class_Qor_DefaultSession(php_driver_session_ce);
  php_driver_default_session_ce->create_object = session_create;
  // Fills the table with the common handlers first; the two assignments below then replace single
  // entries and would be lost if they came before it.
  php_driver_init_handlers<php_driver_default_session>(&session_handlers);
  session_handlers.free_obj = session_free;
  session_handlers.compare = php_driver_compare_same_class;
}
