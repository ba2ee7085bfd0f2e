// CQL data types: the type of a column, a bound parameter, a collection element, a tuple item or
// a user-type field. A type is built on one thread and never changed once it has been shared;
// from then on any thread may read it without a lock.
#ifndef QOR_DATA_TYPE_HPP
#define QOR_DATA_TYPE_HPP

#include "cass.h"
#include "core/hash_table.hpp"
#include "core/ref_counted.hpp"
#include "core/string_ref.hpp"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace cass {

class DataType : public RefCounted<DataType> {
public:
  typedef SharedRefPtr<const DataType> ConstPtr;
  typedef SharedRefPtr<DataType> Ptr;
  typedef std::vector<ConstPtr> Vec;

  // The null data type: what lookups answer when they find nothing. It is a null pointer, so
  // callers test for it and never dereference it. Constant-initialised, hence valid during the
  // static initialisation of any other file.
  static const ConstPtr NIL;

  explicit DataType(CassValueType value_type, bool is_frozen = false)
      : value_type_(value_type), is_frozen_(is_frozen) {}
  virtual ~DataType() {}

  CassValueType value_type() const { return value_type_; }
  bool is_frozen() const { return is_frozen_; }

  bool is_collection() const {
    return value_type_ == CASS_VALUE_TYPE_LIST || value_type_ == CASS_VALUE_TYPE_MAP ||
           value_type_ == CASS_VALUE_TYPE_SET;
  }
  bool is_map() const { return value_type_ == CASS_VALUE_TYPE_MAP; }
  bool is_tuple() const { return value_type_ == CASS_VALUE_TYPE_TUPLE; }
  bool is_user_type() const { return value_type_ == CASS_VALUE_TYPE_UDT; }
  bool is_custom() const { return value_type_ == CASS_VALUE_TYPE_CUSTOM; }

  // The bind-time type check. "text" and "varchar" are one type; frozen flags never matter.
  // A null other is never equal.
  bool equals(const ConstPtr& other) const { return other && equals(*other); }
  virtual bool equals(const DataType& other) const;
  // A new, unshared type. Sub-types and field types are shared with this one, not copied.
  virtual Ptr copy() const;
  // CQL text: int, list<int>, frozen<map<text, frozen<list<int>>>>, the user type's name.
  virtual std::string to_string() const;

  // Sub-types (collections, tuples) or field types (user types) in order; empty for any other
  // type, including a plain type made with a composite code.
  virtual size_t sub_type_count() const { return 0; }
  // Null when out of range.
  virtual const DataType* sub_type(size_t /*index*/) const { return nullptr; }

  // True when other is this type or is found among its sub-types or field types at any depth.
  bool contains(const DataType* other) const;

  // The CQL name of a value type code; empty for custom, user type, unknown and unlisted codes.
  static const char* value_type_name(CassValueType value_type);

protected:
  CassValueType value_type_;
  bool is_frozen_;
};

// Collections and tuples: an ordered list of shared sub-types.
class CompositeType : public DataType {
public:
  CompositeType(CassValueType value_type, const Vec& types, bool is_frozen)
      : DataType(value_type, is_frozen), types_(types) {}

  const Vec& types() const { return types_; }
  Vec& types() { return types_; }

  using DataType::equals;
  bool equals(const DataType& other) const override;
  std::string to_string() const override;
  size_t sub_type_count() const override { return types_.size(); }
  const DataType* sub_type(size_t index) const override {
    return index < types_.size() ? types_[index].get() : nullptr;
  }

protected:
  Vec types_;
};

// list and set: one sub-type, the element; map: two, key then value.
class CollectionType : public CompositeType {
public:
  CollectionType(CassValueType value_type, const Vec& types, bool is_frozen)
      : CompositeType(value_type, types, is_frozen) {}

  static Ptr list(const ConstPtr& element, bool is_frozen);
  static Ptr set(const ConstPtr& element, bool is_frozen);
  static Ptr map(const ConstPtr& key, const ConstPtr& value, bool is_frozen);

  Ptr copy() const override;
};

class TupleType : public CompositeType {
public:
  TupleType(const Vec& types, bool is_frozen)
      : CompositeType(CASS_VALUE_TYPE_TUPLE, types, is_frozen) {}

  Ptr copy() const override;
};

