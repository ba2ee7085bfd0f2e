// The CQL tokenizer of the simulator's front end (cql.cpp parses its tokens).
#pragma once

#include <string>
#include <vector>

namespace qorsim {
namespace cql {

struct Token {
  enum Kind {
    kIdent,
    kQuotedIdent,
    kString,
    kInteger,
    kFloat,
    kUuid,
    kBlob,
    kDuration,
    kSymbol,
    kMarker,
    kNamedMarker,
    kEnd
  } kind;
  std::string text;
  size_t begin = 0;
  size_t end = 0;
};

// The statement's tokens, ending with one kEnd token; a CqlError (syntax) on text that no token
// reads.
std::vector<Token> tokenize(const std::string& s);

// Throws the syntax error a node reports.
[[noreturn]] void syntax(const std::string& message);

} // namespace cql
} // namespace qorsim
