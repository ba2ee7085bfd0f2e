/*
 * Walks the items of collection, map, tuple and user type values and exposes the walk through the
 * C interface. Each iterator keeps a pointer to its source value and a position in that value's
 * bytes, so the value must outlive it. next() decodes one step through decode_item and advances
 * its counter only on success; the getters then read the item decoded last. The C functions check
 * an iterator's type tag before casting it to its class.
 */
#include "values/iterator.hpp"

#include "core/c_boundary.hpp"

#include <new>

namespace cass {

namespace {

// Where a value's items start and end; both null for a null value.
const char* content_end(const Value* value) {
  // For a null value the end equals the start, so no size is added to a null pointer.
  return value->is_null() ? value->data() : value->data() + value->size();
}

// The item at *pos as a nested value of type, with size fields of field_size bytes.
bool decode_item(int protocol_version, const DataType* type, const char** pos, const char* end,
                 size_t field_size, Value* output) {
  // field_size is passed separately from the version because tuple and user type elements use
  // 4-byte sizes at every version. The nested value gets its version from nested_protocol_version,
  // since its own layout need not follow the outer one.
  const char* item;
  int32_t item_size;
  // Returning here leaves *output as it was, so a failed step keeps the item decoded before it.
  if (!read_item(pos, end, field_size, &item, &item_size)) return false;
  *output = Value(nested_protocol_version(protocol_version), type, item, item_size);
  return true;
}

} // namespace

// A map is walked as alternating keys and values, so its pair count is doubled: 3 pairs give 6
// steps. An index_ of -1 means that nothing has been decoded yet.
CollectionIterator::CollectionIterator(const Value* collection)
    : ValueIterator(CASS_ITERATOR_TYPE_COLLECTION), collection_(collection),
      position_(collection->data()), end_(content_end(collection)), index_(-1),
      count_(collection->is_map() ? collection->count() * 2 : collection->count()) {}

bool CollectionIterator::next() {
  // The announced count bounds the walk, so bytes after the last counted item are not read.
  if (index_ + 1 >= count_) return false;
  if (!decode_value()) return false;
  ++index_;
  return true;
}

bool CollectionIterator::decode_value() {
  const DataType* type = collection_->data_type();
  // index_ still names the previous item here, so index_ + 1 is the one being decoded. In a map,
  // 0, 2 and 4 are keys (sub_type(0)) and 1, 3 and 5 are values (sub_type(1)); lists and sets use
  // sub_type(0) throughout.
  const DataType* item_type =
      collection_->is_map() && (index_ + 1) % 2 == 1 ? type->sub_type(1) : type->sub_type(0);
  return decode_item(collection_->protocol_version(), item_type, &position_, end_,
                     collection_field_size(collection_->protocol_version()), &value_);
}

// Counts pairs, not items: one next() consumes a key and its value together.
MapIterator::MapIterator(const Value* map)
    : Iterator(CASS_ITERATOR_TYPE_MAP), map_(map), position_(map->data()), end_(content_end(map)),
      index_(-1), count_(map->count()) {}

bool MapIterator::next() {
  if (index_ + 1 >= count_) return false;
  if (!decode_pair()) return false;
  ++index_;
  return true;
}

// Both or neither: a pair whose value is cut short leaves the key and the position as they were.
bool MapIterator::decode_pair() {
  const DataType* type = map_->data_type();
  int version = map_->protocol_version();
  size_t field = collection_field_size(version);
  // Both reads advance this local copy; position_ takes it over only after the value has been
  // decoded too.
  const char* pos = position_;
  Value key;
  Value value;
  if (!decode_item(version, type->sub_type(0), &pos, end_, field, &key)) return false;
  if (!decode_item(version, type->sub_type(1), &pos, end_, field, &value)) return false;
  key_ = key;
  value_ = value;
  position_ = pos;
  return true;
}

// The number of steps comes from the type, not from the bytes. Without a data type it is 0, which
// also keeps decode_value from following a null type pointer.
TupleIterator::TupleIterator(const Value* tuple)
    : ValueIterator(CASS_ITERATOR_TYPE_TUPLE), tuple_(tuple), position_(tuple->data()),
      end_(content_end(tuple)), next_type_(0),
      type_count_(tuple->data_type() ? tuple->data_type()->sub_type_count() : 0) {}

bool TupleIterator::next() {
  if (next_type_ >= type_count_) return false;
  // A value may hold fewer elements than its type lists; a failed decode then ends the walk early
  // and next_type_ stays where it is.
  if (!decode_value()) return false;
  ++next_type_;
  return true;
}

bool TupleIterator::decode_value() {
  return decode_item(tuple_->protocol_version(), tuple_->data_type()->sub_type(next_type_),
                     &position_, end_, 4, &value_);
}

namespace {

// The cast gives null both for a missing data type and for one that is not a UserType. The result
// points into the type itself, so the type must stay alive and its fields unchanged during the
// walk.
const UserType::FieldTable* fields_of(const Value* value) {
  const UserType* user_type = dynamic_cast<const UserType*>(value->data_type());
  return user_type != nullptr ? &user_type->fields() : nullptr;
}

} // namespace

UserTypeFieldIterator::UserTypeFieldIterator(const Value* user_type)
    : Iterator(CASS_ITERATOR_TYPE_USER_TYPE_FIELD), user_type_value_(user_type),
      fields_(fields_of(user_type)), position_(user_type->data()), end_(content_end(user_type)),
      next_field_(0), current_(nullptr) {}

bool UserTypeFieldIterator::next() {
  // The null test must come first: a value without a field table is walked as one with no fields.
  if (fields_ == nullptr || next_field_ >= fields_->size()) return false;
  if (!decode_field()) return false;
  // Set only after the decode succeeds, so the name and value_ describe the same field. After a
  // failed or final next(), both still describe the last field read.
  current_ = &(*fields_)[next_field_];
  ++next_field_;
  return true;
}

bool UserTypeFieldIterator::decode_field() {
  const UserType::Field& field = (*fields_)[next_field_];
  return decode_item(user_type_value_->protocol_version(), field.type.get(), &position_, end_, 4,
                     &value_);
}

bool UserTypeFieldIterator::field_name(StringRef* name) const {
  // No field is current until the first successful next().
  if (current_ == nullptr) return false;
  *name = StringRef(current_->name);
  return true;
}

} // namespace cass

