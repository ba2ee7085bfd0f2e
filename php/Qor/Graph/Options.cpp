/*
 * Holds finished graph options for PHP as a driver options handle and a key text. The class has no
 * methods of its own; the builder's build fills both parts in.
 */
#include "util/future.hpp"
#include "util/graph.hpp"
#include "util/object.hpp"

#include "Qor/Graph/Options_arginfo.h"

zend_class_entry* php_driver_graph_options_ce = nullptr;

namespace {

zend_object_handlers handlers;

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_graph_options*>(
      zend_object_alloc(sizeof(php_driver_graph_options), ce));
  // Each object gets its own handle, so no two objects share driver settings.
  self->options = qor_graph_options_new();
  // Stays null until build stores a text, and free_object checks for that.
  self->key_fragment = nullptr;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_options>(object);
  qor_graph_options_free(self->options);
  self->options = nullptr;
  // Drops only this object's reference; the text lives on if something else still holds it.
  if (self->key_fragment != nullptr) zend_string_release(self->key_fragment);
  self->key_fragment = nullptr;
  zend_object_std_dtor(object);
}

} // namespace

void php_driver_define_graph_options() {
  php_driver_graph_options_ce = register_class_Qor_Graph_Options();
  php_driver_graph_options_ce->create_object = create_object;
  php_driver_init_handlers<php_driver_graph_options>(&handlers);
  handlers.free_obj = free_object;
  handlers.compare = php_driver_compare_same_class;
}
