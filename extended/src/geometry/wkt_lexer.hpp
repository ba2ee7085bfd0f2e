// The one scanner of geometry text (well-known text): keywords, numbers, commas and parentheses.
#ifndef QOR_EXTENDED_GEOMETRY_WKT_LEXER_HPP
#define QOR_EXTENDED_GEOMETRY_WKT_LEXER_HPP

#include <cstddef>

namespace qor {

// A cursor over a text that is not NUL-terminated (the end bounds it). Copied by value where a
// reader needs a second cursor over the same text. Numbers are read independently of the locale.
class WktLexer {
public:
  enum Token {
    TK_INVALID = 0,         // no token here, or blanks that run to the end of the text
    TK_EOF = 1,             // the end of the text, met at the start of a call
    TK_TYPE_POINT = 2,      // "POINT"
    TK_TYPE_LINESTRING = 3, // "LINESTRING"
    TK_TYPE_POLYGON = 4,    // "POLYGON"
    TK_NUMBER = 5,
    TK_COMMA = 6,
    TK_EMPTY = 7, // "EMPTY"
    TK_OPEN_PAREN = 8,
    TK_CLOSE_PAREN = 9
  };

  WktLexer() = default;
  // With validate_only set, numbers are recognised and checked but number() is not updated.
  WktLexer(const char* text, size_t length, bool validate_only)
      : cursor_(text), end_(text + length), validate_only_(validate_only) {}

  Token next_token();

  // The value of the last number token read (unless validate-only).
  double number() const { return number_; }
  // True when nothing but blanks and tabs stands between the cursor and the end.
  bool only_blanks_left() const;
  void set_validate_only(bool validate_only) { validate_only_ = validate_only; }

private:
  Token scan_number();
  Token scan_keyword();

  double number_ = 0.0;
  const char* cursor_ = nullptr;
  const char* end_ = nullptr;
  bool validate_only_ = false;
};

} // namespace qor

#endif
