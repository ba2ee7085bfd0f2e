/*
 * Builds PHP graph objects (edges, vertices, paths) out of decoded JSON members, each of which is
 * a Result object wrapping a value, and manages the records those objects embed. A reader creates
 * its object, checks the members it requires and fills the record; on a mismatch it releases the
 * object, leaves out undefined and returns false without throwing. Property objects hold a counted
 * reference to their parent, so filled elements form cycles, which shapes both the cleanup order
 * and the collector hooks. The rest prepares property tables for display and turns values into
 * text.
 */
#include "util/graph.hpp"

#include "Qor/LineString.hpp"
#include "Qor/Point.hpp"
#include "Qor/Polygon.hpp"
#include "util/object.hpp"

#include <cstring>
#include <initializer_list>

// Must run before the record is first copied into or destroyed, because both release any text
// pointer that is not null.
void php_driver_graph_settings_init(php_driver_graph_settings* settings) {
  settings->language = nullptr;
  settings->source = nullptr;
  settings->name = nullptr;
  settings->read_consistency = 0xFFFF;
  settings->write_consistency = 0xFFFF;
  settings->request_timeout_ms = -1;
}

void php_driver_graph_settings_destroy(php_driver_graph_settings* settings) {
  // Walks the addresses of the fields, so each pointer is cleared after its release and a second
  // destroy does nothing.
  for (zend_string** text : {&settings->language, &settings->source, &settings->name}) {
    if (*text != nullptr) zend_string_release(*text);
    *text = nullptr;
  }
}

void php_driver_graph_settings_copy(php_driver_graph_settings* to,
                                    const php_driver_graph_settings* from) {
  // The target must be initialised: its old texts are released before the assignment overwrites
  // their pointers. The loop below then adds a reference per text, so each record can be destroyed
  // on its own.
  php_driver_graph_settings_destroy(to);
  *to = *from;
  for (zend_string* text : {to->language, to->source, to->name}) {
    if (text != nullptr) zend_string_addref(text);
  }
}

// Allocates the properties array, so an element in use has to be destroyed before it is
// initialised again.
void php_driver_graph_element_init(php_driver_graph_element* element) {
  ZVAL_UNDEF(&element->id);
  element->label = nullptr;
  array_init(&element->properties);
}

// Leaves nothing to release twice, but also no properties array: the element needs another init
// before properties can be added.
void php_driver_graph_element_destroy(php_driver_graph_element* element) {
  zval_ptr_dtor(&element->id);
  ZVAL_UNDEF(&element->id);
  if (element->label != nullptr) zend_string_release(element->label);
  element->label = nullptr;
  zval_ptr_dtor(&element->properties);
  ZVAL_UNDEF(&element->properties);
}

namespace {

void set_text(HashTable* view, const char* name, zend_string* text) {
  zval value;
  // A text that was never set shows as an empty string, not as null.
  if (text != nullptr) {
    ZVAL_STR_COPY(&value, text);
  } else {
    ZVAL_EMPTY_STRING(&value);
  }
  php_driver_graph_view_set(view, name, &value);
}

} // namespace

void php_driver_graph_element_properties(php_driver_graph_element* element, HashTable* props) {
  php_driver_graph_view_set_copy(props, "id", &element->id);
  set_text(props, "label", element->label);
  php_driver_graph_view_set_copy(props, "properties", &element->properties);
}

void php_driver_graph_element_gc(php_driver_graph_element* element, zend_get_gc_buffer* buffer) {
  zend_get_gc_buffer_add_zval(buffer, &element->id);
  zend_get_gc_buffer_add_zval(buffer, &element->properties);
}

void php_driver_graph_property_init(php_driver_graph_property* property) {
  property->name = nullptr;
  ZVAL_UNDEF(&property->value);
  ZVAL_UNDEF(&property->parent);
}

void php_driver_graph_property_destroy(php_driver_graph_property* property) {
  if (property->name != nullptr) zend_string_release(property->name);
  property->name = nullptr;
  zval_ptr_dtor(&property->value);
  ZVAL_UNDEF(&property->value);
  zval_ptr_dtor(&property->parent);
  ZVAL_UNDEF(&property->parent);
}

void php_driver_graph_property_properties(php_driver_graph_property* property, HashTable* props) {
  set_text(props, "name", property->name);
  php_driver_graph_view_set_copy(props, "value", &property->value);
}

// The parent is not shown, but it is held: the collector must see it, or an element and its
// properties would keep each other alive for ever.
void php_driver_graph_property_gc(php_driver_graph_property* property, zend_get_gc_buffer* buffer) {
  zend_get_gc_buffer_add_zval(buffer, &property->value);
  zend_get_gc_buffer_add_zval(buffer, &property->parent);
}