// ---------------------------------------------------------------------------------------------
// C interface
// ---------------------------------------------------------------------------------------------

namespace {

using cass::CollectionIterator;
using cass::Iterator;
using cass::MapIterator;
using cass::TupleIterator;
using cass::UserTypeFieldIterator;
using cass::Value;
using cass::ValueIterator;

inline Iterator* to_impl(CassIterator* iterator) {
  return reinterpret_cast<Iterator*>(iterator);
}
inline const Iterator* to_impl(const CassIterator* iterator) {
  return reinterpret_cast<const Iterator*>(iterator);
}
inline const Value* to_impl(const CassValue* value) {
  return reinterpret_cast<const Value*>(value);
}
inline const CassValue* to_handle(const Value* value) {
  return reinterpret_cast<const CassValue*>(value);
}
// Takes the base pointer, so a derived iterator is converted to Iterator* before its type is
// erased. to_impl casts back to that same base, and the two must keep matching.
inline CassIterator* to_handle(Iterator* iterator) {
  return reinterpret_cast<CassIterator*>(iterator);
}

// Guards the downcasts in the getters: the tag each constructor passes to its base must name its
// own class.
bool has_type(const CassIterator* iterator, CassIteratorType type) {
  return iterator != nullptr && to_impl(iterator)->type() == type;
}

} // namespace

