/*
 * Builds, compares and prints the PHP objects that describe CQL value types. The create handler
 * picks the type code from the object's class and gives most classes a driver data type; the
 * makers then add sub-Types to both the record and that data type, so the two stay in step. Driver
 * data types become objects by recursion: scalars come from the request's cache, composites from
 * the makers, and an IS_UNDEF result carries a failure up through the levels. Comparison and text
 * walk the finished records in the same recursive way. The class entries and the handler table
 * must be set up before the first object is created.
 */
#include "util/types.hpp"

#include "Qor/Exception.hpp"

#include <Zend/zend_exceptions.h>

#include <cstring>

// The class entries stay null until the classes are registered. The code below tells the kinds of
// Type apart by comparing an object's class with these pointers, so each must be set before
// objects of its class are made.
zend_class_entry* php_driver_type_ce = nullptr;
zend_class_entry* php_driver_type_scalar_ce = nullptr;
zend_class_entry* php_driver_type_collection_ce = nullptr;
zend_class_entry* php_driver_type_set_ce = nullptr;
zend_class_entry* php_driver_type_map_ce = nullptr;
zend_class_entry* php_driver_type_tuple_ce = nullptr;
zend_class_entry* php_driver_type_user_type_ce = nullptr;
zend_class_entry* php_driver_type_custom_ce = nullptr;

namespace {

// One table serves every Type class. It is filled once by php_driver_type_init_handlers, and each
// object created afterwards points to it.
zend_object_handlers type_handlers;

struct scalar_entry {
  int type;
  const char* name;
  // Position in the request's type_cache array. Entry 0 holds the array's size, which is no valid
  // position, but php_driver_is_scalar_type rejects code 0 before the table is read.
  php_driver_type_cache_slot slot;
};

// Indexed by code: entry i describes code i (0, custom, has no scalar entry).
const scalar_entry scalars[] = {
    {0, "invalid", PHP_DRIVER_TYPE_CACHE_SIZE},
    {CASS_VALUE_TYPE_ASCII, "ascii", PHP_DRIVER_TYPE_CACHE_ASCII},
    {CASS_VALUE_TYPE_BIGINT, "bigint", PHP_DRIVER_TYPE_CACHE_BIGINT},
    {CASS_VALUE_TYPE_BLOB, "blob", PHP_DRIVER_TYPE_CACHE_BLOB},
    {CASS_VALUE_TYPE_BOOLEAN, "boolean", PHP_DRIVER_TYPE_CACHE_BOOLEAN},
    {CASS_VALUE_TYPE_COUNTER, "counter", PHP_DRIVER_TYPE_CACHE_COUNTER},
    {CASS_VALUE_TYPE_DECIMAL, "decimal", PHP_DRIVER_TYPE_CACHE_DECIMAL},
    {CASS_VALUE_TYPE_DOUBLE, "double", PHP_DRIVER_TYPE_CACHE_DOUBLE},
    {CASS_VALUE_TYPE_FLOAT, "float", PHP_DRIVER_TYPE_CACHE_FLOAT},
    {CASS_VALUE_TYPE_INT, "int", PHP_DRIVER_TYPE_CACHE_INT},
    {CASS_VALUE_TYPE_TEXT, "text", PHP_DRIVER_TYPE_CACHE_TEXT},
    {CASS_VALUE_TYPE_TIMESTAMP, "timestamp", PHP_DRIVER_TYPE_CACHE_TIMESTAMP},
    {CASS_VALUE_TYPE_UUID, "uuid", PHP_DRIVER_TYPE_CACHE_UUID},
    {CASS_VALUE_TYPE_VARCHAR, "varchar", PHP_DRIVER_TYPE_CACHE_VARCHAR},
    {CASS_VALUE_TYPE_VARINT, "varint", PHP_DRIVER_TYPE_CACHE_VARINT},
    {CASS_VALUE_TYPE_TIMEUUID, "timeuuid", PHP_DRIVER_TYPE_CACHE_TIMEUUID},
    {CASS_VALUE_TYPE_INET, "inet", PHP_DRIVER_TYPE_CACHE_INET},
    {CASS_VALUE_TYPE_DATE, "date", PHP_DRIVER_TYPE_CACHE_DATE},
    {CASS_VALUE_TYPE_TIME, "time", PHP_DRIVER_TYPE_CACHE_TIME},
    {CASS_VALUE_TYPE_SMALL_INT, "smallint", PHP_DRIVER_TYPE_CACHE_SMALLINT},
    {CASS_VALUE_TYPE_TINY_INT, "tinyint", PHP_DRIVER_TYPE_CACHE_TINYINT},
};

void throw_invalid_type() {
  zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0, "%s", "Invalid type");
}

