/*
 * Implements the PHP class Qor\ExecutionOptions, which holds optional settings for running a
 * statement. The constructor passes its array to read_options, which checks each known entry and
 * stores it in the native object; __get later hands the values back to scripts. Each field has an
 * unset marker, put there by create_object, so an option that was left out can be told from one
 * that was given. The two consistency checks have external linkage and can serve other callers
 * too. The define function must run before any object is created.
 */
#include "Qor/ExecutionOptions.hpp"

#include "Qor/Exception.hpp"
#include "Qor/RetryPolicy.hpp"
#include "util/future.hpp"
#include "util/math.hpp"
#include "util/object.hpp"

#include <Zend/zend_exceptions.h>

#include <cinttypes>
#include <cstdio>

#include "Qor/ExecutionOptions_arginfo.h"

zend_class_entry* php_driver_execution_options_ce = nullptr;

namespace {

// One table shared by all instances; create_object points to it and the define function fills it.
zend_object_handlers handlers;

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_execution_options*>(
      zend_object_alloc(sizeof(php_driver_execution_options), ce));
  // -1 means unset for these three fields. It cannot clash with a real value, since consistencies
  // start at CASS_CONSISTENCY_ANY, which is 0, and page sizes start at 1.
  self->consistency = -1;
  self->serial_consistency = -1;
  self->page_size = -1;
  self->paging_state_token = nullptr;
  // Undefined differs from PHP null here: a timeout of null is a value the script chose. These
  // must be set before free_object or get_gc can see the object.
  ZVAL_UNDEF(&self->timeout);
  ZVAL_UNDEF(&self->arguments);
  ZVAL_UNDEF(&self->retry_policy);
  self->timestamp = PHP_DRIVER_TIMESTAMP_UNSET;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

// Releases the references this object owns, then lets the engine tear down the standard part.
// Destroying an undefined zval does nothing, so options never given need no check.
void free_object(zend_object* object) {
  auto* self = php_driver_execution_options_fetch(object);
  if (self->paging_state_token != nullptr) {
    zend_string_release(self->paging_state_token);
    self->paging_state_token = nullptr;
  }
  zval_ptr_dtor(&self->timeout);
  zval_ptr_dtor(&self->arguments);
  zval_ptr_dtor(&self->retry_policy);
  ZVAL_UNDEF(&self->timeout);
  ZVAL_UNDEF(&self->arguments);
  ZVAL_UNDEF(&self->retry_policy);
  zend_object_std_dtor(object);
}

// The arguments may hold the options object itself.
HashTable* get_gc(zend_object* object, zval** table, int* count) {
  auto* self = php_driver_execution_options_fetch(object);
  zend_get_gc_buffer* buffer = zend_get_gc_buffer_create();
  // Reports the zvals through which a cycle can run, so the collector can free an options object
  // that its own arguments refer to.
  zend_get_gc_buffer_add_zval(buffer, &self->arguments);
  zend_get_gc_buffer_add_zval(buffer, &self->retry_policy);
  zend_get_gc_buffer_use(buffer, table, count);
  return nullptr;
}

// Stores value in slot, dropping what a previous constructor call stored there.
void replace(zval* slot, zval* value) {
  zval old;
  // The old value is released last because its destructor may run script code, which must find the
  // new value in the slot. It also keeps storing the same value again harmless.
  ZVAL_COPY_VALUE(&old, slot);
  ZVAL_COPY(slot, value);
  zval_ptr_dtor(&old);
}

// Follows PHP references and returns nullptr only for a missing key. An entry holding PHP null
// counts as present, so consistency => null is refused while timeout => null is stored.
zval* find(HashTable* options, const char* name) {
  return zend_hash_str_find_deref(options, name, strlen(name));
}

// Reads the entries in a fixed order; the first refusal ends it with its exception pending.
void read_options(php_driver_execution_options* self, HashTable* options) {
  zval* value;
  // Keys that are missing leave their fields as they were, also on a repeated constructor call.
  // Fields stored before a refusal stay stored: a bad page_size does not undo a good consistency.
  if ((value = find(options, "consistency")) != nullptr &&
      php_driver_get_consistency(value, &self->consistency) == FAILURE) {
    return;
  }
  if ((value = find(options, "serial_consistency")) != nullptr &&
      php_driver_get_serial_consistency(value, &self->serial_consistency) == FAILURE) {
    return;
  }
  if ((value = find(options, "page_size")) != nullptr) {
    // No conversion takes place: both 0 and the string "100" are refused.
    if (Z_TYPE_P(value) != IS_LONG || Z_LVAL_P(value) < 1) {
      php_driver_throw_bad_argument(value, "page_size", "greater than zero");
      return;
    }
    // The driver counts pages in 32 bits: a larger size is refused, never cut down.
    if (Z_LVAL_P(value) > INT32_MAX) {
      php_driver_throw_bad_argument(value, "page_size", "an integer between 1 and 2147483647");
      return;
    }
    self->page_size = static_cast<int32_t>(Z_LVAL_P(value));
  }
  if ((value = find(options, "paging_state_token")) != nullptr) {
    if (Z_TYPE_P(value) != IS_STRING) {
      php_driver_throw_bad_argument(value, "paging_state_token", "a string");
      return;
    }
    // Copies by length, so a token containing zero bytes stays whole. This object owns the copy
    // until free_object or the next token releases it.
    zend_string* token = zend_string_init(Z_STRVAL_P(value), Z_STRLEN_P(value), 0);
    if (self->paging_state_token != nullptr) zend_string_release(self->paging_state_token);
    self->paging_state_token = token;
  }
  if ((value = find(options, "timeout")) != nullptr) {
    // The converted number is only a by-product of the check; the script's own value is stored,
    // and __get returns it unchanged.
    uint64_t us = 0;
    // Checked here as the wait checks it, so a timeout that cannot be counted never reaches a
    // conversion.
    if (Z_TYPE_P(value) != IS_NULL && !php_driver_seconds_to_us(value, &us)) {
      php_driver_throw_bad_argument(value, "timeout",
                                    "a number of seconds greater than zero or null");
      return;
    }
    replace(&self->timeout, value);
  }
  if ((value = find(options, "arguments")) != nullptr) {
    if (Z_TYPE_P(value) != IS_ARRAY) {
      php_driver_throw_bad_argument(value, "arguments", "an array");
      return;
    }
    replace(&self->arguments, value);
  }
  if ((value = find(options, "retry_policy")) != nullptr) {
    // Only the module's own classes carry a driver policy; a script's class implementing the
    // interface is refused like any other value.
    if (!php_driver_is_retry_policy(value)) {
      php_driver_throw_bad_argument(value, "retry_policy", "an instance of Qor\\RetryPolicy");
      return;
    }
    replace(&self->retry_policy, value);
  }
  if ((value = find(options, "timestamp")) != nullptr) {
    if (Z_TYPE_P(value) == IS_LONG) {
      self->timestamp = Z_LVAL_P(value);
    } else if (Z_TYPE_P(value) == IS_STRING) {
      int64_t timestamp = 0;
      // Parsed into a local, so text that fails leaves the earlier timestamp in place.
      if (!php_driver_text_to_bigint(Z_STRVAL_P(value), Z_STRLEN_P(value), &timestamp)) return;
      self->timestamp = timestamp;
    } else {
      php_driver_throw_bad_argument(value, "timestamp", "an integer or integer string");
      return;
    }
  }
}

} // namespace