// Returns the object's property table in a state that may be written to. A table that someone else
// also holds is duplicated first, otherwise the entries added for display would appear in that
// holder's array too.
HashTable* php_driver_graph_view(zend_object* object) {
  HashTable* properties = zend_std_get_properties(object);
  if (GC_REFCOUNT(properties) > 1) {
    // The object gives up its share of the old table. An immutable array is not reference counted,
    // so its count must stay untouched.
    if (!(GC_FLAGS(properties) & IS_ARRAY_IMMUTABLE)) GC_DELREF(properties);
    properties = zend_array_dup(properties);
    object->properties = properties;
  }
  return properties;
}

// The table takes over the caller's reference to value and releases any entry it replaces; the
// caller must not release value afterwards.
void php_driver_graph_view_set(HashTable* view, const char* name, zval* value) {
  zend_hash_str_update(view, name, strlen(name), value);
}

void php_driver_graph_view_set_copy(HashTable* view, const char* name, zval* value) {
  zval copy;
  // An undefined value inside a hash table marks an empty slot, so null is stored instead.
  if (Z_ISUNDEF_P(value)) {
    ZVAL_NULL(&copy);
  } else {
    ZVAL_COPY(&copy, value);
  }
  php_driver_graph_view_set(view, name, &copy);
}

namespace {

// The Result held under name, or null.
php_driver_graph_result* member(HashTable* members, const char* name) {
  zval* entry = zend_hash_str_find(members, name, strlen(name));
  if (entry == nullptr) return nullptr;
  // The array may hold a PHP reference, which has to be followed before the class can be tested.
  ZVAL_DEREF(entry);
  if (Z_TYPE_P(entry) != IS_OBJECT || Z_OBJCE_P(entry) != php_driver_graph_result_ce) {
    return nullptr;
  }
  return php_driver_fetch<php_driver_graph_result>(entry);
}

// Gives the stored entry itself, still borrowed and possibly a PHP reference, once it is known to
// lead to a Result. Callers that keep it therefore copy with ZVAL_COPY_DEREF.
zval* member_zval(HashTable* members, const char* name) {
  return member(members, name) != nullptr ? zend_hash_str_find(members, name, strlen(name))
                                          : nullptr;
}

// Borrowed from the Result; a caller that keeps the text adds its own reference. Null covers both
// an absent member and one that is not text.
zend_string* member_string(HashTable* members, const char* name) {
  php_driver_graph_result* result = member(members, name);
  if (result == nullptr || Z_TYPE(result->value) != IS_STRING) return nullptr;
  return Z_STR(result->value);
}

HashTable* member_array(HashTable* members, const char* name) {
  php_driver_graph_result* result = member(members, name);
  if (result == nullptr || Z_TYPE(result->value) != IS_ARRAY) return nullptr;
  return Z_ARRVAL(result->value);
}

// The whole word, not a prefix of it.
bool type_is(HashTable* members, const char* word) {
  zend_string* type = member_string(members, "type");
  return type != nullptr && zend_string_equals_cstr(type, word, strlen(word));
}

bool read_id_label(HashTable* members, php_driver_graph_element* element) {
  // The id may wrap any value, while the label must be text. Both are checked before the element
  // changes, so a false return leaves it as it was.
  zval* id = member_zval(members, "id");
  zend_string* label = member_string(members, "label");
  if (id == nullptr || label == nullptr) return false;
  zval_ptr_dtor(&element->id);
  ZVAL_COPY_DEREF(&element->id, id);
  if (element->label != nullptr) zend_string_release(element->label);
  element->label = zend_string_copy(label);
  return true;
}

// The name of a properties entry: its text key, or the decimal text of an integer key (a JSON
// array there, or a member name the engine keeps as an integer).
zend_string* entry_name(zend_string* key, zend_ulong index) {
  // Either way the caller owns one reference and must release it.
  return key != nullptr ? zend_string_copy(key) : zend_ulong_to_str(index);
}

void add_property(php_driver_graph_element* element, zend_string* name, zval* property) {
  // On success the table takes over the reference to property, so it is released here only when
  // the name is already taken.
  if (!zend_hash_add(Z_ARRVAL(element->properties), name, property)) {
    zval_ptr_dtor(property); // a repeated name keeps its first property
  }
}

// Fills element from members, with parent as the parent of its property objects.
bool read_element(HashTable* members, php_driver_graph_element* element, zval* parent) {
  // The element must be initialised, as the properties go into its existing array. A false return
  // comes before any property object is made, though id and label may already be set.
  if (!read_id_label(members, element)) return false;
  HashTable* properties = member_array(members, "properties");
  if (properties == nullptr) return false;
  zend_string* key = nullptr;
  zend_ulong index = 0;
  zval* entry = nullptr;
  ZEND_HASH_FOREACH_KEY_VAL(properties, index, key, entry) {
    zval property;
    object_init_ex(&property, php_driver_graph_default_property_ce);
    auto* record = php_driver_fetch<php_driver_graph_default_property>(&property);
    zend_string* name = entry_name(key, index);
    // The record takes a reference of its own; the local one is released at the end of the pass.
    record->property.name = zend_string_copy(name);
    ZVAL_COPY_DEREF(&record->property.value, entry);
    // This counted reference closes the cycle: parent, its properties array, the property, and the
    // parent again.
    ZVAL_COPY(&record->property.parent, parent);
    add_property(element, name, &property);
    zend_string_release(name);
  }
  ZEND_HASH_FOREACH_END();
  return true;
}

} // namespace

