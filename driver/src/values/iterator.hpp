// Iterators of the C interface (CassIterator): the common base, and the walkers over the items of
// collection, map, tuple and user-type values. Result and row iterators, and the schema
// iterators, derive from the same base in their own files.
//
// An iterator holds plain pointers to what it walks: the value (and the response holding its
// bytes) must outlive it. It keeps its position and current item in itself and takes no locks.
// Before its first successful next it has no current item; the current outputs are null values.
// Once next has answered false it keeps answering false and changes nothing.
#ifndef QOR_ITERATOR_HPP
#define QOR_ITERATOR_HPP

#include "cass.h"
#include "core/string_ref.hpp"
#include "values/data_type.hpp"
#include "values/value.hpp"

#include <cstddef>
#include <cstdint>

namespace cass {

class Iterator {
public:
  explicit Iterator(CassIteratorType type) : type_(type) {}
  virtual ~Iterator() {}

  CassIteratorType type() const { return type_; }
  // True when a current item exists, false at the end.
  virtual bool next() = 0;

  Iterator(const Iterator&) = delete;
  Iterator& operator=(const Iterator&) = delete;

private:
  CassIteratorType type_;
};

// An iterator whose current item is one value: collections (type 2) and tuples (type 4).
class ValueIterator : public Iterator {
public:
  explicit ValueIterator(CassIteratorType type) : Iterator(type) {}
  const Value* value() const { return &value_; }

protected:
  Value value_;
};

// The items of a list or set, or the keys and values of a map in turn (key, value, key, ...).
// Yields the item count read from the content (doubled for a map), and stops early at the first
// item whose size field or content runs past the end of the value.
class CollectionIterator : public ValueIterator {
public:
  explicit CollectionIterator(const Value* collection);
  bool next() override;

private:
  bool decode_value();

  const Value* collection_;
  const char* position_;
  const char* end_;
  int32_t index_;
  int32_t count_;
};

// The key and value pairs of a map.
class MapIterator : public Iterator {
public:
  explicit MapIterator(const Value* map);
  bool next() override;

  const Value* key() const { return &key_; }
  const Value* value() const { return &value_; }

private:
  bool decode_pair();

  const Value* map_;
  const char* position_;
  const char* end_;
  Value key_;
  Value value_;
  int32_t index_;
  int32_t count_;
};

// One item per component type of the tuple's type, in order; stops early when the content ends.
class TupleIterator : public ValueIterator {
public:
  explicit TupleIterator(const Value* tuple);
  bool next() override;

private:
  bool decode_value();

  const Value* tuple_;
  const char* position_;
  const char* end_;
  size_t next_type_;
  size_t type_count_;
};

// One (name, value) per field of the user type, in order; stops early when the content ends.
class UserTypeFieldIterator : public Iterator {
public:
  explicit UserTypeFieldIterator(const Value* user_type);
  bool next() override;

  // False while there is no current field.
  bool field_name(StringRef* name) const;
  const Value* field_value() const { return &value_; }

private:
  bool decode_field();

  const Value* user_type_value_;
  // The field list as it was when the iterator was made (null for a plain type with the
  // user-type code, which has no fields). The schema may give the type a new list meanwhile; this
  // one stays valid while the type lives.
  const UserType::FieldTable* fields_;
  const char* position_;
  const char* end_;
  size_t next_field_;
  const UserType::Field* current_;
  Value value_;
};

} // namespace cass

#endif
