/*
 * Implements the graph path object, which keeps two lists side by side: labels and the objects
 * passed through. The position of a label in the first is the index of its object in the second,
 * so the two must stay in step. Lookups by label go through php_driver_graph_path_find_label,
 * which hasLabel and object share. The labels start as an empty array but the objects start unset,
 * so the methods that read objects check for that.
 */
#include "util/future.hpp"
#include "util/graph.hpp"
#include "util/graph_element.hpp"

#include "Qor/Graph/DefaultPath_arginfo.h"

zend_class_entry* php_driver_graph_default_path_ce = nullptr;

namespace {

zend_object_handlers handlers;

php_driver_graph_default_path* self_of(zval* value) {
  return php_driver_fetch<php_driver_graph_default_path>(value);
}

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_graph_default_path*>(
      zend_object_alloc(sizeof(php_driver_graph_default_path), ce));
  // An owned empty array from the start, which is why the labels getter can return the field
  // without a test.
  array_init(&self->labels);
  ZVAL_UNDEF(&self->objects);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_default_path>(object);
  zval_ptr_dtor(&self->labels);
  zval_ptr_dtor(&self->objects);
  ZVAL_UNDEF(&self->labels);
  ZVAL_UNDEF(&self->objects);
  zend_object_std_dtor(object);
}

HashTable* get_properties(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_default_path>(object);
  HashTable* view = php_driver_graph_view(object);
  php_driver_graph_view_set_copy(view, "labels", &self->labels);
  php_driver_graph_view_set_copy(view, "objects", &self->objects);
  return view;
}

HashTable* get_gc(zend_object* object, zval** table, int* count) {
  auto* self = php_driver_fetch<php_driver_graph_default_path>(object);
  zend_get_gc_buffer* buffer = zend_get_gc_buffer_create();
  // Both lists are reported, since an object in the path could lead back to the path and form a
  // cycle.
  zend_get_gc_buffer_add_zval(buffer, &self->labels);
  zend_get_gc_buffer_add_zval(buffer, &self->objects);
  zend_get_gc_buffer_use(buffer, table, count);
  return object->properties;
}

} // namespace

PHP_DRIVER_GRAPH_NO_NEW(Qor_Graph_DefaultPath, "DefaultPath")

ZEND_METHOD(Qor_Graph_DefaultPath, labels) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_COPY(&self_of(ZEND_THIS)->labels);
}

ZEND_METHOD(Qor_Graph_DefaultPath, objects) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_graph_default_path* self = self_of(ZEND_THIS);
  // An unset list reads as an empty array, which keeps to the declared array return type.
  if (Z_ISUNDEF(self->objects)) RETURN_EMPTY_ARRAY();
  RETURN_COPY(&self->objects);
}

ZEND_METHOD(Qor_Graph_DefaultPath, hasLabel) {
  zend_string* label = nullptr;
  PHP_DRIVER_PARSE_ARGS("S", &label);
  RETURN_BOOL(php_driver_graph_path_find_label(&self_of(ZEND_THIS)->labels, ZSTR_VAL(label),
                                               ZSTR_LEN(label)) >= 0);
}

// Finds the label's position and reads the objects at that index: a label at position 2 gives
// objects[2]. A missing label gives false, the same as a stored false would; hasLabel tells the
// two apart.
ZEND_METHOD(Qor_Graph_DefaultPath, object) {
  zend_string* key = nullptr;
  PHP_DRIVER_PARSE_ARGS("S", &key);
  php_driver_graph_default_path* self = self_of(ZEND_THIS);
  zend_long position =
      php_driver_graph_path_find_label(&self->labels, ZSTR_VAL(key), ZSTR_LEN(key));
  // The negative case must be caught before the cast below, where -1 would become a huge unsigned
  // index. The type test also covers objects that are still unset.
  if (position < 0 || Z_TYPE(self->objects) != IS_ARRAY) RETURN_FALSE;
  zval* found = zend_hash_index_find(Z_ARRVAL(self->objects), static_cast<zend_ulong>(position));
  if (found == nullptr) RETURN_FALSE;
  // Unwraps a PHP reference, so the caller gets the plain value with its own count.
  RETURN_COPY_DEREF(found);
}

void php_driver_define_graph_default_path() {
  php_driver_graph_default_path_ce = register_class_Qor_Graph_DefaultPath(php_driver_graph_path_ce);
  php_driver_graph_default_path_ce->create_object = create_object;
  php_driver_init_handlers<php_driver_graph_default_path>(&handlers);
  handlers.free_obj = free_object;
  handlers.get_properties = get_properties;
  handlers.get_gc = get_gc;
  handlers.compare = php_driver_compare_same_class;
}