class UserType : public DataType {
public:
  struct Field : public HashTableEntry<Field> {
    Field() {}
    Field(const std::string& name, const ConstPtr& type) : name(name), type(type) {}
    std::string name;
    ConstPtr type;
  };
  typedef std::vector<Field> FieldVec;
  typedef CaseInsensitiveHashTable<Field> FieldTable;

  UserType(const std::string& keyspace, const std::string& type_name, bool is_frozen)
      : DataType(CASS_VALUE_TYPE_UDT, is_frozen), keyspace_(keyspace), type_name_(type_name),
        fields_(new FieldList(FieldVec())) {}
  UserType(const std::string& keyspace, const std::string& type_name, const FieldVec& fields,
           bool is_frozen)
      : DataType(CASS_VALUE_TYPE_UDT, is_frozen), keyspace_(keyspace), type_name_(type_name),
        fields_(new FieldList(fields)) {}

  const std::string& keyspace() const { return keyspace_; }
  const std::string& type_name() const { return type_name_; }
  void set_keyspace(StringRef keyspace) { keyspace_ = keyspace.to_string(); }
  void set_type_name(StringRef type_name) { type_name_ = type_name.to_string(); }

  // The current field list. A list once returned never changes and stays valid as long as the
  // type lives, even after replace_fields.
  const FieldTable& fields() const { return fields_->current(); }
  // Same-name fields are allowed; lookups by that name find them all, in order. Only while the
  // type is being built, before it is shared.
  void add_field(const std::string& name, const ConstPtr& type) {
    fields_->building().add(Field(name, type));
  }
  // Indices of the fields named name (case-insensitive; exact inside double quotes).
  size_t get_indices(StringRef name, IndexVec* out) const { return fields().get_indices(name, out); }

  // The schema store keeps one user type per name, which columns, fields and arguments of every
  // snapshot refer to, and refreshes its fields when the server reports a change. The new list
  // replaces the old one as a whole: readers on other threads see either list complete, never a
  // mix. One writer at a time (the session loop thread).
  void replace_fields(const FieldVec& fields) { fields_->replace(fields); }
  // The same schema type with another frozen flag. It shares this type's field list, so a later
  // replace_fields on either is seen by both.
  Ptr with_frozen(bool is_frozen) const;
  bool shares_fields_with(const UserType& other) const { return fields_ == other.fields_; }

  using DataType::equals;
  bool equals(const DataType& other) const override;
  Ptr copy() const override;
  std::string to_string() const override;
  size_t sub_type_count() const override { return fields().size(); }
  const DataType* sub_type(size_t index) const override {
    const FieldTable& current = fields();
    return index < current.size() ? current[index].type.get() : nullptr;
  }

private:
  // Every list a type ever had, the current one last. Readers load the current pointer only;
  // older lists are kept until the last variant of the type is released, because a reader may
  // still be walking one.
  class FieldList : public RefCounted<FieldList> {
  public:
    explicit FieldList(const FieldVec& fields) {
      versions_.push_back(std::make_unique<FieldTable>(fields));
      current_.store(versions_.back().get(), std::memory_order_release);
    }
    FieldList(const FieldList&) = delete;
    FieldList& operator=(const FieldList&) = delete;

    const FieldTable& current() const { return *current_.load(std::memory_order_acquire); }
    FieldTable& building() { return *versions_.back(); }
    void replace(const FieldVec& fields) {
      versions_.push_back(std::make_unique<FieldTable>(fields));
      current_.store(versions_.back().get(), std::memory_order_release);
    }

  private:
    std::vector<std::unique_ptr<FieldTable>> versions_;
    std::atomic<FieldTable*> current_;
  };

  UserType(const UserType& other, bool is_frozen)
      : DataType(CASS_VALUE_TYPE_UDT, is_frozen), keyspace_(other.keyspace_),
        type_name_(other.type_name_), fields_(other.fields_) {}

  std::string keyspace_;
  std::string type_name_;
  SharedRefPtr<FieldList> fields_;
};

// A server type the driver does not know natively, named by its fully qualified class name.
class CustomType : public DataType {
public:
  explicit CustomType(const std::string& class_name = std::string())
      : DataType(CASS_VALUE_TYPE_CUSTOM), class_name_(class_name) {}

  const std::string& class_name() const { return class_name_; }
  void set_class_name(StringRef class_name) { class_name_ = class_name.to_string(); }

  using DataType::equals;
  bool equals(const DataType& other) const override;
  Ptr copy() const override;
  std::string to_string() const override { return class_name_; }

private:
  std::string class_name_;
};

} // namespace cass

#endif