namespace {

// Releases an object that a reader made and could not fill. Its property objects refer back to
// it, so they go first: the object is then freed at once, with no cycle left to the collector.
void discard(zval* out, php_driver_graph_element* element) {
  php_driver_graph_element_destroy(element);
  // Gives the object a valid empty element again before its own release.
  php_driver_graph_element_init(element);
  zval_ptr_dtor(out);
  ZVAL_UNDEF(out);
}

} // namespace

// Requires the type "edge", an id, a text label, a properties array, and an id and a text label
// for each end. An empty properties array is accepted.
bool php_driver_create_graph_edge(HashTable* members, zval* out) {
  object_init_ex(out, php_driver_graph_default_edge_ce);
  auto* edge = php_driver_fetch<php_driver_graph_default_edge>(out);
  zval* in_v = member_zval(members, "inV");
  zend_string* in_v_label = member_string(members, "inVLabel");
  zval* out_v = member_zval(members, "outV");
  zend_string* out_v_label = member_string(members, "outVLabel");
  // Every member is looked at before any property object points back at the edge.
  if (!type_is(members, "edge") || in_v == nullptr || in_v_label == nullptr || out_v == nullptr ||
      out_v_label == nullptr || !read_element(members, &edge->element, out)) {
    discard(out, &edge->element);
    return false;
  }
  // The members are only borrowed, so the edge takes its own references and can outlive the table.
  ZVAL_COPY_DEREF(&edge->in_v, in_v);
  edge->in_v_label = zend_string_copy(in_v_label);
  ZVAL_COPY_DEREF(&edge->out_v, out_v);
  edge->out_v_label = zend_string_copy(out_v_label);
  return true;
}

bool php_driver_create_graph_vertex(HashTable* members, zval* out) {
  object_init_ex(out, php_driver_graph_default_vertex_ce);
  auto* vertex = php_driver_fetch<php_driver_graph_default_element>(out);
  HashTable* properties = member_array(members, "properties");
  if (!type_is(members, "vertex") || !read_id_label(members, &vertex->element) ||
      properties == nullptr) {
    // No property object refers to the vertex yet, so a plain release frees it.
    zval_ptr_dtor(out);
    ZVAL_UNDEF(out);
    return false;
  }
  zend_string* key = nullptr;
  zend_ulong index = 0;
  zval* entry = nullptr;
  ZEND_HASH_FOREACH_KEY_VAL(properties, index, key, entry) {
    zval property;
    object_init_ex(&property, php_driver_graph_default_vertex_property_ce);
    auto* record = php_driver_fetch<php_driver_graph_default_vertex_property>(&property);
    // The element part carries the vertex's id, label and properties, held by the vertex.
    if (!read_element(members, &record->element, out)) {
      // The unfinished property is not in the vertex's array, so discard would not reach it;
      // releasing it first also drops the references its inner objects hold on the vertex.
      zval_ptr_dtor(&property);
      discard(out, &vertex->element);
      return false;
    }
    zend_string* name = entry_name(key, index);
    record->property.name = zend_string_copy(name);
    ZVAL_COPY_DEREF(&record->property.value, entry);
    ZVAL_COPY(&record->property.parent, out);
    add_property(&vertex->element, name, &property);
    zend_string_release(name);
  }
  ZEND_HASH_FOREACH_END();
  return true;
}