// Accepts integers in the closed range from ANY to LOCAL_ONE, and writes *out only on success.
zend_result php_driver_get_consistency(zval* value, int32_t* out) {
  if (Z_TYPE_P(value) != IS_LONG || Z_LVAL_P(value) < CASS_CONSISTENCY_ANY ||
      Z_LVAL_P(value) > CASS_CONSISTENCY_LOCAL_ONE) {
    php_driver_throw_bad_argument(value, "consistency", "one of Qor::CONSISTENCY_*");
    return FAILURE;
  }
  *out = static_cast<int32_t>(Z_LVAL_P(value));
  return SUCCESS;
}

// Only the two serial levels pass, so they are compared one by one instead of as a range; *out is
// untouched on failure.
zend_result php_driver_get_serial_consistency(zval* value, int32_t* out) {
  if (Z_TYPE_P(value) != IS_LONG || (Z_LVAL_P(value) != CASS_CONSISTENCY_SERIAL &&
                                     Z_LVAL_P(value) != CASS_CONSISTENCY_LOCAL_SERIAL)) {
    php_driver_throw_bad_argument(
        value, "serial_consistency",
        "either Qor::CONSISTENCY_SERIAL or Qor::CONSISTENCY_LOCAL_SERIAL");
    return FAILURE;
  }
  *out = static_cast<int32_t>(Z_LVAL_P(value));
  return SUCCESS;
}

