/*
 * Implements the plain graph element, an object with nothing but the shared element part. Its
 * handlers pass the work on to the php_driver_graph_element functions, and a macro reaches the
 * same part through element_of for the PHP methods. What remains here is the frame around that one
 * member: allocation, release, the property view and cycle collection.
 */
#include "util/future.hpp"
#include "util/graph.hpp"
#include "util/graph_element.hpp"

#include "Qor/Graph/DefaultElement_arginfo.h"

zend_class_entry* php_driver_graph_default_element_ce = nullptr;

namespace {

zend_object_handlers handlers;

php_driver_graph_default_element* self_of(zval* value) {
  return php_driver_fetch<php_driver_graph_default_element>(value);
}

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_graph_default_element*>(
      zend_object_alloc(sizeof(php_driver_graph_default_element), ce));
  php_driver_graph_element_init(&self->element);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

// Releases only what the object holds. The engine frees the memory block itself after this handler
// returns, so it must not be freed here.
void free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_default_element>(object);
  php_driver_graph_element_destroy(&self->element);
  zend_object_std_dtor(object);
}

HashTable* get_properties(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_default_element>(object);
  HashTable* view = php_driver_graph_view(object);
  php_driver_graph_element_properties(&self->element, view);
  return view;
}

HashTable* get_gc(zend_object* object, zval** table, int* count) {
  auto* self = php_driver_fetch<php_driver_graph_default_element>(object);
  // The engine keeps one buffer for such calls, so it is created, filled and handed over within a
  // single callback.
  zend_get_gc_buffer* buffer = zend_get_gc_buffer_create();
  php_driver_graph_element_gc(&self->element, buffer);
  zend_get_gc_buffer_use(buffer, table, count);
  return object->properties;
}

} // namespace

PHP_DRIVER_GRAPH_NO_NEW(Qor_Graph_DefaultElement, "DefaultElement")

namespace {
// The macro below works on the element part alone and needs this step from the PHP value to the
// struct member.
php_driver_graph_element* element_of(zval* value) {
  return &self_of(value)->element;
}
} // namespace

PHP_DRIVER_GRAPH_ELEMENT_METHODS(Qor_Graph_DefaultElement, element_of)

void php_driver_define_graph_default_element() {
  php_driver_graph_default_element_ce =
      register_class_Qor_Graph_DefaultElement(php_driver_graph_element_ce);
  php_driver_graph_default_element_ce->create_object = create_object;
  php_driver_init_handlers<php_driver_graph_default_element>(&handlers);
  handlers.free_obj = free_object;
  handlers.get_properties = get_properties;
  handlers.get_gc = get_gc;
  handlers.compare = php_driver_compare_same_class;
}