// The record of a zval that holds a Type object, or null (a sub-Type that was never set).
php_driver_type* type_of(zval* value) {
  return Z_TYPE_P(value) == IS_OBJECT ? php_driver_type_from_zval(value) : nullptr;
}

// The data type of a sub-Type, or null.
const CassDataType* data_type_of(zval* value) {
  php_driver_type* type = type_of(value);
  return type != nullptr ? type->data_type : nullptr;
}

// An unset sub-Type sorts before a set one and two unset ones are equal: with only the right one
// set, the subtraction gives 0 - 1 = -1. Two set ones go back to php_driver_compare_types, which
// makes the comparison recursive.
int compare_sub_types(zval* a, zval* b) {
  php_driver_type* left = type_of(a);
  php_driver_type* right = type_of(b);
  if (left == nullptr || right == nullptr) {
    return (left != nullptr) - (right != nullptr);
  }
  return php_driver_compare_types(left, right);
}

// An unset sub-Type prints as "invalid" in its place, so a collection whose element was never set
// reads "list<invalid>".
void sub_type_to_text(zval* value, smart_str* text) {
  php_driver_type* type = type_of(value);
  if (type == nullptr) {
    smart_str_appends(text, "invalid");
    return;
  }
  php_driver_type_to_text(type, text);
}

} // namespace

// The result is a separate array: changing it in PHP leaves the Type's own member table as it was.
void php_driver_type_member_array(php_driver_type* type, zval* result) {
  HashTable* members = &type->types;
  array_init_size(result, zend_hash_num_elements(members));
  zend_string* name;
  zval* member;
  ZEND_HASH_FOREACH_STR_KEY_VAL(members, name, member) {
    // The new array releases its members when it is destroyed, so each needs a reference besides
    // the one the Type holds.
    Z_TRY_ADDREF_P(member);
    if (name != nullptr) {
      // The symtable call turns a numeric name into an integer key, while the Type's own table
      // keeps it as a string. Tuple members have no name and are appended in order.
      zend_symtable_update(Z_ARRVAL_P(result), name, member);
    } else {
      zend_hash_next_index_insert(Z_ARRVAL_P(result), member);
    }
  }
  ZEND_HASH_FOREACH_END();
}

