/*
 * Turns column types and cells into big-endian protocol bytes and has the driver decode them.
 * Small writers append to one string and are combined into type options, collection cells and
 * finally the whole body. Columns must be added before rows, because row() lays its cells out by
 * the columns known at that moment. body() only reads the builder, so it can be called repeatedly,
 * and decode() passes its bytes to the decoder.
 */
#include "result_builder.hpp"

#include <gtest/gtest.h>

namespace qor_test {

namespace {

void put_u16(std::string* out, uint16_t value) {
  out->push_back(static_cast<char>(value >> 8));
  out->push_back(static_cast<char>(value));
}

// Shifts an unsigned copy, so negative numbers are written in two's complement: -1 becomes FF FF
// FF FF, the length that marks a null cell.
void put_i32(std::string* out, int32_t value) {
  uint32_t u = static_cast<uint32_t>(value);
  out->push_back(static_cast<char>(u >> 24));
  out->push_back(static_cast<char>(u >> 16));
  out->push_back(static_cast<char>(u >> 8));
  out->push_back(static_cast<char>(u));
}

// The length field has 16 bits, so value must not exceed 65535 bytes.
void put_string(std::string* out, const std::string& value) {
  put_u16(out, static_cast<uint16_t>(value.size()));
  out->append(value);
}

// Writes the type id, then whatever parameters that id calls for, recursing into the nested types.
// A list of varchar gives 00 20 00 0D. Simple types end after the id. A missing nested type or
// field name makes at() throw std::out_of_range, so a udt needs a name for each entry of subs.
void put_option(std::string* out, const ColumnType& type) {
  put_u16(out, type.id);
  switch (type.id) {
  case 0x0000: put_string(out, type.custom_class); break;
  case 0x0020:
  case 0x0022: put_option(out, type.subs.at(0)); break;
  case 0x0021:
    put_option(out, type.subs.at(0));
    put_option(out, type.subs.at(1));
    break;
  case 0x0030:
    put_string(out, type.keyspace);
    put_string(out, type.type_name);
    put_u16(out, static_cast<uint16_t>(type.subs.size()));
    for (size_t i = 0; i < type.subs.size(); ++i) {
      put_string(out, type.field_names.at(i));
      put_option(out, type.subs[i]);
    }
    break;
  case 0x0031:
    put_u16(out, static_cast<uint16_t>(type.subs.size()));
    for (const ColumnType& sub : type.subs)
      put_option(out, sub);
    break;
  default: break;
  }
}

// The width of the size depends on the version: "ab" is 00 02 61 62 in version 2 and 00 00 00 02
// 61 62 in version 3.
void put_item(std::string* out, int protocol_version, const std::string& item) {
  if (protocol_version < 3) {
    put_u16(out, static_cast<uint16_t>(item.size()));
  } else {
    put_i32(out, static_cast<int32_t>(item.size()));
  }
  out->append(item);
}

void put_count(std::string* out, int protocol_version, size_t count) {
  if (protocol_version < 3) {
    put_u16(out, static_cast<uint16_t>(count));
  } else {
    put_i32(out, static_cast<int32_t>(count));
  }
}

} // namespace

ColumnType ColumnType::list(const ColumnType& element) {
  ColumnType type = of(0x0020);
  type.subs.push_back(element);
  return type;
}

ColumnType ColumnType::set(const ColumnType& element) {
  ColumnType type = of(0x0022);
  type.subs.push_back(element);
  return type;
}

// The key must be pushed first, since put_option writes subs in that order.
ColumnType ColumnType::map(const ColumnType& key, const ColumnType& value) {
  ColumnType type = of(0x0021);
  type.subs.push_back(key);
  type.subs.push_back(value);
  return type;
}

Cell Cell::int32(int32_t value) {
  std::string bytes;
  put_i32(&bytes, value);
  return raw(bytes);
}

Cell Cell::text_list(int protocol_version, const std::vector<std::string>& items) {
  std::string bytes;
  put_count(&bytes, protocol_version, items.size());
  for (const std::string& item : items)
    put_item(&bytes, protocol_version, item);
  return raw(bytes);
}

// The count is the number of pairs, not of items, and each key is followed directly by its value.
// Entries keep the order given and duplicate keys are written as they are.
Cell Cell::text_map(int protocol_version,
                    const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string bytes;
  put_count(&bytes, protocol_version, entries.size());
  for (const auto& entry : entries) {
    put_item(&bytes, protocol_version, entry.first);
    put_item(&bytes, protocol_version, entry.second);
  }
  return raw(bytes);
}

// Cells start out null, and each column then looks up its own name. found counts the matches, so
// an unknown name shows as a difference: columns a and b with cells a and c give 1 against 2. The
// check does not stop the test, and the row is added even then.
ResultBuilder& ResultBuilder::row(const std::map<std::string, Cell>& cells) {
  std::vector<Cell> values(columns_.size());
  size_t found = 0;
  for (size_t i = 0; i < columns_.size(); ++i) {
    std::map<std::string, Cell>::const_iterator it = cells.find(columns_[i].first);
    if (it != cells.end()) {
      values[i] = it->second;
      ++found;
    }
  }
  EXPECT_EQ(found, cells.size()) << "a cell names a column the result does not have";
  rows_.push_back(values);
  return *this;
}

std::string ResultBuilder::body() const {
  std::string out;
  put_i32(&out, 2);      // ROWS
  put_i32(&out, 0x0001); // global table spec
  put_i32(&out, static_cast<int32_t>(columns_.size()));
  put_string(&out, keyspace_);
  put_string(&out, table_);
  for (const auto& column : columns_) {
    put_string(&out, column.first);
    put_option(&out, column.second);
  }
  put_i32(&out, static_cast<int32_t>(rows_.size()));
  for (const std::vector<Cell>& row : rows_) {
    // Sizes of whole cells take four bytes in every version, unlike those of items inside a
    // collection. A null cell is a size of -1 with no content, while an empty cell is a size of 0.
    for (const Cell& cell : row) {
      if (cell.is_null) {
        put_i32(&out, -1);
      } else {
        put_i32(&out, static_cast<int32_t>(cell.bytes.size()));
        out.append(cell.bytes);
      }
    }
  }
  return out;
}

// A refused body is reported without ending the test, and the response object is still returned.
cass::SharedRefPtr<cass::ResultResponse> ResultBuilder::decode() const {
  cass::SharedRefPtr<cass::ResultResponse> result(new cass::ResultResponse());
  std::string bytes = body();
  EXPECT_TRUE(result->decode_body(protocol_version_, bytes.data(), bytes.size()))
      << "the driver refused the RESULT body";
  return result;
}

} // namespace qor_test
