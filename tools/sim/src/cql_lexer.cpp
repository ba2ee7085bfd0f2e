/*
 * Turns a CQL text into a flat list of tokens in one pass from left to right. The loop in tokenize
 * alternates between skipping blanks and lexing one token; each lexing helper takes a start
 * offset, fills the Token it is given and returns the offset just past what it read. The first
 * matching shape wins, so the order of the tests in lex_token is part of the grammar. Tokens
 * already produced are handed back to the lexer because the meaning of a ':' depends on what
 * precedes it. Errors leave by exception, so no partial list is returned.
 */
#include "cql_lexer.hpp"

#include <cctype>
#include <cstring>

#include "cql.hpp"

namespace qorsim {
namespace cql {

void syntax(const std::string& message) {
  throw CqlError{kErrSyntax, message, "", "", ""};
}

namespace {

bool ident_start(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool ident_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Matches the 8-4-4-4-12 layout, whose dashes fall at offsets 8, 13, 18 and 23. The last check
// refuses a match that runs on into more identifier characters, so a longer word is not cut at 36.
bool is_uuid_at(const std::string& s, size_t i) {
  if (i + 36 > s.size()) return false;
  for (size_t k = 0; k < 36; ++k) {
    char c = s[i + k];
    if (k == 8 || k == 13 || k == 18 || k == 23) {
      if (c != '-') return false;
    } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return i + 36 == s.size() || !ident_char(s[i + 36]);
}

// A duration literal such as 1h30m or 12mo3d (the ISO forms begin with P and are read too).
size_t duration_length_at(const std::string& s, size_t i) {
  // A result of 0 means "not a duration" and is no error: the caller then tries the other shapes
  // at the same offset.
  size_t j = i;
  if (j < s.size() && (s[j] == 'P' || s[j] == 'p')) {
    size_t k = j + 1;
    bool digit = false;
    while (k < s.size() && std::isalnum(static_cast<unsigned char>(s[k]))) {
      char u = static_cast<char>(std::toupper(static_cast<unsigned char>(s[k])));
      if (std::isdigit(static_cast<unsigned char>(u)))
        digit = true;
      else if (!std::strchr("YMWDTHS", u))
        return 0;
      ++k;
    }
    // At least one digit is required, so a word made only of the designator letters stays an
    // identifier; P1D gives 3.
    return digit && (k == s.size() || !ident_char(s[k])) ? k - i : 0;
  }
  bool any = false;
  while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
      ++j;
    // The whole run of letters is taken as the unit, so 12mo3d reads as 12 "mo" and 3 "d", not as
    // minutes. A plain 15 has an empty unit and 2e3 has the unit "e"; neither is in the table, so
    // both return 0 and are left to the number rules.
    size_t u = j;
    while (u < s.size() && std::isalpha(static_cast<unsigned char>(s[u])))
      ++u;
    std::string unit = s.substr(j, u - j);
    for (auto& c : unit)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* units[] = {"y", "mo", "w", "d", "h", "m", "s", "ms", "us", "ns"};
    bool ok = false;
    for (auto* un : units)
      ok = ok || unit == un;
    if (!ok) return 0;
    any = true;
    j = u;
  }
  if (!any || (j < s.size() && ident_char(s[j]))) return 0;
  return j - i;
}

// Tells whether the last token could end a term, in which case a following ':' is a separator. In
// {f:null} the token before ':' is the identifier f, so the answer is true; after "=", "(" or at
// the start of the text it is false. The listed keywords are identifiers too, but a value comes
// after them, so LIMIT :n gives a marker.
bool follows_term(const std::vector<Token>& out) {
  if (out.empty()) return false;
  const Token& p = out.back();
  switch (p.kind) {
  case Token::kSymbol: return p.text == ")" || p.text == "]" || p.text == "}";
  case Token::kIdent: {
    std::string u;
    for (char ch : p.text)
      u.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    return !(u == "LIMIT" || u == "TTL" || u == "TIMESTAMP" || u == "IN");
  }
  default: return true;
  }
}

// Skips white space and comments at `*i`; false when there is none to skip.
bool skip_blank(const std::string& s, size_t* i) {
  const char c = s[*i];
  if (std::isspace(static_cast<unsigned char>(c))) {
    ++*i;
    return true;
  }
  // Handles both "--" and "//". The newline itself is left in place and goes as white space on the
  // next call; the end of the text also ends the comment.
  if ((c == '-' || c == '/') && *i + 1 < s.size() && s[*i + 1] == c) {
    while (*i < s.size() && s[*i] != '\n')
      ++*i;
    return true;
  }
  if (c == '/' && *i + 1 < s.size() && s[*i + 1] == '*') {
    size_t e = s.find("*/", *i + 2);
    if (e == std::string::npos) syntax("line 1:" + std::to_string(*i) + " unterminated comment");
    *i = e + 2;
    return true;
  }
  return false;
}

size_t skip_digits(const std::string& s, size_t j) {
  while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
    ++j;
  return j;
}

// A duration (1h30m, P1D), an integer or a float (1.5, 2e3) at `i`.
size_t lex_number(const std::string& s, size_t i, Token* t) {
  // Durations go first, since the 1 of 1h30m would otherwise be read as an integer with a letter
  // stuck to it and be rejected below.
  size_t dl = duration_length_at(s, i);
  if (dl > 0) {
    t->kind = Token::kDuration;
    t->text = s.substr(i, dl);
    return i + dl;
  }
  bool is_float = false;
  size_t j = skip_digits(s, i);
  // The dot belongs to the number only when a digit follows; otherwise it is left for the next
  // token.
  if (j < s.size() && s[j] == '.' && j + 1 < s.size() &&
      std::isdigit(static_cast<unsigned char>(s[j + 1]))) {
    is_float = true;
    j = skip_digits(s, j + 1);
  }
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    // The exponent is taken only once a digit is seen after the optional sign, so 2e-3 is a float
    // while 2e stops before the e and fails the check below.
    if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
      is_float = true;
      j = skip_digits(s, k);
    }
  }
  // A number must not touch a letter or underscore: 12abc is refused here, with '12a' quoted in
  // the message, instead of becoming two tokens.
  if (j < s.size() && ident_char(s[j])) {
    syntax("line 1:" + std::to_string(i) + " no viable alternative at input '" +
           s.substr(i, j + 1 - i) + "'");
  }
  t->kind = is_float ? Token::kFloat : Token::kInteger;
  t->text = s.substr(i, j - i);
  return j;
}

// The text between two `quote`s at `i`, a doubled quote standing for one.
size_t lex_quoted(const std::string& s, size_t i, char quote, const char* what, Token* t) {
  // The token's kind is set by the caller; only the text is filled here, without its outer quotes.
  // 'it''s' yields it's, and '' yields an empty string because its second quote has no third one
  // after it.
  std::string v;
  size_t j = i + 1;
  for (;;) {
    if (j >= s.size()) syntax("line 1:" + std::to_string(i) + " unterminated " + what);
    if (s[j] == quote) {
      if (j + 1 < s.size() && s[j + 1] == quote) {
        v.push_back(quote);
        j += 2;
        continue;
      }
      break;
    }
    v.push_back(s[j++]);
  }
  t->text = v;
  return j + 1;
}

// :name or :"Name" at `i`.
size_t lex_named_marker(const std::string& s, size_t i, Token* t) {
  size_t j = i + 1;
  std::string name;
  // The caller has checked that a character follows the colon. A quoted name keeps its case, while
  // a plain one is folded to lower case, as unquoted identifiers are.
  if (s[j] == '"') {
    size_t e = s.find('"', j + 1);
    if (e == std::string::npos)
      syntax("line 1:" + std::to_string(i) + " unterminated quoted identifier");
    name = s.substr(j + 1, e - j - 1);
    j = e + 1;
  } else {
    while (j < s.size() && ident_char(s[j]))
      ++j;
    name = s.substr(i + 1, j - i - 1);
    for (auto& ch : name)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  t->kind = Token::kNamedMarker;
  t->text = name;
  return j;
}

size_t lex_symbol(const std::string& s, size_t i, Token* t) {
  static const char* two[] = {"<=", ">=", "!=", nullptr};
  t->kind = Token::kSymbol;
  // Two-character operators are tried first, or "<=" would come out as "<" and "=".
  for (int k = 0; two[k]; ++k) {
    if (s.compare(i, 2, two[k]) == 0) {
      t->text = two[k];
      return i + 2;
    }
  }
  const char c = s[i];
  if (std::strchr("(),;.*=<>[]{}:+-", c) == nullptr) {
    syntax("line 1:" + std::to_string(i) + " token recognition error at: '" + std::string(1, c) +
           "'");
  }
  t->text = std::string(1, c);
  return i + 1;
}

// The token that starts at `i` (not a blank); returns where it ends.
size_t lex_token(const std::string& s, size_t i, const std::vector<Token>& before, Token* t) {
  const char c = s[i];
  // A UUID may begin with a digit or a letter, so it has to be tested before numbers and
  // identifiers, which would split it at the first dash. For the same reason 0x is tested before
  // plain numbers, and a P duration before identifiers; PRIMARY falls through because R is no
  // duration letter.
  if (is_uuid_at(s, i)) {
    t->kind = Token::kUuid;
    t->text = s.substr(i, 36);
    return i + 36;
  }
  if (c == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    size_t j = i + 2;
    while (j < s.size() && std::isxdigit(static_cast<unsigned char>(s[j])))
      ++j;
    t->kind = Token::kBlob;
    t->text = s.substr(i + 2, j - i - 2);
    return j;
  }
  if (std::isdigit(static_cast<unsigned char>(c)) || (c == 'P' && duration_length_at(s, i) > 0))
    return lex_number(s, i, t);
  if (ident_start(c)) {
    size_t j = i;
    while (j < s.size() && ident_char(s[j]))
      ++j;
    t->kind = Token::kIdent;
    t->text = s.substr(i, j - i);
    return j;
  }
  if (c == '"') {
    t->kind = Token::kQuotedIdent;
    return lex_quoted(s, i, '"', "quoted identifier", t);
  }
  if (c == '\'') {
    t->kind = Token::kString;
    return lex_quoted(s, i, '\'', "string literal", t);
  }
  if (c == '$' && i + 1 < s.size() && s[i + 1] == '$') {
    // Text between $$ pairs is taken as it stands, with no escapes, so single quotes inside need
    // no doubling.
    size_t e = s.find("$$", i + 2);
    if (e == std::string::npos)
      syntax("line 1:" + std::to_string(i) + " unterminated string literal");
    t->kind = Token::kString;
    t->text = s.substr(i + 2, e - i - 2);
    return e + 2;
  }
  if (c == '?') {
    t->kind = Token::kMarker;
    t->text = "?";
    return i + 1;
  }
  // :name. A ':' right after a term separates a map key or udt field from its value
  // ({f:null}); a bind marker only follows an operator, a bracket or LIMIT/TTL/TIMESTAMP/IN.
  if (c == ':' && i + 1 < s.size() && (ident_start(s[i + 1]) || s[i + 1] == '"') &&
      !follows_term(before))
    return lex_named_marker(s, i, t);
  return lex_symbol(s, i, t);
}

} // namespace

std::vector<Token> tokenize(const std::string& s) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    if (skip_blank(s, &i)) continue;
    Token t;
    // begin and end are byte offsets into the statement, end being exclusive.
    t.begin = i;
    i = lex_token(s, i, out, &t);
    t.end = i;
    out.push_back(t);
  }
  // The closing token is added even for empty or blank text, so the list has at least one element.
  Token end;
  end.kind = Token::kEnd;
  end.begin = end.end = s.size();
  out.push_back(end);
  return out;
}

} // namespace cql
} // namespace qorsim