namespace {

// The table takes over the reference in value and releases whatever stood under the name before,
// so filling the view again replaces entries instead of adding more.
void set_property(HashTable* properties, const char* name, zval* value) {
  zend_hash_str_update(properties, name, strlen(name), value);
}

// Adds a reference for the property table, because the record keeps its own. An unset sub-Type is
// shown as null, since an IS_UNDEF value inside a PHP array counts as a deleted slot.
void set_sub_type_property(HashTable* properties, const char* name, zval* sub_type) {
  zval copy;
  if (Z_TYPE_P(sub_type) == IS_OBJECT) {
    ZVAL_COPY(&copy, sub_type);
  } else {
    ZVAL_NULL(&copy);
  }
  set_property(properties, name, &copy);
}

// Writes the view into the object's standard property table on each call, with the entries chosen
// by class. A Type of the base class gets no extra entries.
HashTable* type_get_properties(zend_object* object) {
  HashTable* properties = zend_std_get_properties(object);
  php_driver_type* self = php_driver_type_from_object(object);
  zend_class_entry* ce = object->ce;
  zval value;
  if (ce == php_driver_type_scalar_ce) {
    // The property view names text by its alias varchar; name() and the CQL text say "text".
    int code = self->type == CASS_VALUE_TYPE_TEXT ? CASS_VALUE_TYPE_VARCHAR : self->type;
    ZVAL_STRING(&value, php_driver_scalar_type_name(code));
    set_property(properties, "name", &value);
  } else if (ce == php_driver_type_collection_ce || ce == php_driver_type_set_ce) {
    set_sub_type_property(properties, "valueType", &self->value_type);
  } else if (ce == php_driver_type_map_ce) {
    set_sub_type_property(properties, "keyType", &self->key_type);
    set_sub_type_property(properties, "valueType", &self->value_type);
  } else if (ce == php_driver_type_tuple_ce || ce == php_driver_type_user_type_ce) {
    php_driver_type_member_array(self, &value);
    set_property(properties, "types", &value);
  } else if (ce == php_driver_type_custom_ce) {
    // A Custom object that did not come from php_driver_custom_type_new has no class name and
    // shows an empty string.
    if (self->class_name != nullptr) {
      ZVAL_STR_COPY(&value, self->class_name);
    } else {
      ZVAL_EMPTY_STRING(&value);
    }
    set_property(properties, "name", &value);
  }
  return properties;
}

// Reports no zvals besides the standard property table. It calls the standard function rather than
// type_get_properties, so a collector run does not build the property view.
HashTable* type_get_gc(zend_object* object, zval** table, int* n) {
  *table = nullptr;
  *n = 0;
  return zend_std_get_properties(object);
}

int type_compare(zval* a, zval* b) {
  // Hands over to the engine's standard comparison when one operand is not an object; past this
  // line both can be read as objects.
  ZEND_COMPARE_OBJECTS_FALLBACK(a, b);
  if (Z_OBJCE_P(a) != Z_OBJCE_P(b)) {
    // PHP treats 1 as "uncomparable" here, so Types of different classes are never equal with ==,
    // whichever side they stand on.
    return 1;
  }
  return php_driver_compare_types(php_driver_type_from_zval(a), php_driver_type_from_zval(b));
}

// Drops everything the record owns. The record lies in front of the zend_object, in one allocation
// that the engine frees afterwards, so only the contents are released here.
void type_free_object(zend_object* object) {
  php_driver_type* self = php_driver_type_from_object(object);
  if (self->data_type != nullptr) {
    cass_data_type_free(self->data_type);
    self->data_type = nullptr;
  }
  // Harmless on an unset zval, which has no reference to drop, so no test of the Type's kind is
  // needed.
  zval_ptr_dtor(&self->key_type);
  ZVAL_UNDEF(&self->key_type);
  zval_ptr_dtor(&self->value_type);
  ZVAL_UNDEF(&self->value_type);
  // Runs the table's destructor on each member, which gives back the one reference held for it.
  // The table is initialised for every kind of Type, so this is valid for scalars too.
  zend_hash_destroy(&self->types);
  if (self->keyspace != nullptr) zend_string_release(self->keyspace);
  if (self->type_name != nullptr) zend_string_release(self->type_name);
  if (self->class_name != nullptr) zend_string_release(self->class_name);
  self->keyspace = self->type_name = self->class_name = nullptr;
  zend_object_std_dtor(object);
}

// A new object of one of the Type classes, its record as the class's create handler leaves it.
php_driver_type* new_type_object(zend_class_entry* ce, zval* result) {
  object_init_ex(result, ce);
  return php_driver_type_from_zval(result);
}

// Lists and sets differ only in the class passed in: the create handler has already derived the
// type code and an empty driver data type from it.
php_driver_type* new_collection_like(zend_class_entry* ce, zval* element_type, zval* result) {
  php_driver_type* self = new_type_object(ce, result);
  // The element's data type first: an element without one (never made by a maker) adds nothing.
  const CassDataType* element = data_type_of(element_type);
  if (element != nullptr) {
    cass_data_type_add_sub_type(self->data_type, element);
  }
  // Moves the caller's reference into the record without raising the count, which is why the
  // caller must not release the element later.
  ZVAL_COPY_VALUE(&self->value_type, element_type);
  return self;
}

// Converts one sub-type, calling back into php_driver_type_from_cass_type. For map<int, text>,
// index 0 gives the key and index 1 the value. An absent sub-type throws and leaves result
// IS_UNDEF, which callers test.
void from_cass_sub_type(const CassDataType* data_type, size_t index, zval* result) {
  const CassDataType* sub = cass_data_type_sub_data_type(data_type, index);
  if (sub == nullptr) {
    throw_invalid_type();
    ZVAL_UNDEF(result);
    return;
  }
  php_driver_type_from_cass_type(sub, result);
}

// Empty text becomes null, the record's mark for "no name". A user type with an empty name
// therefore prints its field list instead of an empty string.
zend_string* copy_text(const char* text, size_t length) {
  return length > 0 ? zend_string_init(text, length, 0) : nullptr;
}

} // namespace

