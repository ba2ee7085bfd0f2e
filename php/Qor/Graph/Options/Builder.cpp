/*
 * Collects graph settings from PHP and turns them into an options object. The with methods check
 * and store a value in the builder and return the builder itself, so calls can be chained. Nothing
 * reaches the driver until build, which copies the settings that were given into a new driver
 * handle and adds a key text describing them all. The settings stay in place, so one builder can
 * build several times.
 */
#include "Qor/Exception.hpp"
#include "Qor/ExecutionOptions.hpp"
#include "util/future.hpp"
#include "util/graph.hpp"
#include "util/object.hpp"

#include <Zend/zend_smart_str.h>

#include <cmath>
#include <initializer_list>

#include "Qor/Graph/Options/Builder_arginfo.h"

zend_class_entry* php_driver_graph_options_builder_ce = nullptr;

namespace {

zend_object_handlers handlers;

php_driver_graph_options_builder* self_of(zval* value) {
  return php_driver_fetch<php_driver_graph_options_builder>(value);
}

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_graph_options_builder*>(
      zend_object_alloc(sizeof(php_driver_graph_options_builder), ce));
  // Must run before any setter, because store_text releases whatever pointer it finds in the slot.
  php_driver_graph_settings_init(&self->settings);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_options_builder>(object);
  php_driver_graph_settings_destroy(&self->settings);
  zend_object_std_dtor(object);
}

// Replaces a stored text and takes a reference to the new one. Passing the string already stored
// is fine, because the call's argument still holds a reference while the old one is released.
void store_text(zend_string** slot, zend_string* text) {
  if (*slot != nullptr) zend_string_release(*slot);
  *slot = zend_string_copy(text);
}

// The text that the options add to the persistent cluster key. The texts are escaped as the
// key's other fields are (":" and "\\" get a "\\" before them), so that no two settings give one
// key; an unset text is empty, unset levels 65535 and an unset timeout -1.
zend_string* key_fragment(const php_driver_graph_settings& s) {
  // For language "a:b", source "g", no name, levels 1 and 65535 and a timeout of 1500 ms, the
  // result is ":graph_options:a\:b:g::1:65535:1500".
  smart_str key = {};
  smart_str_appends(&key, ":graph_options");
  for (const zend_string* text : {s.language, s.source, s.name}) {
    // Written before the null check, so that an unset text still takes up its field and the later
    // ones don't shift.
    smart_str_appendc(&key, ':');
    if (text == nullptr) continue;
    // Goes by length, so a zero byte inside a text doesn't cut it short.
    for (size_t i = 0; i < ZSTR_LEN(text); ++i) {
      char c = ZSTR_VAL(text)[i];
      if (c == ':' || c == '\\') smart_str_appendc(&key, '\\');
      smart_str_appendc(&key, c);
    }
  }
  for (zend_long number :
       {static_cast<zend_long>(s.read_consistency), static_cast<zend_long>(s.write_consistency),
        static_cast<zend_long>(s.request_timeout_ms)}) {
    smart_str_appendc(&key, ':');
    smart_str_append_long(&key, number);
  }
  // Ends the text and hands its only reference to the caller.
  return smart_str_extract(&key);
}

// The largest timeout in milliseconds: the driver counts it in signed 64 bits.
constexpr double max_timeout_ms = 9.2e18;

} // namespace

