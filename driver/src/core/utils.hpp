// Small text helpers: CQL identifier quoting, comma lists, trimming, the name hash and opcode
// names for log messages. Every character rule is ASCII, independent of the process locale.
#ifndef QOR_UTILS_HPP
#define QOR_UTILS_HPP

#include "core/string_ref.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace cass {

// True when id is not empty and made only of a-z, 0-9 and _ (a name the server keeps as written).
bool is_valid_cql_id(StringRef id);

// id inside double quotes, every double quote in it doubled.
std::string quote_id(StringRef id);

// id as is when it is a valid unquoted identifier, else quote_id(id).
std::string escape_id(StringRef id);

// Removes leading and trailing white space (ASCII rules) in place; returns str.
std::string& trim(std::string& str);

// Splits text at every delimiter, trims each piece and appends the non-empty ones to out.
void explode(StringRef text, std::vector<std::string>* out, char delimiter = ',');

// The name of a native protocol opcode ("CQL_OPCODE_QUERY"), or "" for an unknown one.
const char* opcode_to_string(int opcode);

// 64-bit FNV-1a of the name with every byte lower-cased (ASCII rules; other bytes taken as signed
// 8-bit values, sign-extended). Equal for names that differ only in ASCII letter case.
uint64_t fnv1a_hash_lower(StringRef name);

// The value of one hexadecimal digit of either case, or -1 for any other character.
inline int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace cass

#endif