// The four overrides follow the common set-up, so they are the entries that remain in the table.
void php_driver_type_init_handlers() {
  php_driver_init_handlers<php_driver_type>(&type_handlers);
  type_handlers.free_obj = type_free_object;
  type_handlers.get_properties = type_get_properties;
  type_handlers.get_gc = type_get_gc;
  type_handlers.compare = type_compare;
}

// Every field gets a valid start value here, because type_free_object may run on an object that no
// maker ever completed.
zend_object* php_driver_type_create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_type*>(zend_object_alloc(sizeof(php_driver_type), ce));
  self->data_type = nullptr;
  ZVAL_UNDEF(&self->key_type);
  ZVAL_UNDEF(&self->value_type);
  // ZVAL_PTR_DTOR makes the table the owner of its members: removing one or destroying the table
  // releases its reference.
  zend_hash_init(&self->types, 0, nullptr, ZVAL_PTR_DTOR, 0);
  self->keyspace = nullptr;
  self->type_name = nullptr;
  self->class_name = nullptr;
  if (ce == php_driver_type_collection_ce) {
    self->type = CASS_VALUE_TYPE_LIST;
  } else if (ce == php_driver_type_set_ce) {
    self->type = CASS_VALUE_TYPE_SET;
  } else if (ce == php_driver_type_map_ce) {
    self->type = CASS_VALUE_TYPE_MAP;
  } else if (ce == php_driver_type_tuple_ce) {
    self->type = CASS_VALUE_TYPE_TUPLE;
  } else if (ce == php_driver_type_user_type_ce) {
    // The makers give a user type its data type (copied by withName and withKeyspace).
    self->type = CASS_VALUE_TYPE_UDT;
  } else if (ce == php_driver_type_custom_ce) {
    self->type = CASS_VALUE_TYPE_CUSTOM;
  } else {
    // A scalar's class does not tell which scalar it is, so the code stays open until
    // php_driver_scalar_type_new sets it. The base class ends here too.
    self->type = PHP_DRIVER_TYPE_NONE;
  }
  // Scalars get their data type once the code is known, and user types from their maker. The other
  // kinds can have an empty one at once, ready for sub-types.
  if (self->type != PHP_DRIVER_TYPE_NONE && self->type != CASS_VALUE_TYPE_UDT) {
    self->data_type = cass_data_type_new(self->type);
  }
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &type_handlers;
  return &self->std;
}

const char* php_driver_scalar_type_name(int type) {
  return php_driver_is_scalar_type(type) ? scalars[type].name : "invalid";
}

// Completes what the create handler leaves open for scalars, the code first and then the driver
// data type made from it. The caller receives the object's only reference.
void php_driver_scalar_type_new(int type, zval* result) {
  if (!php_driver_is_scalar_type(type)) {
    throw_invalid_type();
    ZVAL_UNDEF(result);
    return;
  }
  php_driver_type* self = new_type_object(php_driver_type_scalar_ce, result);
  self->type = static_cast<CassValueType>(type);
  self->data_type = cass_data_type_new(self->type);
}

