/*
 * Backs Qor\Graph\SimpleStatement, a PHP object that owns one reference to its query string.
 * create_object starts it without a query, the constructor stores one and free_object gives the
 * reference back.
 */
#include "Qor/Exception.hpp"
#include "util/future.hpp"
#include "util/graph.hpp"
#include "util/object.hpp"

#include "Qor/Graph/SimpleStatement_arginfo.h"

zend_class_entry* php_driver_graph_simple_statement_ce = nullptr;

namespace {

zend_object_handlers handlers;

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_graph_simple_statement*>(
      zend_object_alloc(sizeof(php_driver_graph_simple_statement), ce));
  // This stays null if the constructor rejects its argument, which is why free_object tests it.
  self->query = nullptr;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_simple_statement>(object);
  if (self->query != nullptr) zend_string_release(self->query);
  self->query = nullptr;
  zend_object_std_dtor(object);
}

} // namespace

ZEND_METHOD(Qor_Graph_SimpleStatement, __construct) {
  zval* query = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &query);
  // Nothing is coerced: the integer 42 throws instead of becoming "42".
  if (Z_TYPE_P(query) != IS_STRING) {
    php_driver_throw_bad_argument(query, "query", "a string");
    return;
  }
  auto* self = php_driver_fetch<php_driver_graph_simple_statement>(ZEND_THIS);
  // A script can call __construct again, so the earlier string is released first. The argument
  // holds its own reference, so passing the same string again works.
  if (self->query != nullptr) zend_string_release(self->query);
  self->query = zend_string_copy(Z_STR_P(query));
}

void php_driver_define_graph_simple_statement() {
  php_driver_graph_simple_statement_ce =
      register_class_Qor_Graph_SimpleStatement(php_driver_graph_statement_ce);
  php_driver_graph_simple_statement_ce->create_object = create_object;
  php_driver_init_handlers<php_driver_graph_simple_statement>(&handlers);
  handlers.free_obj = free_object;
  handlers.compare = php_driver_compare_same_class;
}
