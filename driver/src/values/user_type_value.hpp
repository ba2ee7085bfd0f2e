// A value of a user-defined type under construction on the application side (CassUserType):
// one bound element per field of its user type, set by field index or by field name, each
// checked against the field's type. Owned by the caller, not counted.
#ifndef QOR_USER_TYPE_VALUE_HPP
#define QOR_USER_TYPE_VALUE_HPP

#include "core/hash_table.hpp"
#include "core/string_ref.hpp"
#include "values/abstract_data.hpp"
#include "values/data_type.hpp"

namespace cass {

class UserTypeValue : public AbstractData {
public:
  // One unset element per field of data_type, a user type (value type 0x30). A plain type with
  // the user-type code has no fields.
  explicit UserTypeValue(const DataType::ConstPtr& data_type);

  const DataType::ConstPtr& data_type() const { return data_type_; }

  // The fields named name: a name in double quotes matches exactly, any other ignoring case.
  size_t get_indices(StringRef name, IndexVec* indices) override;
  const DataType::ConstPtr& get_type(size_t index) const override;

private:
  DataType::ConstPtr data_type_;
  // The field list as it was when the value was made: the element count never changes, even if
  // the schema gives the type a new list later (this one stays valid while the type lives).
  const UserType::FieldTable* fields_;
};

} // namespace cass

#endif