void php_driver_scalar_type_cached(int type, zval* result) {
  if (!php_driver_is_scalar_type(type)) {
    throw_invalid_type();
    ZVAL_UNDEF(result);
    return;
  }
  // A pointer into the request's cache, so the object made below is stored there directly.
  zval* slot = &PHP_DRIVER_G(type_cache)[scalars[type].slot];
  if (Z_TYPE_P(slot) == IS_UNDEF) {
    // The new object's first reference belongs to the cache. The copy below adds the caller's:
    // after the first request for int the count is 2, after a second 3 if the first is still held.
    php_driver_scalar_type_new(type, slot);
  }
  ZVAL_COPY(result, slot);
}

void php_driver_collection_type_new(zval* element_type, zval* result) {
  new_collection_like(php_driver_type_collection_ce, element_type, result);
}

// The cached scalar arrives with a reference of its own, which the new collection takes over, so
// nothing is left to release here.
void php_driver_collection_type_new_scalar(int type, zval* result) {
  zval element;
  php_driver_scalar_type_cached(type, &element);
  // A code that is not a scalar has already thrown; passing the unset element on would build a
  // list without an element type.
  if (Z_TYPE(element) == IS_UNDEF) {
    ZVAL_UNDEF(result);
    return;
  }
  php_driver_collection_type_new(&element, result);
}

void php_driver_set_type_new(zval* element_type, zval* result) {
  new_collection_like(php_driver_type_set_ce, element_type, result);
}

// The same hand-over as for collections: the reference from the cache ends up in the set's
// value_type.
void php_driver_set_type_new_scalar(int type, zval* result) {
  zval element;
  php_driver_scalar_type_cached(type, &element);
  if (Z_TYPE(element) == IS_UNDEF) {
    ZVAL_UNDEF(result);
    return;
  }
  php_driver_set_type_new(&element, result);
}

void php_driver_map_type_new(zval* key_type, zval* value_type, zval* result) {
  php_driver_type* self = new_type_object(php_driver_type_map_ce, result);
  const CassDataType* key = data_type_of(key_type);
  const CassDataType* value = data_type_of(value_type);
  // Both sub-types are added or neither, key first. The driver tells them apart by position alone,
  // so a lone value would stand at index 0 and be taken for the key.
  if (key != nullptr && value != nullptr) {
    cass_data_type_add_sub_type(self->data_type, key);
    cass_data_type_add_sub_type(self->data_type, value);
  }
  ZVAL_COPY_VALUE(&self->key_type, key_type);
  ZVAL_COPY_VALUE(&self->value_type, value_type);
}

void php_driver_tuple_type_new(zval* result) {
  new_type_object(php_driver_type_tuple_ce, result);
}

void php_driver_user_type_type_new(zval* result) {
  php_driver_type* self = new_type_object(php_driver_type_user_type_ce, result);
  // The create handler leaves a user type without a data type, and
  // php_driver_type_user_type_add_field needs one to add to.
  self->data_type = cass_data_type_new(CASS_VALUE_TYPE_UDT);
}

void php_driver_custom_type_new(const char* class_name, size_t class_name_length, zval* result) {
  php_driver_type* self = new_type_object(php_driver_type_custom_ce, result);
  // The length is passed explicitly, so the text need not end in a zero byte. An empty name is
  // stored as an empty string, not as null.
  self->class_name = zend_string_init(class_name, class_name_length, 0);
}

// The driver data type is extended first and the table only on success, so a refused member leaves
// both unchanged.
bool php_driver_type_tuple_add_type(php_driver_type* tuple, zval* member_type) {
  const CassDataType* member = data_type_of(member_type);
  if (member == nullptr || cass_data_type_add_sub_type(tuple->data_type, member) != CASS_OK) {
    return false;
  }
  // Appends at the next free index, so the members get 0, 1, 2 in the order they are added.
  zend_hash_next_index_insert(&tuple->types, member_type);
  return true;
}

