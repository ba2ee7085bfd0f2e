/*
 * Turns JSON text into a tree of Json values by recursive descent, and looks up object members in
 * such a tree. parse_json runs one Parser over the text; value() picks a branch by the first
 * character and calls itself for what lies inside arrays and objects. The parsing methods share
 * one cursor, i, which only moves forward, and one error text. A step that fails returns false and
 * its callers return at once, so nothing is read after the first fault.
 */
#include "json.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace qorsim {

// A linear search in document order. The parser keeps repeated names, so for {"a":1,"a":2} this
// finds the 1. The pointer leads into this object's members and lasts only as long as they stay
// unchanged.
const Json* Json::get(const std::string& key) const {
  if (type != kObject) return nullptr;
  for (const auto& m : members) {
    if (m.first == key) return &m.second;
  }
  return nullptr;
}

namespace {

// Bounds the recursion of value(), and so the stack that a request can use. The outermost value
// has depth 0, so 33 nested arrays parse and a 34th is refused.
constexpr int kMaxDepth = 32;

// Holds a reference to the text, not a copy, so the text must outlive the parser.
struct Parser {
  const std::string& s;
  size_t i = 0;
  std::string error;

  void ws() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
      ++i;
  }
  bool fail(const std::string& what) {
    if (error.empty()) error = what + " at offset " + std::to_string(i);
    return false;
  }
  // Checks only the word's own letters: in "nullx" the null is accepted, and the x is refused by
  // whoever reads next. A text that ends early, such as "tru", compares unequal.
  bool literal(const char* word) {
    size_t n = std::strlen(word);
    if (s.compare(i, n, word) != 0) return fail("unexpected text");
    i += n;
    return true;
  }
  // Appends one code point as one to four bytes: 0xE9 becomes 0xC3 0xA9.
  static void utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  bool hex4(unsigned* out) {
    if (i + 4 > s.size()) return fail("short \\u escape");
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = s[i++];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= static_cast<unsigned>(c - 'A' + 10);
      else
        return fail("bad \\u escape");
    }
    *out = v;
    return true;
  }
  bool string(std::string* out) {
    ++i; // opening quote
    while (i < s.size()) {
      char c = s[i++];
      if (c == '"') return true;
      // The cast matters where char is signed: without it the bytes of a multi-byte UTF-8
      // character would be negative and count as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      if (i >= s.size()) break;
      char e = s[i++];
      switch (e) {
      case '"': out->push_back('"'); break;
      case '\\': out->push_back('\\'); break;
      case '/': out->push_back('/'); break;
      case 'b': out->push_back('\b'); break;
      case 'f': out->push_back('\f'); break;
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case 'u': {
        unsigned cp;
        if (!hex4(&cp)) return false;
        if (cp >= 0xD800 && cp < 0xDC00 && s.compare(i, 2, "\\u") == 0) {
          i += 2;
          unsigned lo;
          if (!hex4(&lo)) return false;
          if (lo < 0xDC00 || lo > 0xDFFF) return fail("bad surrogate pair");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        }
        utf8(*out, cp);
        break;
      }
      default: return fail("bad escape");
      }
    }
    return fail("unterminated string");
  }
  bool value(Json* out, int depth) {
    if (depth > kMaxDepth) return fail("nesting too deep");
    ws();
    if (i >= s.size()) return fail("missing value");
    char c = s[i];
    if (c == '{') {
      out->type = Json::kObject;
      ++i;
      ws();
      if (i < s.size() && s[i] == '}') {
        ++i;
        return true;
      }
      for (;;) {
        ws();
        if (i >= s.size() || s[i] != '"') return fail("expected a member name");
        std::string key;
        if (!string(&key)) return false;
        ws();
        if (i >= s.size() || s[i] != ':') return fail("expected ':'");
        ++i;
        Json v;
        if (!value(&v, depth + 1)) return false;
        out->members.emplace_back(std::move(key), std::move(v));
        ws();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == '}') {
          ++i;
          return true;
        }
        return fail("expected ',' or '}'");
      }
    }
    if (c == '[') {
      out->type = Json::kArray;
      ++i;
      ws();
      if (i < s.size() && s[i] == ']') {
        ++i;
        return true;
      }
      for (;;) {
        Json v;
        // A comma leads back here and a value must follow, so "[1,]" fails on the bracket.
        if (!value(&v, depth + 1)) return false;
        out->items.push_back(std::move(v));
        ws();
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == ']') {
          ++i;
          return true;
        }
        return fail("expected ',' or ']'");
      }
    }
    if (c == '"') {
      out->type = Json::kString;
      return string(&out->text);
    }
    if (c == 't') {
      out->type = Json::kBool;
      out->boolean = true;
      return literal("true");
    }
    if (c == 'f') {
      out->type = Json::kBool;
      return literal("false");
    }
    // Nothing is stored, since a fresh Json is already null; callers must pass in an untouched
    // one.
    if (c == 'n') return literal("null");
    if (c == '-' || (c >= '0' && c <= '9')) {
      size_t start = i;
      if (s[i] == '-') ++i;
      // Gathers any run of number characters and leaves the judgement to strtod, which must use up
      // the whole run. "1-2" is gathered whole, but strtod stops at the second sign, so it is a
      // bad number.
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' ||
                              s[i] == 'e' || s[i] == 'E' || s[i] == '+' || s[i] == '-'))
        ++i;
      std::string num = s.substr(start, i - start);
      char* end = nullptr;
      out->type = Json::kNumber;
      out->number = std::strtod(num.c_str(), &end);
      if (!end || *end != '\0') return fail("bad number");
      return true;
    }
    return fail("unexpected character");
  }
};

} // namespace

std::optional<Json> parse_json(const std::string& text, std::string* error) {
  Parser p{text, 0, ""};
  Json out;
  if (!p.value(&out, 0)) {
    if (error) *error = p.error;
    return std::nullopt;
  }
  // Space after the value is allowed, but a second value or stray text is not.
  p.ws();
  if (p.i != text.size()) {
    if (error) *error = "trailing text at offset " + std::to_string(p.i);
    return std::nullopt;
  }
  return out;
}

} // namespace qorsim
