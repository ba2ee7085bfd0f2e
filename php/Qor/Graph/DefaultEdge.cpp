/*
 * Implements the graph edge object: the common element part plus two end vertices and their
 * labels. PHP reads these through getters and a property view, while the collector callback
 * reports what the edge refers to. The vertices and labels start unset; an unset vertex reads as
 * NULL from its getter, and an unset label appears as an empty string in the view. The parent edge
 * class must be registered before the define function runs.
 */
#include "util/future.hpp"
#include "util/graph.hpp"
#include "util/graph_element.hpp"

#include <initializer_list>

#include "Qor/Graph/DefaultEdge_arginfo.h"

zend_class_entry* php_driver_graph_default_edge_ce = nullptr;

namespace {

zend_object_handlers handlers;

php_driver_graph_default_edge* self_of(zval* value) {
  return php_driver_fetch<php_driver_graph_default_edge>(value);
}

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_graph_default_edge*>(
      zend_object_alloc(sizeof(php_driver_graph_default_edge), ce));
  php_driver_graph_element_init(&self->element);
  ZVAL_UNDEF(&self->in_v);
  self->in_v_label = nullptr;
  ZVAL_UNDEF(&self->out_v);
  self->out_v_label = nullptr;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_default_edge>(object);
  php_driver_graph_element_destroy(&self->element);
  zval_ptr_dtor(&self->in_v);
  zval_ptr_dtor(&self->out_v);
  ZVAL_UNDEF(&self->in_v);
  ZVAL_UNDEF(&self->out_v);
  // Loops over the addresses of both fields, so that the pointers in the object are cleared and
  // not copies of them.
  for (zend_string** text : {&self->in_v_label, &self->out_v_label}) {
    if (*text != nullptr) zend_string_release(*text);
    *text = nullptr;
  }
  zend_object_std_dtor(object);
}

HashTable* get_properties(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_default_edge>(object);
  HashTable* view = php_driver_graph_view(object);
  php_driver_graph_element_properties(&self->element, view);
  php_driver_graph_view_set_copy(view, "inV", &self->in_v);
  // Reused for both labels. zend_string_copy raises the count so that the view has its own
  // reference; the empty string is interned and needs none.
  zval text;
  ZVAL_STR(&text,
           self->in_v_label != nullptr ? zend_string_copy(self->in_v_label) : ZSTR_EMPTY_ALLOC());
  php_driver_graph_view_set(view, "inVLabel", &text);
  php_driver_graph_view_set_copy(view, "outV", &self->out_v);
  ZVAL_STR(&text,
           self->out_v_label != nullptr ? zend_string_copy(self->out_v_label) : ZSTR_EMPTY_ALLOC());
  php_driver_graph_view_set(view, "outVLabel", &text);
  return view;
}

// Reports references kept in the native struct, which the collector cannot find by itself. The
// labels are left out because a string cannot be part of a cycle.
HashTable* get_gc(zend_object* object, zval** table, int* count) {
  auto* self = php_driver_fetch<php_driver_graph_default_edge>(object);
  zend_get_gc_buffer* buffer = zend_get_gc_buffer_create();
  php_driver_graph_element_gc(&self->element, buffer);
  // An unset vertex needs no test here, as the buffer skips values that are not reference counted.
  zend_get_gc_buffer_add_zval(buffer, &self->in_v);
  zend_get_gc_buffer_add_zval(buffer, &self->out_v);
  zend_get_gc_buffer_use(buffer, table, count);
  // The collector scans this table in addition to the buffer.
  return object->properties;
}

} // namespace

PHP_DRIVER_GRAPH_NO_NEW(Qor_Graph_DefaultEdge, "DefaultEdge")

namespace {
// Gives the shared method macro below its way from $this to the element part, so it has to be
// defined before the macro is used.
php_driver_graph_element* element_of(zval* value) {
  return &self_of(value)->element;
}
} // namespace

PHP_DRIVER_GRAPH_ELEMENT_METHODS(Qor_Graph_DefaultEdge, element_of)

ZEND_METHOD(Qor_Graph_DefaultEdge, inV) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_graph_default_edge* self = self_of(ZEND_THIS);
  if (Z_ISUNDEF(self->in_v)) RETURN_NULL();
  RETURN_COPY(&self->in_v);
}

ZEND_METHOD(Qor_Graph_DefaultEdge, inVLabel) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_graph_return_text(return_value, self_of(ZEND_THIS)->in_v_label);
}

ZEND_METHOD(Qor_Graph_DefaultEdge, outV) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_graph_default_edge* self = self_of(ZEND_THIS);
  if (Z_ISUNDEF(self->out_v)) RETURN_NULL();
  RETURN_COPY(&self->out_v);
}

ZEND_METHOD(Qor_Graph_DefaultEdge, outVLabel) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_graph_return_text(return_value, self_of(ZEND_THIS)->out_v_label);
}

void php_driver_define_graph_default_edge() {
  php_driver_graph_default_edge_ce = register_class_Qor_Graph_DefaultEdge(php_driver_graph_edge_ce);
  php_driver_graph_default_edge_ce->create_object = create_object;
  // Fills the table for this struct type and so runs before the overrides; in the other order they
  // would be lost.
  php_driver_init_handlers<php_driver_graph_default_edge>(&handlers);
  handlers.free_obj = free_object;
  handlers.get_properties = get_properties;
  handlers.get_gc = get_gc;
  handlers.compare = php_driver_compare_same_class;
}