bool php_driver_type_user_type_add_field(php_driver_type* user_type, const char* name,
                                         size_t name_length, zval* field_type) {
  const CassDataType* field = data_type_of(field_type);
  // The order of these tests matters: a duplicate name must be caught before the driver call, or
  // the data type would gain a field that the table lacks. Names are compared as plain strings, so
  // "1" stays a string key.
  if (field == nullptr || zend_hash_str_exists(&user_type->types, name, name_length) ||
      cass_data_type_add_sub_type_by_name_n(user_type->data_type, name, name_length, field) !=
          CASS_OK) {
    return false;
  }
  zend_hash_str_add_new(&user_type->types, name, name_length, field_type);
  return true;
}

void php_driver_type_from_cass_type(const CassDataType* data_type, zval* result) {
  // Set first, so that every early return below reports failure without further work.
  ZVAL_UNDEF(result);
  CassValueType code = cass_data_type_type(data_type);
  if (php_driver_is_scalar_type(code)) {
    // Scalars are shared: each int inside one converted type, and in other types of the request,
    // is the same cached object.
    php_driver_scalar_type_cached(code, result);
    return;
  }
  switch (code) {
  case CASS_VALUE_TYPE_LIST:
  case CASS_VALUE_TYPE_SET: {
    zval element;
    from_cass_sub_type(data_type, 0, &element);
    if (Z_TYPE(element) == IS_UNDEF) return;
    if (code == CASS_VALUE_TYPE_LIST) {
      php_driver_collection_type_new(&element, result);
    } else {
      php_driver_set_type_new(&element, result);
    }
    return;
  }
  case CASS_VALUE_TYPE_MAP: {
    zval key;
    zval value;
    from_cass_sub_type(data_type, 0, &key);
    if (Z_TYPE(key) == IS_UNDEF) return;
    from_cass_sub_type(data_type, 1, &value);
    if (Z_TYPE(value) == IS_UNDEF) {
      // No map has taken over the key yet, so its reference would leak without this release.
      zval_ptr_dtor(&key);
      return;
    }
    php_driver_map_type_new(&key, &value, result);
    return;
  }
  case CASS_VALUE_TYPE_TUPLE: {
    zval tuple;
    php_driver_tuple_type_new(&tuple);
    size_t count = cass_data_sub_type_count(data_type);
    for (size_t i = 0; i < count; ++i) {
      zval member;
      from_cass_sub_type(data_type, i, &member);
      if (Z_TYPE(member) == IS_UNDEF) {
        // Releasing the unfinished tuple also releases the members already stored in it.
        zval_ptr_dtor(&tuple);
        return;
      }
      if (!php_driver_type_tuple_add_type(php_driver_type_from_zval(&tuple), &member)) {
        // A refused member is still owned by this code, so its reference is dropped here.
        zval_ptr_dtor(&member);
      }
    }
    // Moves the finished tuple to the caller. Up to here result was IS_UNDEF, so no half-built
    // Type can be seen.
    ZVAL_COPY_VALUE(result, &tuple);
    return;
  }
  case CASS_VALUE_TYPE_UDT: {
    zval user_type;
    php_driver_user_type_type_new(&user_type);
    php_driver_type* self = php_driver_type_from_zval(&user_type);
    const char* text = nullptr;
    size_t length = 0;
    // If the driver reports no name, the field keeps the null set by the create handler; the
    // keyspace below works the same way.
    if (cass_data_type_type_name(data_type, &text, &length) == CASS_OK) {
      self->type_name = copy_text(text, length);
    }
    if (cass_data_type_keyspace(data_type, &text, &length) == CASS_OK) {
      self->keyspace = copy_text(text, length);
    }
    size_t count = cass_data_sub_type_count(data_type);
    for (size_t i = 0; i < count; ++i) {
      const char* name = nullptr;
      size_t name_length = 0;
      zval field;
      if (cass_data_type_sub_type_name(data_type, i, &name, &name_length) != CASS_OK) {
        continue;
      }
      from_cass_sub_type(data_type, i, &field);
      if (Z_TYPE(field) == IS_UNDEF) {
        // The fields added so far, the type name and the keyspace all go with the unfinished user
        // type.
        zval_ptr_dtor(&user_type);
        return;
      }
      if (!php_driver_type_user_type_add_field(self, name, name_length, &field)) {
        zval_ptr_dtor(&field);
      }
    }
    ZVAL_COPY_VALUE(result, &user_type);
    return;
  }
  case CASS_VALUE_TYPE_CUSTOM: {
    const char* name = nullptr;
    size_t length = 0;
    // A class name that cannot be read does not fail the conversion: the Custom Type is made with
    // an empty name.
    if (cass_data_type_class_name(data_type, &name, &length) != CASS_OK) {
      name = "";
      length = 0;
    }
    php_driver_custom_type_new(name, length, result);
    return;
  }
  default: throw_invalid_type(); return;
  }
}

