// Builds the bytes of a RESULT Rows body as a server of protocol v1 to v4 sends it, from column
// specs and row values, and decodes it with the driver's own RESULT decoder. Tests of anything
// that reads rows (schema tables, system tables) use it to feed real results.
#ifndef QOR_TEST_RESULT_BUILDER_HPP
#define QOR_TEST_RESULT_BUILDER_HPP

#include "core/ref_counted.hpp"
#include "protocol/responses/result_response.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qor_test {

// A column type as its [option] on the wire.
struct ColumnType {
  uint16_t id = 0;
  std::string custom_class;             // id 0x0000
  std::string keyspace, type_name;      // id 0x0030
  std::vector<std::string> field_names; // id 0x0030
  std::vector<ColumnType> subs;         // list, set: element; map: key, value; tuple, udt: items

  static ColumnType of(uint16_t id) {
    ColumnType type;
    type.id = id;
    return type;
  }
  static ColumnType varchar() { return of(0x000D); }
  static ColumnType ascii() { return of(0x0001); }
  static ColumnType int32() { return of(0x0009); }
  static ColumnType bigint() { return of(0x0002); }
  static ColumnType boolean() { return of(0x0004); }
  static ColumnType blob() { return of(0x0003); }
  static ColumnType uuid() { return of(0x000C); }
  static ColumnType double_() { return of(0x0007); }
  static ColumnType list(const ColumnType& element);
  static ColumnType set(const ColumnType& element);
  static ColumnType map(const ColumnType& key, const ColumnType& value);
  static ColumnType text_list() { return list(varchar()); }
  static ColumnType text_set() { return set(varchar()); }
  static ColumnType text_map() { return map(varchar(), varchar()); }
};

// One encoded cell: [bytes] content, or null.
struct Cell {
  bool is_null = true;
  std::string bytes;

  static Cell null() { return Cell(); }
  static Cell raw(const std::string& bytes) {
    Cell cell;
    cell.is_null = false;
    cell.bytes = bytes;
    return cell;
  }
  static Cell text(const std::string& text) { return raw(text); }
  static Cell int32(int32_t value);
  static Cell boolean(bool value) { return raw(std::string(1, value ? '\1' : '\0')); }
  static Cell uuid(uint8_t fill) { return raw(std::string(16, static_cast<char>(fill))); }
  // Collections of texts, in the top-level form of the protocol version (2-byte counts and sizes
  // below v3).
  static Cell text_list(int protocol_version, const std::vector<std::string>& items);
  static Cell text_map(int protocol_version,
                       const std::vector<std::pair<std::string, std::string>>& entries);
};

class ResultBuilder {
public:
  explicit ResultBuilder(int protocol_version, const std::string& keyspace = "system",
                         const std::string& table = "schema")
      : protocol_version_(protocol_version), keyspace_(keyspace), table_(table) {}

  int protocol_version() const { return protocol_version_; }

  ResultBuilder& column(const std::string& name, const ColumnType& type) {
    columns_.push_back(std::make_pair(name, type));
    return *this;
  }
  // Cells by column name; columns left out are null. A name that is not a column fails the test.
  ResultBuilder& row(const std::map<std::string, Cell>& cells);

  // The body: kind, metadata with a global table spec, row count and rows.
  std::string body() const;
  // The body decoded by the driver (the test fails when the decode does).
  cass::SharedRefPtr<cass::ResultResponse> decode() const;

private:
  int protocol_version_;
  std::string keyspace_;
  std::string table_;
  std::vector<std::pair<std::string, ColumnType>> columns_;
  std::vector<std::vector<Cell>> rows_;
};

} // namespace qor_test

#endif