extern "C" {

// Null is accepted, as deleting a null pointer does nothing.
CASS_EXPORT void cass_iterator_free(CassIterator* iterator) {
  QOR_C_BEGIN
  delete to_impl(iterator);
  QOR_C_END()
}

// A null iterator also reports the result type, so this answer alone does not prove that there is
// an iterator.
CASS_EXPORT CassIteratorType cass_iterator_type(CassIterator* iterator) {
  QOR_C_BEGIN
  if (iterator == nullptr) return CASS_ITERATOR_TYPE_RESULT;
  return to_impl(iterator)->type();
  QOR_C_END(CASS_ITERATOR_TYPE_RESULT)
}

// False stands for the end of the items, an item that could not be decoded and a null iterator
// alike.
CASS_EXPORT cass_bool_t cass_iterator_next(CassIterator* iterator) {
  QOR_C_BEGIN
  if (iterator == nullptr) return cass_false;
  return to_impl(iterator)->next() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

// The null pointer test must precede the calls on the value. The caller owns the iterator and
// releases it with cass_iterator_free.
CASS_EXPORT CassIterator* cass_iterator_from_collection(const CassValue* value) {
  QOR_C_BEGIN
  if (value == nullptr || to_impl(value)->is_null() || !to_impl(value)->is_collection()) {
    return nullptr;
  }
  // If the allocation fails, the non-throwing new gives null and the caller receives a null
  // handle.
  return to_handle(new (std::nothrow) CollectionIterator(to_impl(value)));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator* cass_iterator_from_map(const CassValue* value) {
  QOR_C_BEGIN
  if (value == nullptr || to_impl(value)->is_null() || !to_impl(value)->is_map()) return nullptr;
  return to_handle(new (std::nothrow) MapIterator(to_impl(value)));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator* cass_iterator_from_tuple(const CassValue* value) {
  QOR_C_BEGIN
  if (value == nullptr || to_impl(value)->is_null() || !to_impl(value)->is_tuple()) {
    return nullptr;
  }
  return to_handle(new (std::nothrow) TupleIterator(to_impl(value)));
  QOR_C_END(nullptr)
}

// A value that passes these tests but whose data type is not a UserType object still gets an
// iterator, whose first next() returns false.
CASS_EXPORT CassIterator* cass_iterator_fields_from_user_type(const CassValue* value) {
  QOR_C_BEGIN
  if (value == nullptr || to_impl(value)->is_null() || !to_impl(value)->is_user_type()) {
    return nullptr;
  }
  return to_handle(new (std::nothrow) UserTypeFieldIterator(to_impl(value)));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue* cass_iterator_get_value(const CassIterator* iterator) {
  QOR_C_BEGIN
  if (!has_type(iterator, CASS_ITERATOR_TYPE_COLLECTION) &&
      !has_type(iterator, CASS_ITERATOR_TYPE_TUPLE)) {
    return nullptr;
  }
  // The cast holds because CollectionIterator and TupleIterator both derive from ValueIterator.
  // MapIterator does not, so its items are read through the key and value getters below.
  return to_handle(static_cast<const ValueIterator*>(to_impl(iterator))->value());
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue* cass_iterator_get_map_key(const CassIterator* iterator) {
  QOR_C_BEGIN
  if (!has_type(iterator, CASS_ITERATOR_TYPE_MAP)) return nullptr;
  return to_handle(static_cast<const MapIterator*>(to_impl(iterator))->key());
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue* cass_iterator_get_map_value(const CassIterator* iterator) {
  QOR_C_BEGIN
  if (!has_type(iterator, CASS_ITERATOR_TYPE_MAP)) return nullptr;
  return to_handle(static_cast<const MapIterator*>(to_impl(iterator))->value());
  QOR_C_END(nullptr)
}

// Fails before the first successful cass_iterator_next. Either output may be null when the caller
// does not need it, and neither is written on failure.
CASS_EXPORT CassError cass_iterator_get_user_type_field_name(const CassIterator* iterator,
                                                             const char** name,
                                                             size_t* name_length) {
  QOR_C_BEGIN
  if (!has_type(iterator, CASS_ITERATOR_TYPE_USER_TYPE_FIELD)) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  cass::StringRef field;
  if (!static_cast<const UserTypeFieldIterator*>(to_impl(iterator))->field_name(&field)) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  if (name != nullptr) *name = field.data();
  if (name_length != nullptr) *name_length = field.size();
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT const CassValue* cass_iterator_get_user_type_field_value(const CassIterator* iterator) {
  QOR_C_BEGIN
  if (!has_type(iterator, CASS_ITERATOR_TYPE_USER_TYPE_FIELD)) return nullptr;
  return to_handle(static_cast<const UserTypeFieldIterator*>(to_impl(iterator))->field_value());
  QOR_C_END(nullptr)
}

} // extern "C"