// Looks only at the exact class, so an object of the base class is refused as well, and a Type
// counts as usable without a look at its sub-Types.
bool php_driver_check_type_object(zval* value, const char* name) {
  if (Z_TYPE_P(value) == IS_OBJECT) {
    zend_class_entry* ce = Z_OBJCE_P(value);
    if (ce == php_driver_type_scalar_ce || ce == php_driver_type_collection_ce ||
        ce == php_driver_type_map_ce || ce == php_driver_type_set_ce ||
        ce == php_driver_type_tuple_ce || ce == php_driver_type_user_type_ce) {
      return true;
    }
  }
  php_driver_throw_bad_argument(value, name, "a valid Qor\\Type");
  return false;
}

int php_driver_compare_types(php_driver_type* a, php_driver_type* b) {
  if (a->type != b->type) {
    // text and varchar are two codes for one CQL type and compare as equal, also deep inside
    // composites: list<text> equals list<varchar>.
    bool a_text = a->type == CASS_VALUE_TYPE_TEXT || a->type == CASS_VALUE_TYPE_VARCHAR;
    bool b_text = b->type == CASS_VALUE_TYPE_TEXT || b->type == CASS_VALUE_TYPE_VARCHAR;
    if (a_text && b_text) return 0;
    // Different kinds are ordered by their numeric code, so ascii (1) comes before tinyint (20).
    return static_cast<int>(a->type) < static_cast<int>(b->type) ? -1 : 1;
  }
  switch (a->type) {
  case CASS_VALUE_TYPE_LIST:
  case CASS_VALUE_TYPE_SET: return compare_sub_types(&a->value_type, &b->value_type);
  case CASS_VALUE_TYPE_MAP: {
    int result = compare_sub_types(&a->key_type, &b->key_type);
    // The value types count only when the keys tie: map<int, text> against map<int, blob> comes
    // down to text (10) against blob (3) and gives 1.
    return result != 0 ? result : compare_sub_types(&a->value_type, &b->value_type);
  }
  case CASS_VALUE_TYPE_TUPLE:
  case CASS_VALUE_TYPE_UDT: {
    uint32_t a_count = zend_hash_num_elements(&a->types);
    uint32_t b_count = zend_hash_num_elements(&b->types);
    // Fewer members sort first, whatever they are: tuple<tinyint> comes before tuple<ascii,
    // ascii>.
    if (a_count != b_count) return a_count < b_count ? -1 : 1;
    HashPosition a_pos;
    HashPosition b_pos;
    // Separate positions leave the tables' own internal pointers alone, and let both sides walk
    // the same table when a Type is compared with itself.
    zend_hash_internal_pointer_reset_ex(&a->types, &a_pos);
    zend_hash_internal_pointer_reset_ex(&b->types, &b_pos);
    zval* a_member;
    while ((a_member = zend_hash_get_current_data_ex(&a->types, &a_pos)) != nullptr) {
      zval* b_member = zend_hash_get_current_data_ex(&b->types, &b_pos);
      if (b_member == nullptr) return 1;
      if (a->type == CASS_VALUE_TYPE_UDT) {
        zend_string* a_name = nullptr;
        zend_string* b_name = nullptr;
        zend_ulong index;
        zend_hash_get_current_key_ex(&a->types, &a_name, &index, &a_pos);
        zend_hash_get_current_key_ex(&b->types, &b_name, &index, &b_pos);
        size_t a_length = a_name != nullptr ? ZSTR_LEN(a_name) : 0;
        size_t b_length = b_name != nullptr ? ZSTR_LEN(b_name) : 0;
        // Field names are ordered by length before content, so "zip" comes before "name". Equal
        // lengths also let memcmp below read the same number of bytes from both.
        if (a_length != b_length) return a_length < b_length ? -1 : 1;
        if (a_length > 0) {
          int names = memcmp(ZSTR_VAL(a_name), ZSTR_VAL(b_name), a_length);
          if (names != 0) return names < 0 ? -1 : 1;
        }
      }
      int result = compare_sub_types(a_member, b_member);
      if (result != 0) return result;
      // Both positions advance together, so members are compared by place: the same fields in
      // another order make a different user type.
      zend_hash_move_forward_ex(&a->types, &a_pos);
      zend_hash_move_forward_ex(&b->types, &b_pos);
    }
    return 0;
  }
  default: return 0;
  }
}

