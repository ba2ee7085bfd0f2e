/*
 * Compares custom types by class name and encodes variable-length values, refusing a length above
 * MAX_INT_LENGTH before anything is encoded, so a refused value leaves the output buffer
 * untouched.
 */
#include "values/value_kinds.hpp"

namespace cass {

bool matches(const DataType& expected, const Custom& value) {
  const CustomType* custom = dynamic_cast<const CustomType*>(&expected);
  StringRef class_name = custom != nullptr ? StringRef(custom->class_name()) : StringRef();
  return class_name.equals(value.class_name);
}

bool encode_item(StringRef value, Buffer* output) {
  if (value.size() > MAX_INT_LENGTH) return false;
  *output = encode(value);
  return true;
}

bool encode_item(const Bytes& value, Buffer* output) {
  if (value.size > MAX_INT_LENGTH) return false;
  *output = encode(value);
  return true;
}

bool encode_item(const Custom& value, Buffer* output) {
  if (value.size > MAX_INT_LENGTH) return false;
  *output = encode(value);
  return true;
}

bool encode_item(const Decimal& value, Buffer* output) {
  // The 4 bytes set aside are for the scale, which shares the decimal's length with the varint.
  if (value.varint_size > MAX_INT_LENGTH - 4) return false;
  *output = encode(value);
  return true;
}

} // namespace cass