// Makes a new options object on each call and passes on just the settings that were given. Unset
// ones are skipped, which leaves the driver handle as it was created.
ZEND_METHOD(Qor_Graph_Options_Builder, build) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_graph_options_builder* self = self_of(ZEND_THIS);
  object_init_ex(return_value, php_driver_graph_options_ce);
  auto* options = php_driver_fetch<php_driver_graph_options>(return_value);
  const php_driver_graph_settings& s = self->settings;
  QorGraphOptions* driver = options->options;
  if (s.language != nullptr) {
    qor_graph_options_set_graph_language_n(driver, ZSTR_VAL(s.language), ZSTR_LEN(s.language));
  }
  if (s.source != nullptr) {
    qor_graph_options_set_graph_source_n(driver, ZSTR_VAL(s.source), ZSTR_LEN(s.source));
  }
  if (s.name != nullptr) {
    qor_graph_options_set_graph_name_n(driver, ZSTR_VAL(s.name), ZSTR_LEN(s.name));
  }
  // 0xFFFF (65535) marks a level that wasn't set, so it must not be cast and sent as a
  // consistency.
  if (s.read_consistency != 0xFFFF) {
    qor_graph_options_set_read_consistency(driver,
                                           static_cast<CassConsistency>(s.read_consistency));
  }
  if (s.write_consistency != 0xFFFF) {
    qor_graph_options_set_write_consistency(driver,
                                            static_cast<CassConsistency>(s.write_consistency));
  }
  // A timeout of 0 is accepted by the setter but not passed on here, though the key text still
  // records it as 0.
  if (s.request_timeout_ms > 0) qor_graph_options_set_request_timeout(driver, s.request_timeout_ms);
  // The options object is new and its slot empty, so there is nothing to release. It owns the text
  // from here on.
  options->key_fragment = key_fragment(s);
}

ZEND_METHOD(Qor_Graph_Options_Builder, withGraphLanguage) {
  zend_string* text = nullptr;
  PHP_DRIVER_PARSE_ARGS("S", &text);
  store_text(&self_of(ZEND_THIS)->settings.language, text);
  // The same object with one more reference, not a copy: a builder held elsewhere sees the change
  // too.
  RETURN_COPY(ZEND_THIS);
}

ZEND_METHOD(Qor_Graph_Options_Builder, withGraphSource) {
  zend_string* text = nullptr;
  PHP_DRIVER_PARSE_ARGS("S", &text);
  store_text(&self_of(ZEND_THIS)->settings.source, text);
  RETURN_COPY(ZEND_THIS);
}

ZEND_METHOD(Qor_Graph_Options_Builder, withGraphName) {
  zend_string* text = nullptr;
  PHP_DRIVER_PARSE_ARGS("S", &text);
  store_text(&self_of(ZEND_THIS)->settings.name, text);
  RETURN_COPY(ZEND_THIS);
}

ZEND_METHOD(Qor_Graph_Options_Builder, withReadConsistency) {
  zval* consistency = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &consistency);
  int32_t level = 0;
  // On failure the method leaves before the assignment, so the earlier level stays.
  if (php_driver_get_consistency(consistency, &level) == FAILURE) return;
  self_of(ZEND_THIS)->settings.read_consistency = level;
  RETURN_COPY(ZEND_THIS);
}

ZEND_METHOD(Qor_Graph_Options_Builder, withWriteConsistency) {
  zval* consistency = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &consistency);
  int32_t level = 0;
  if (php_driver_get_consistency(consistency, &level) == FAILURE) return;
  self_of(ZEND_THIS)->settings.write_consistency = level;
  RETURN_COPY(ZEND_THIS);
}

ZEND_METHOD(Qor_Graph_Options_Builder, withRequestTimeout) {
  zval* seconds = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &seconds);
  double given = zval_get_double(seconds);
  // Rounds up, so that a tiny timeout doesn't become 0, which build would skip: 0.0001 s is 0.1 ms
  // and becomes 1, while 1.5 s becomes 1500. The sign is tested on the seconds, since rounding
  // turns -0.1 ms into -0, which would pass as not negative.
  double ms = std::ceil(given * 1000.0);
  // NaN and values past what the driver can count are refused with the negative ones, so the
  // conversion to whole milliseconds never overflows.
  if (!(given >= 0.0 && ms <= max_timeout_ms)) {
    php_driver_throw_bad_argument(seconds, "timeout", "a positive number");
    return;
  }
  self_of(ZEND_THIS)->settings.request_timeout_ms = static_cast<int64_t>(ms);
  RETURN_COPY(ZEND_THIS);
}

void php_driver_define_graph_options_builder() {
  php_driver_graph_options_builder_ce = register_class_Qor_Graph_Options_Builder();
  php_driver_graph_options_builder_ce->create_object = create_object;
  php_driver_init_handlers<php_driver_graph_options_builder>(&handlers);
  handlers.free_obj = free_object;
  handlers.compare = php_driver_compare_same_class;
}