// Appends to what the buffer already holds and does not end the string, so nested Types can write
// into the same buffer in turn.
void php_driver_type_to_text(php_driver_type* type, smart_str* text) {
  if (php_driver_is_scalar_type(type->type)) {
    smart_str_appends(text, php_driver_scalar_type_name(type->type));
    return;
  }
  switch (type->type) {
  case CASS_VALUE_TYPE_LIST:
  case CASS_VALUE_TYPE_SET:
    smart_str_appends(text, type->type == CASS_VALUE_TYPE_LIST ? "list<" : "set<");
    sub_type_to_text(&type->value_type, text);
    smart_str_appendc(text, '>');
    return;
  case CASS_VALUE_TYPE_MAP:
    smart_str_appends(text, "map<");
    sub_type_to_text(&type->key_type, text);
    smart_str_appends(text, ", ");
    sub_type_to_text(&type->value_type, text);
    smart_str_appendc(text, '>');
    return;
  case CASS_VALUE_TYPE_TUPLE: {
    smart_str_appends(text, "tuple<");
    bool first = true;
    zval* member;
    ZEND_HASH_FOREACH_VAL(&type->types, member) {
      if (!first) smart_str_appends(text, ", ");
      first = false;
      sub_type_to_text(member, text);
    }
    ZEND_HASH_FOREACH_END();
    smart_str_appendc(text, '>');
    return;
  }
  case CASS_VALUE_TYPE_UDT: {
    // A named user type prints only its name, with the keyspace in front if it has one, as in
    // "shop.address". Its fields are listed only when there is no name, as in
    // "userType<street:text, number:int>".
    if (type->type_name != nullptr) {
      if (type->keyspace != nullptr) {
        smart_str_append(text, type->keyspace);
        smart_str_appendc(text, '.');
      }
      smart_str_append(text, type->type_name);
      return;
    }
    smart_str_appends(text, "userType<");
    bool first = true;
    zend_string* name;
    zend_ulong index;
    zval* member;
    ZEND_HASH_FOREACH_KEY_VAL(&type->types, index, name, member) {
      if (!first) smart_str_appends(text, ", ");
      first = false;
      if (name != nullptr) {
        smart_str_append(text, name);
      } else {
        smart_str_append_long(text, static_cast<zend_long>(index));
      }
      smart_str_appendc(text, ':');
      sub_type_to_text(member, text);
    }
    ZEND_HASH_FOREACH_END();
    smart_str_appendc(text, '>');
    return;
  }
  default: smart_str_appends(text, "invalid"); return;
  }
}
