// Decoding of RESULT Rows frames for the simulator's tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "raw_client.hpp"

namespace qorsim_test {

using qorsim::Bytes;
using qorsim::Reader;
using qorsim::Row;

// Cells are in the order of names. With the no-metadata flag names stays empty, while rows are
// still filled.
struct Rows {
  int32_t flags = 0;
  std::vector<std::string> names;
  std::vector<Row> rows;
  std::optional<Bytes> paging_state;
};

// Reads a column type just to move the reader past it. Nested types recurse: a map skips its key
// type, then its value type.
inline void skip_option(Reader& r) {
  uint16_t id = r.u16();
  switch (id) {
  case 0x0000: r.string(); break;
  case 0x0020:
  case 0x0022: skip_option(r); break;
  case 0x0021:
    skip_option(r);
    skip_option(r);
    break;
  // A user type: keyspace, name, then a name and a type per field.
  case 0x0030: {
    r.string();
    r.string();
    uint16_t n = r.u16();
    for (uint16_t i = 0; i < n; ++i) {
      r.string();
      skip_option(r);
    }
    break;
  }
  case 0x0031: {
    uint16_t n = r.u16();
    for (uint16_t i = 0; i < n; ++i)
      skip_option(r);
    break;
  }
  default: break;
  }
}

inline Rows decode_rows(const Frame& f) {
  Rows out;
  EXPECT_EQ(f.header.opcode, qorsim::kOpResult) << error_message(f);
  // EXPECT does not stop the function, so a wrong opcode returns empty Rows here.
  if (f.header.opcode != qorsim::kOpResult) return out;
  Reader r(f.body);
  EXPECT_EQ(r.i32(), 2);
  out.flags = r.i32();
  int32_t cols = r.i32();
  // The paging state comes before the table names.
  if (out.flags & 2) out.paging_state = r.bytes();
  if (!(out.flags & 4)) {
    // With a global spec, keyspace and table appear once instead of per column.
    bool global = out.flags & 1;
    if (global) {
      r.string();
      r.string();
    }
    for (int32_t i = 0; i < cols; ++i) {
      if (!global) {
        r.string();
        r.string();
      }
      out.names.push_back(r.string());
      skip_option(r);
    }
  }
  int32_t n = r.i32();
  for (int32_t i = 0; i < n; ++i) {
    Row row;
    for (int32_t c = 0; c < cols; ++c)
      row.push_back(r.bytes());
    out.rows.push_back(row);
  }
  return out;
}

// The values of one column of every row, as text.
inline std::vector<std::string> column_texts(const Rows& rows, const std::string& name) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < rows.names.size() && rows.names[at] != name)
    ++at;
  // An unknown column gives an empty list, not nulls.
  if (at == rows.names.size()) return out;
  for (const auto& r : rows.rows)
    out.push_back(r[at] ? *r[at] : "<null>");
  return out;
}

} // namespace qorsim_test
