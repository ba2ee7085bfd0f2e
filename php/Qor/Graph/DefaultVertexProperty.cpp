/*
 * Implements the vertex property object, which is a graph element and a graph property at once.
 * The struct holds both parts, and each handler calls the element function and then its property
 * counterpart. Two macros supply the PHP methods, each reaching its own part through a small
 * accessor. A handler that left out one part would leak it, hide it from the view or keep its
 * cycles from being collected.
 */
#include "util/future.hpp"
#include "util/graph.hpp"
#include "util/graph_element.hpp"

#include "Qor/Graph/DefaultVertexProperty_arginfo.h"

zend_class_entry* php_driver_graph_default_vertex_property_ce = nullptr;

namespace {

zend_object_handlers handlers;

php_driver_graph_default_vertex_property* self_of(zval* value) {
  return php_driver_fetch<php_driver_graph_default_vertex_property>(value);
}

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_graph_default_vertex_property*>(
      zend_object_alloc(sizeof(php_driver_graph_default_vertex_property), ce));
  // Both parts are set to their empty state before the object is returned, so freeing one that was
  // never filled finds nothing stale.
  php_driver_graph_element_init(&self->element);
  php_driver_graph_property_init(&self->property);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_default_vertex_property>(object);
  php_driver_graph_element_destroy(&self->element);
  php_driver_graph_property_destroy(&self->property);
  zend_object_std_dtor(object);
}

// Both parts write into one table, the element's entries first.
HashTable* get_properties(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_default_vertex_property>(object);
  HashTable* view = php_driver_graph_view(object);
  php_driver_graph_element_properties(&self->element, view);
  php_driver_graph_property_properties(&self->property, view);
  return view;
}

HashTable* get_gc(zend_object* object, zval** table, int* count) {
  auto* self = php_driver_fetch<php_driver_graph_default_vertex_property>(object);
  zend_get_gc_buffer* buffer = zend_get_gc_buffer_create();
  // The two parts add to the same buffer, which is handed over only after both are done.
  php_driver_graph_element_gc(&self->element, buffer);
  php_driver_graph_property_gc(&self->property, buffer);
  zend_get_gc_buffer_use(buffer, table, count);
  return object->properties;
}

} // namespace

PHP_DRIVER_GRAPH_NO_NEW(Qor_Graph_DefaultVertexProperty, "DefaultVertexProperty")

namespace {
// Selects the property part for the macro below; element_of does the same for the element methods.
php_driver_graph_property* property_of(zval* value) {
  return &self_of(value)->property;
}
} // namespace

PHP_DRIVER_GRAPH_PROPERTY_METHODS(Qor_Graph_DefaultVertexProperty, property_of)

namespace {
php_driver_graph_element* element_of(zval* value) {
  return &self_of(value)->element;
}
} // namespace

PHP_DRIVER_GRAPH_ELEMENT_METHODS(Qor_Graph_DefaultVertexProperty, element_of)

void php_driver_define_graph_default_vertex_property() {
  php_driver_graph_default_vertex_property_ce =
      register_class_Qor_Graph_DefaultVertexProperty(php_driver_graph_vertex_property_ce);
  php_driver_graph_default_vertex_property_ce->create_object = create_object;
  // Comes before the four overrides, which replace entries in the table it fills.
  php_driver_init_handlers<php_driver_graph_default_vertex_property>(&handlers);
  handlers.free_obj = free_object;
  handlers.get_properties = get_properties;
  handlers.get_gc = get_gc;
  handlers.compare = php_driver_compare_same_class;
}
