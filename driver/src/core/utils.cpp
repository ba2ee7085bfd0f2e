/*
 * Quotes, trims, splits and hashes short texts, and names opcodes, without shared mutable state.
 * Quoting depends on the identifier check, and splitting trims each piece before deciding whether
 * to keep it.
 */
#include "core/utils.hpp"

namespace cass {

bool is_valid_cql_id(StringRef id) {
  if (id.empty()) return false;
  for (char c : id) {
    bool valid = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!valid) return false;
  }
  return true;
}

std::string quote_id(StringRef id) {
  std::string result;
  result.reserve(id.size() + 2);
  result.push_back('"');
  for (char c : id) {
    if (c == '"') result.push_back('"');
    result.push_back(c);
  }
  result.push_back('"');
  return result;
}

// An upper-case letter is enough to force quotes, so Users becomes "Users" while users stays bare.
std::string escape_id(StringRef id) { return is_valid_cql_id(id) ? id.to_string() : quote_id(id); }

std::string& trim(std::string& str) {
  size_t first = 0;
  while (first < str.size() && ascii_isspace(str[first])) ++first;
  size_t last = str.size();
  while (last > first && ascii_isspace(str[last - 1])) --last;
  // The tail goes first, because erasing the front would shift the position held in last.
  str.erase(last);
  str.erase(0, first);
  return str;
}

void explode(StringRef text, std::vector<std::string>* out, char delimiter) {
  size_t start = 0;
  // Reaching start == size gives one final empty piece, which is dropped; end + 1 then passes the
  // size and ends the loop. "a, ,b" yields a and b.
  while (start <= text.size()) {
    size_t end = text.find(delimiter, start);
    if (end == StringRef::npos) end = text.size();
    std::string piece = text.substr(start, end - start).to_string();
    trim(piece);
    if (!piece.empty()) out->push_back(piece);
    start = end + 1;
  }
}

const char* opcode_to_string(int opcode) {
  static const char* const names[] = {
      "CQL_OPCODE_ERROR",          "CQL_OPCODE_STARTUP",       "CQL_OPCODE_READY",
      "CQL_OPCODE_AUTHENTICATE",   "CQL_OPCODE_CREDENTIALS",   "CQL_OPCODE_OPTIONS",
      "CQL_OPCODE_SUPPORTED",      "CQL_OPCODE_QUERY",         "CQL_OPCODE_RESULT",
      "CQL_OPCODE_PREPARE",        "CQL_OPCODE_EXECUTE",       "CQL_OPCODE_REGISTER",
      "CQL_OPCODE_EVENT",          "CQL_OPCODE_BATCH",         "CQL_OPCODE_AUTH_CHALLENGE",
      "CQL_OPCODE_AUTH_RESPONSE",  "CQL_OPCODE_AUTH_SUCCESS",
  };
  // The opcode is the index into names, so entry order matters: 7 gives CQL_OPCODE_QUERY, and 17
  // is past the end.
  if (opcode < 0 || opcode >= static_cast<int>(sizeof(names) / sizeof(names[0]))) return "";
  return names[opcode];
}

uint64_t fnv1a_hash_lower(StringRef name) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : name) {
    // Sign extension makes byte 0xC3 flip the upper 56 bits too, so an unsigned cast would change
    // the hashes of non-ASCII names.
    hash ^= static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(ascii_tolower(c))));
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

} // namespace cass