// Unwraps the labels into plain arrays of strings, one list per entry, while the objects stay
// wrapped in their Results. Labels may be empty, but any entry that is not a list of texts fails
// the whole path.
bool php_driver_create_graph_path(HashTable* members, zval* out) {
  object_init_ex(out, php_driver_graph_default_path_ce);
  auto* path = php_driver_fetch<php_driver_graph_default_path>(out);
  HashTable* labels = member_array(members, "labels");
  bool ok = labels != nullptr && member_array(members, "objects") != nullptr;
  if (ok) {
    zval* entry = nullptr;
    ZEND_HASH_FOREACH_VAL(labels, entry) {
      ZVAL_DEREF(entry);
      php_driver_graph_result* list = nullptr;
      if (Z_TYPE_P(entry) == IS_OBJECT && Z_OBJCE_P(entry) == php_driver_graph_result_ce) {
        list = php_driver_fetch<php_driver_graph_result>(entry);
      }
      if (list == nullptr || Z_TYPE(list->value) != IS_ARRAY) {
        ok = false;
        break;
      }
      zval texts;
      array_init(&texts);
      zval* item = nullptr;
      ZEND_HASH_FOREACH_VAL(Z_ARRVAL(list->value), item) {
        ZVAL_DEREF(item);
        php_driver_graph_result* text = nullptr;
        if (Z_TYPE_P(item) == IS_OBJECT && Z_OBJCE_P(item) == php_driver_graph_result_ce) {
          text = php_driver_fetch<php_driver_graph_result>(item);
        }
        if (text == nullptr || Z_TYPE(text->value) != IS_STRING) {
          ok = false;
          break;
        }
        add_next_index_str(&texts, zend_string_copy(Z_STR(text->value)));
      }
      ZEND_HASH_FOREACH_END();
      // Added even when an item was refused: the path then owns the partial list, and releasing
      // out frees it as well.
      add_next_index_zval(&path->labels, &texts);
      // The break above left only the inner loop, so the failure is passed on here.
      if (!ok) break;
    }
    ZEND_HASH_FOREACH_END();
  }
  if (!ok) {
    zval_ptr_dtor(out);
    ZVAL_UNDEF(out);
    return false;
  }
  // Cannot be null, because ok required this member to be an array. The path shares that array by
  // reference count instead of copying it.
  php_driver_graph_result* result = member(members, "objects");
  ZVAL_COPY(&path->objects, &result->value);
  return true;
}

// Finds the first list that contains the text and returns its position from 0, or -1. With the
// lists (a), (b, c) and (c), "c" gives 1. The comparison is by length and bytes, so "b" does not
// match "bc".
zend_long php_driver_graph_path_find_label(zval* labels, const char* text, size_t length) {
  if (Z_TYPE_P(labels) != IS_ARRAY) return -1;
  zend_long position = 0;
  zval* list = nullptr;
  ZEND_HASH_FOREACH_VAL(Z_ARRVAL_P(labels), list) {
    if (Z_TYPE_P(list) == IS_ARRAY) {
      zval* item = nullptr;
      ZEND_HASH_FOREACH_VAL(Z_ARRVAL_P(list), item) {
        if (Z_TYPE_P(item) == IS_STRING && zend_string_equals_cstr(Z_STR_P(item), text, length)) {
          return position;
        }
      }
      ZEND_HASH_FOREACH_END();
    }
    // Counts entries that are not arrays too, so positions stay in step with the outer array.
    ++position;
  }
  ZEND_HASH_FOREACH_END();
  return -1;
}

// The caller owns the returned string. Geometry objects are recognised by their exact class and
// written as WKT.
zend_string* php_driver_graph_result_to_string(php_driver_graph_result* result) {
  if (Z_TYPE(result->value) == IS_STRING) return zend_string_copy(Z_STR(result->value));
  if (Z_TYPE(result->value) == IS_OBJECT) {
    zend_class_entry* ce = Z_OBJCE(result->value);
    if (ce == php_driver_point_ce) {
      return php_driver_point_to_wkt(php_driver_fetch<php_driver_point>(&result->value));
    }
    if (ce == php_driver_line_string_ce) {
      return php_driver_line_string_to_wkt(
          php_driver_fetch<php_driver_line_string>(&result->value));
    }
    if (ce == php_driver_polygon_ce) {
      return php_driver_polygon_to_wkt(php_driver_fetch<php_driver_polygon>(&result->value));
    }
  }
  if (Z_ISUNDEF(result->value)) return ZSTR_EMPTY_ALLOC();
  // Everything else follows PHP's own string conversion: the integer 5 gives "5", true gives "1",
  // null an empty string. An array gives "Array" with a warning, and an object that has no string
  // form leaves an exception pending.
  return zval_get_string(&result->value);
}