ZEND_METHOD(Qor_ExecutionOptions, __construct) {
  zval* options = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &options);
  // No argument and null both leave the unset markers in place.
  if (options == nullptr || Z_TYPE_P(options) == IS_NULL) return;
  if (Z_TYPE_P(options) != IS_ARRAY) {
    php_driver_throw_bad_argument(options, "options", "an array");
    return;
  }
  read_options(php_driver_execution_options_fetch(Z_OBJ_P(ZEND_THIS)), Z_ARRVAL_P(options));
}

// Names are camelCase here but use underscores in the constructor's array: page_size is read back
// as pageSize. An unset option and an unknown name both fall through to the final null.
ZEND_METHOD(Qor_ExecutionOptions, __get) {
  zend_string* name = nullptr;
  PHP_DRIVER_PARSE_ARGS("S", &name);
  auto* self = php_driver_execution_options_fetch(Z_OBJ_P(ZEND_THIS));
  auto is = [name](const char* candidate) {
    return zend_string_equals_cstr(name, candidate, strlen(candidate));
  };
  if (is("consistency")) {
    if (self->consistency != -1) RETURN_LONG(self->consistency);
  } else if (is("serialConsistency")) {
    if (self->serial_consistency != -1) RETURN_LONG(self->serial_consistency);
  } else if (is("pageSize")) {
    if (self->page_size != -1) RETURN_LONG(self->page_size);
  } else if (is("pagingStateToken")) {
    if (self->paging_state_token != nullptr) RETURN_STR_COPY(self->paging_state_token);
  } else if (is("timeout")) {
    if (!Z_ISUNDEF(self->timeout)) RETURN_COPY(&self->timeout);
  } else if (is("arguments")) {
    if (!Z_ISUNDEF(self->arguments)) RETURN_COPY(&self->arguments);
  } else if (is("retryPolicy")) {
    if (!Z_ISUNDEF(self->retry_policy)) RETURN_COPY(&self->retry_policy);
  } else if (is("timestamp")) {
    if (self->timestamp != PHP_DRIVER_TIMESTAMP_UNSET) {
      // A signed 64-bit number needs at most 20 characters plus the terminator, so 32 is enough.
      // The result is a string even when an integer was given: 1234 comes back as "1234".
      char text[32];
      int length = snprintf(text, sizeof(text), "%" PRId64, self->timestamp);
      RETURN_STRINGL(text, length);
    }
  }
  RETURN_NULL();
}

void php_driver_define_execution_options() {
  php_driver_execution_options_ce = register_class_Qor_ExecutionOptions();
  php_driver_execution_options_ce->create_object = create_object;
  // The table is initialised for this object type first, then the entries that need special
  // treatment are replaced.
  php_driver_init_handlers<php_driver_execution_options>(&handlers);
  handlers.free_obj = free_object;
  handlers.get_gc = get_gc;
  handlers.compare = php_driver_compare_same_class;
}
