#include "geometry/wkt_lexer.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace qor {

namespace {

// Character classes of the number automaton.
enum CharClass : uint8_t { C_OTHER, C_DIGIT, C_SIGN, C_DOT, C_EXP, C_COUNT };

struct ClassTable {
  uint8_t of[256];
  constexpr ClassTable() : of() {
    for (int c = '0'; c <= '9'; ++c)
      of[c] = C_DIGIT;
    of[static_cast<unsigned char>('+')] = C_SIGN;
    of[static_cast<unsigned char>('-')] = C_SIGN;
    of[static_cast<unsigned char>('.')] = C_DOT;
    of[static_cast<unsigned char>('e')] = C_EXP;
    of[static_cast<unsigned char>('E')] = C_EXP;
  }
};
constexpr ClassTable classes;

// States of the number automaton; the accepting ones end a number when no move is left.
enum NumberState : int8_t {
  S_REJECT = -1,
  S_START,
  S_SIGN,       // "+" or "-"
  S_INT,        // digits (accepting)
  S_LEAD_DOT,   // "." without digits before it
  S_INT_DOT,    // digits and "."
  S_FRAC,       // digits after the "." (accepting)
  S_EXP,        // "e" or "E"
  S_EXP_SIGN,   // the exponent's sign
  S_EXP_DIGITS, // the exponent's digits (accepting)
  S_COUNT
};

constexpr bool accepting[S_COUNT] = {false, false, true, false, false, true, false, false, true};

//                                     other     digit         sign        dot         exp
constexpr int8_t moves[S_COUNT][C_COUNT] = {
    /* S_START      */ {S_REJECT, S_INT, S_SIGN, S_LEAD_DOT, S_REJECT},
    /* S_SIGN       */ {S_REJECT, S_INT, S_REJECT, S_LEAD_DOT, S_REJECT},
    /* S_INT        */ {S_REJECT, S_INT, S_REJECT, S_INT_DOT, S_EXP},
    /* S_LEAD_DOT   */ {S_REJECT, S_FRAC, S_REJECT, S_REJECT, S_REJECT},
    /* S_INT_DOT    */ {S_REJECT, S_FRAC, S_REJECT, S_REJECT, S_REJECT},
    /* S_FRAC       */ {S_REJECT, S_FRAC, S_REJECT, S_REJECT, S_EXP},
    /* S_EXP        */ {S_REJECT, S_EXP_DIGITS, S_EXP_SIGN, S_REJECT, S_REJECT},
    /* S_EXP_SIGN   */ {S_REJECT, S_EXP_DIGITS, S_REJECT, S_REJECT, S_REJECT},
    /* S_EXP_DIGITS */ {S_REJECT, S_EXP_DIGITS, S_REJECT, S_REJECT, S_REJECT},
};

struct Keyword {
  const char* text;
  size_t length;
  WktLexer::Token token;
};
constexpr Keyword keywords[] = {
    {"POINT", 5, WktLexer::TK_TYPE_POINT},
    {"LINESTRING", 10, WktLexer::TK_TYPE_LINESTRING},
    {"POLYGON", 7, WktLexer::TK_TYPE_POLYGON},
    {"EMPTY", 5, WktLexer::TK_EMPTY},
};

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

} // namespace

WktLexer::Token WktLexer::next_token() {
  if (cursor_ == end_) return TK_EOF;
  while (cursor_ != end_ && is_blank(*cursor_))
    ++cursor_;
  if (cursor_ == end_) return TK_INVALID; // blanks ran to the end; the next call gives TK_EOF
  switch (*cursor_) {
  case '(': ++cursor_; return TK_OPEN_PAREN;
  case ')': ++cursor_; return TK_CLOSE_PAREN;
  case ',': ++cursor_; return TK_COMMA;
  default: break;
  }
  if (*cursor_ >= 'A' && *cursor_ <= 'Z') return scan_keyword();
  return scan_number();
}

bool WktLexer::only_blanks_left() const {
  for (const char* p = cursor_; p != end_; ++p) {
    if (!is_blank(*p)) return false;
  }
  return true;
}

WktLexer::Token WktLexer::scan_keyword() {
  const size_t left = static_cast<size_t>(end_ - cursor_);
  for (const Keyword& k : keywords) {
    if (left >= k.length && memcmp(cursor_, k.text, k.length) == 0) {
      cursor_ += k.length;
      return k.token;
    }
  }
  return TK_INVALID;
}

WktLexer::Token WktLexer::scan_number() {
  int state = S_START;
  const char* accepted_end = nullptr;
  for (const char* p = cursor_; p != end_; ++p) {
    state = moves[state][classes.of[static_cast<unsigned char>(*p)]];
    if (state == S_REJECT) break;
    if (accepting[state]) accepted_end = p + 1;
  }
  if (accepted_end == nullptr) return TK_INVALID;

  // std::from_chars reads the C locale's form whatever LC_NUMERIC says; it takes no "+".
  const char* first = *cursor_ == '+' ? cursor_ + 1 : cursor_;
  double value = 0.0;
  std::from_chars_result result = std::from_chars(first, accepted_end, value);
  // A number beyond the range of a double (1e400) is no coordinate: refused, in a validating
  // pass too, so that a text that validates also reads.
  if (result.ec != std::errc() || result.ptr != accepted_end) return TK_INVALID;
  if (!validate_only_) number_ = value;
  cursor_ = accepted_end;
  return TK_NUMBER;
}

} // namespace qor
