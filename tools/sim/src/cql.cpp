/*
 * Turns the text of one CQL statement or type into a tree of shared nodes. The text is tokenized
 * once, and a recursive-descent parser then walks the tokens with a single cursor, reading each
 * kind of statement in its own method and values through term(). Bind markers are appended to one
 * list as they are met, so a marker's index is its position in the text. A CqlError passes through
 * parse_statement() to the caller, while parse_type() turns it into a null result and a message.
 * Two helpers convert identifiers from and to their quoted form.
 */
#include "cql.hpp"

#include <cctype>
#include <cstring>

#include "cql_lexer.hpp"

namespace qorsim {

// For text that is well formed but breaks a rule, such as a table without a primary key. The error
// carries kErrInvalid, where an unknown keyspace property carries kErrSyntax.
void throw_invalid(const std::string& message) {
  throw CqlError{kErrInvalid, message, "", "", ""};
}

namespace {

using cql::syntax;
using cql::Token;
using cql::tokenize;

bool iequals(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string lower(std::string s) {
  for (auto& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One instance parses one text: the cursor, the marker list and the nesting depth start fresh and
// are not reset afterwards. The accept_ methods consume a token only when it matches, the expect_
// methods throw when it does not, and the is_ methods only look.
class Parser {
public:
  explicit Parser(const std::string& text) : text_(text), toks_(tokenize(text)) {}

  StatementPtr parse() {
    auto st = statement();
    // One trailing semicolon is allowed and then the text has to end, so USE a; USE b is refused
    // at the second USE.
    accept_symbol(";");
    if (peek().kind != Token::kEnd) unexpected();
    // Markers are set on the outermost statement only; the children of a batch share its list and
    // its numbering.
    st->markers = markers_;
    return st;
  }

  TypePtr type_only(const std::string& keyspace, const TypeResolver* resolver) {
    auto t = type(keyspace, resolver);
    if (peek().kind != Token::kEnd) unexpected();
    return t;
  }

private:
  // Looking past the end gives the last token again, so callers can test peek(1) without a bounds
  // check. The cursor in next() stops at that token too.
  const Token& peek(size_t k = 0) const { return toks_[std::min(pos_ + k, toks_.size() - 1)]; }
  const Token& next() {
    const Token& t = toks_[pos_];
    if (pos_ + 1 < toks_.size()) ++pos_;
    return t;
  }

  // Quotes the offending token from the source text, with its offset as the column. Being
  // noreturn, it can end a function or a switch case that would otherwise have to return a value.
  [[noreturn]] void unexpected() {
    const Token& t = peek();
    if (t.kind == Token::kEnd)
      syntax("line 1:" + std::to_string(t.begin) + " mismatched input '<EOF>'");
    syntax("line 1:" + std::to_string(t.begin) + " no viable alternative at input '" +
           text_.substr(t.begin, t.end - t.begin) + "'");
  }

  // Only unquoted words count as keywords, in any case: select matches SELECT, but the same word
  // in double quotes is an identifier.
  bool is_keyword(const char* kw, size_t k = 0) const {
    return peek(k).kind == Token::kIdent && iequals(peek(k).text, kw);
  }
  bool accept_keyword(const char* kw) {
    if (is_keyword(kw)) {
      next();
      return true;
    }
    return false;
  }
  void expect_keyword(const char* kw) {
    if (!accept_keyword(kw)) unexpected();
  }
  bool is_symbol(const char* s) const { return peek().kind == Token::kSymbol && peek().text == s; }
  bool accept_symbol(const char* s) {
    if (is_symbol(s)) {
      next();
      return true;
    }
    return false;
  }
  void expect_symbol(const char* s) {
    if (!accept_symbol(s)) unexpected();
  }

  // Unquoted names are folded to lower case, so MyTable becomes mytable, and quoted ones keep the
  // token's text. No word is reserved here: a caller has to test for a keyword such as FROM before
  // it asks for a name, or the keyword is taken as the name.
  std::string identifier() {
    const Token& t = peek();
    if (t.kind == Token::kIdent) {
      next();
      return lower(t.text);
    }
    if (t.kind == Token::kQuotedIdent) {
      next();
      return t.text;
    }
    unexpected();
  }

  // [keyspace.]name
  void qualified(std::string* keyspace, std::string* name) {
    std::string first = identifier();
    if (accept_symbol(".")) {
      *keyspace = first;
      *name = identifier();
    } else {
      *name = first;
    }
  }

  // Looks at two words before consuming either, so an object that is itself named if is still read
  // as a name. if_exists() works the same way.
  bool if_not_exists() {
    if (is_keyword("IF") && is_keyword("NOT", 1)) {
      next();
      next();
      expect_keyword("EXISTS");
      return true;
    }
    return false;
  }
  bool if_exists() {
    if (is_keyword("IF") && is_keyword("EXISTS", 1)) {
      next();
      next();
      return true;
    }
    return false;
  }

  // The methods called here start with the leading keyword already consumed; batch() keeps to the
  // same rule when it calls insert(), update() and del().
  StatementPtr statement() {
    if (accept_keyword("CREATE")) return create();
    if (accept_keyword("ALTER")) {
      expect_keyword("KEYSPACE");
      auto st = std::make_shared<Statement>();
      st->kind = Statement::kAlterKeyspace;
      st->name = identifier();
      keyspace_options(st.get());
      return st;
    }
    if (accept_keyword("DROP")) return drop();
    if (accept_keyword("USE")) {
      auto st = std::make_shared<Statement>();
      st->kind = Statement::kUse;
      st->name = identifier();
      return st;
    }
    if (accept_keyword("INSERT")) return insert();
    if (accept_keyword("UPDATE")) return update();
    if (accept_keyword("DELETE")) return del();
    if (accept_keyword("TRUNCATE")) {
      auto st = std::make_shared<Statement>();
      st->kind = Statement::kTruncate;
      // Short-circuiting consumes at most one of the two optional words, and the result is not
      // needed.
      accept_keyword("TABLE") || accept_keyword("COLUMNFAMILY");
      qualified(&st->keyspace, &st->name);
      return st;
    }
    if (accept_keyword("SELECT")) return select();
    if (accept_keyword("BEGIN")) return batch();
    unexpected();
  }

  void keyspace_options(Statement* st) {
    expect_keyword("WITH");
    do {
      std::string opt = identifier();
      expect_symbol("=");
      if (opt == "replication") {
        TermPtr m = term();
        // An empty {} passes this test, since brace_term() gives it the same kind, and adds no
        // options.
        if (m->kind != Term::kMapOrUdt) throw_invalid("replication must be a map");
        for (auto& e : m->entries) {
          if (e.first->kind != Term::kString) throw_invalid("Invalid replication option key");
          // Only the text of the value is kept, so a replication factor written as 3 or as '3' is
          // stored as the same string.
          st->replication.emplace_back(e.first->text, e.second->text);
        }
      } else if (opt == "durable_writes") {
        TermPtr v = term();
        st->has_durable_writes = true;
        // Only false turns the setting off, written bare or as a string and in any case; another
        // value counts as true.
        st->durable_writes = !(v->kind == Term::kBool && lower(v->text) == "false") &&
                             !(v->kind == Term::kString && lower(v->text) == "false");
      } else {
        throw CqlError{kErrSyntax, "Unknown property '" + opt + "'", "", "", ""};
      }
    } while (accept_keyword("AND"));
  }

  StatementPtr create() {
    auto st = std::make_shared<Statement>();
    if (accept_keyword("KEYSPACE") || accept_keyword("SCHEMA")) {
      st->kind = Statement::kCreateKeyspace;
      st->if_not_exists = if_not_exists();
      st->name = identifier();
      keyspace_options(st.get());
      return st;
    }
    if (accept_keyword("TABLE") || accept_keyword("COLUMNFAMILY")) {
      st->kind = Statement::kCreateTable;
      st->if_not_exists = if_not_exists();
      qualified(&st->keyspace, &st->name);
      table_body(st.get());
      return st;
    }
    if (accept_keyword("TYPE")) {
      st->kind = Statement::kCreateType;
      st->if_not_exists = if_not_exists();
      qualified(&st->keyspace, &st->name);
      expect_symbol("(");
      do {
        ColumnDef f;
        f.name = identifier();
        f.type_text = type_text();
        st->columns.push_back(f);
      } while (accept_symbol(","));
      expect_symbol(")");
      return st;
    }
    bool custom = accept_keyword("CUSTOM");
    if (accept_keyword("INDEX")) {
      st->kind = Statement::kCreateIndex;
      st->if_not_exists = if_not_exists();
      // The index name is optional: CREATE INDEX ON t (c) leaves it empty.
      if (!is_keyword("ON")) st->name = identifier();
      expect_keyword("ON");
      qualified(&st->keyspace, &st->table);
      expect_symbol("(");
      // The bracket tells KEYS(m) from a column named keys: (keys(m)) gives the kind keys and the
      // target m, while (keys) gives the target keys and sets no kind.
      if ((is_keyword("KEYS") || is_keyword("VALUES") || is_keyword("ENTRIES") ||
           is_keyword("FULL")) &&
          peek(1).kind == Token::kSymbol && peek(1).text == "(") {
        st->index_target_kind = lower(next().text);
        expect_symbol("(");
        st->index_target = identifier();
        expect_symbol(")");
      } else {
        st->index_target = identifier();
      }
      expect_symbol(")");
      if (accept_keyword("USING")) {
        if (peek().kind != Token::kString) unexpected();
        st->index_class = next().text;
        if (accept_keyword("WITH")) {
          expect_keyword("OPTIONS");
          expect_symbol("=");
          st->options.emplace_back("options", term());
        }
      } else if (custom) {
        // A CUSTOM index has to name its class with USING; for a plain index that clause is
        // optional.
        unexpected();
      }
      return st;
    }
    unexpected();
  }

  void table_body(Statement* st) {
    expect_symbol("(");
    do {
      // Both words are tested, so a column named primary that is followed by its type is still
      // read as a column.
      if (is_keyword("PRIMARY") && is_keyword("KEY", 1)) {
        next();
        next();
        expect_symbol("(");
        // An inner bracket holds a composite partition key: ((a, b), c) gives the partition key a,
        // b and the clustering column c, while (a, b) gives the partition key a and the clustering
        // column b.
        if (accept_symbol("(")) {
          do
            st->partition_key.push_back(identifier());
          while (accept_symbol(","));
          expect_symbol(")");
        } else {
          st->partition_key.push_back(identifier());
        }
        while (accept_symbol(","))
          st->clustering.push_back(identifier());
        expect_symbol(")");
        // In a do-while loop, continue jumps to the condition, so the comma after the key clause
        // is still consumed.
        continue;
      }
      ColumnDef c;
      c.name = identifier();
      c.type_text = type_text();
      if (accept_keyword("STATIC")) c.is_static = true;
      if (is_keyword("PRIMARY")) {
        next();
        expect_keyword("KEY");
        if (!st->partition_key.empty())
          throw_invalid("Multiple PRIMARY KEYs specifed (exactly one required)");
        st->partition_key.push_back(c.name);
      }
      st->columns.push_back(c);
    } while (accept_symbol(","));
    expect_symbol(")");
    // Tested only after the closing bracket, because the key clause may stand before, between or
    // after the columns.
    if (st->partition_key.empty()) throw_invalid("No PRIMARY KEY specifed (exactly one required)");
    if (accept_keyword("WITH")) {
      do {
        if (accept_keyword("CLUSTERING")) {
          expect_keyword("ORDER");
          expect_keyword("BY");
          expect_symbol("(");
          do {
            std::string col = identifier();
            bool desc = false;
            if (accept_keyword("DESC"))
              desc = true;
            else
              accept_keyword("ASC");
            st->clustering_order.emplace_back(col, desc);
          } while (accept_symbol(","));
          expect_symbol(")");
        } else if (accept_keyword("COMPACT")) {
          expect_keyword("STORAGE");
          st->compact_storage = true;
        } else {
          std::string opt = identifier();
          expect_symbol("=");
          st->options.emplace_back(opt, term());
        }
      } while (accept_keyword("AND"));
    }
  }

  // Consumes a type and returns its source text (the engine parses it against its schema).
  std::string type_text() {
    // The offsets of the first and last consumed tokens cut the type out of the source, so
    // map<text, int> keeps its spacing. skip_type() consumes at least one token or throws, which
    // keeps pos_ - 1 in range.
    size_t begin = peek().begin;
    skip_type();
    return text_.substr(begin, toks_[pos_ - 1].end - begin);
  }

  // Checks only the shape: a string, or a name with an optional keyspace and optional parameters.
  // Whether the type exists is not tested here, so a misspelt name passes.
  void skip_type() {
    DepthGuard guard(&depth_);
    const Token& t = peek();
    if (t.kind == Token::kString) {
      next();
      return;
    }
    identifier();
    if (accept_symbol(".")) identifier();
    if (accept_symbol("<")) {
      do
        skip_type();
      while (accept_symbol(","));
      expect_symbol(">");
    }
  }

public:
  // Builds the type itself, where type_text() only copies its source. Built-in names are tried
  // first, then frozen and the collections, and what is left is looked up as a user type. A quoted
  // name skips the first two steps, so "text" in double quotes means a user type.
  TypePtr type(const std::string& keyspace, const TypeResolver* resolver) {
    DepthGuard guard(&depth_);
    const Token& t = peek();
    if (t.kind == Token::kString) {
      next();
      auto ty = std::make_shared<Type>();
      ty->kind = Kind::kCustom;
      ty->name = t.text;
      return ty;
    }
    bool quoted = t.kind == Token::kQuotedIdent;
    std::string name = identifier();
    if (!quoted) {
      struct Native {
        const char* name;
        Kind kind;
      };
      static const Native natives[] = {
          {"ascii", Kind::kAscii},       {"bigint", Kind::kBigint},
          {"blob", Kind::kBlob},         {"boolean", Kind::kBoolean},
          {"counter", Kind::kCounter},   {"date", Kind::kDate},
          {"decimal", Kind::kDecimal},   {"double", Kind::kDouble},
          {"duration", Kind::kDuration}, {"float", Kind::kFloat},
          {"inet", Kind::kInet},         {"int", Kind::kInt},
          {"smallint", Kind::kSmallint}, {"text", Kind::kVarchar},
          {"time", Kind::kTime},         {"timestamp", Kind::kTimestamp},
          {"timeuuid", Kind::kTimeuuid}, {"tinyint", Kind::kTinyint},
          {"uuid", Kind::kUuid},         {"varchar", Kind::kVarchar},
          {"varint", Kind::kVarint},
      };
      for (const auto& n : natives) {
        // A dot after the name makes it a keyspace, so date.address is the type address in the
        // keyspace date.
        if (name == n.name && !is_symbol(".")) return make_type(n.kind);
      }
      if (name == "frozen" && is_symbol("<")) {
        next();
        auto inner = type(keyspace, resolver);
        expect_symbol(">");
        // The flag is set on a copy, because inner may be an object shared with the resolver, and
        // marking that one would freeze its other uses as well.
        auto f = std::make_shared<Type>(*inner);
        f->frozen = true;
        return f;
      }
      if ((name == "list" || name == "set" || name == "map" || name == "tuple") && is_symbol("<")) {
        next();
        auto ty = std::make_shared<Type>();
        ty->kind = name == "list"  ? Kind::kList
                   : name == "set" ? Kind::kSet
                   : name == "map" ? Kind::kMap
                                   : Kind::kTuple;
        do
          ty->params.push_back(type(keyspace, resolver));
        while (accept_symbol(","));
        expect_symbol(">");
        // A map takes two parameters, a list or a set one; a tuple may have any number from one
        // up.
        size_t want = ty->kind == Kind::kMap ? 2 : 1;
        if (ty->kind != Kind::kTuple && ty->params.size() != want)
          throw_invalid("Invalid collection type " + name);
        if (ty->kind == Kind::kTuple) ty->frozen = true; // tuples are always frozen
        return ty;
      }
    }
    std::string ks = keyspace;
    if (accept_symbol(".")) {
      ks = name;
      name = identifier();
    }
    // Without a resolver a user type is always unknown. An unqualified name is looked up in the
    // keyspace passed in by the caller.
    TypePtr udt = resolver ? resolver->find_user_type(ks, name) : nullptr;
    if (!udt) throw_invalid("Unknown type " + ks + "." + name);
    return udt;
  }

private:
  // The index is the number of markers read so far: in UPDATE t USING TTL ? SET v = ? WHERE k = ?
  // they get 0, 1 and 2. A name used twice gets two entries. Terms therefore have to be parsed
  // once and in text order, as reading one again would add a second marker.
  TermPtr marker_term(const std::string& name) {
    auto t = std::make_shared<Term>();
    t->kind = Term::kMarker;
    t->marker = static_cast<int>(markers_.size());
    t->text = name;
    markers_.push_back(BindMarker{name});
    return t;
  }

  // Nested literals and types recurse; a bound keeps hostile input from exhausting the stack.
  struct DepthGuard {
    // Terms and types count on the same counter: level 64 is accepted and level 65 throws. When
    // the constructor throws, the destructor does not run and the count stays raised, which no
    // longer matters because the exception ends the parse.
    explicit DepthGuard(int* d) : depth(d) {
      if (++*depth > kMaxDepth)
        syntax("Literal or type nested more than " + std::to_string(kMaxDepth) + " levels deep");
    }
    ~DepthGuard() { --*depth; }
    int* depth;
  };
  static constexpr int kMaxDepth = 64;

  // The first token decides which method reads the value, and apart from markers that method
  // consumes the token itself. A quoted identifier ends in the error case, because a column name
  // is not a value here.
  TermPtr term() {
    DepthGuard guard(&depth_);
    const Token& t = peek();
    switch (t.kind) {
    case Token::kMarker: next(); return marker_term("");
    case Token::kNamedMarker: next(); return marker_term(t.text);
    case Token::kString: return literal(Term::kString);
    case Token::kInteger: return literal(Term::kInteger);
    case Token::kFloat: return literal(Term::kFloat);
    case Token::kUuid: return literal(Term::kUuid);
    case Token::kBlob: return literal(Term::kBlob);
    case Token::kDuration: return literal(Term::kDuration);
    case Token::kSymbol:
      if (t.text == "-") return negative_term();
      if (t.text == "[") return list_term();
      if (t.text == "(") return tuple_term();
      if (t.text == "{") return brace_term();
      unexpected();
    case Token::kIdent: return word_term();
    default: unexpected();
    }
  }

  // The next token's text as a term of `kind`.
  TermPtr literal(Term::Kind kind) {
    auto r = std::make_shared<Term>();
    r->kind = kind;
    r->text = next().text;
    return r;
  }

  // -1, -1.5, -1h, -NaN, -Infinity.
  TermPtr negative_term() {
    next();
    auto r = std::make_shared<Term>();
    const Token& n = peek();
    if (n.kind == Token::kInteger || n.kind == Token::kFloat || n.kind == Token::kDuration) {
      r->kind = n.kind == Token::kInteger ? Term::kInteger
                : n.kind == Token::kFloat ? Term::kFloat
                                          : Term::kDuration;
      // The sign and the number are separate tokens, joined here into one text: - and 1.5 become a
      // float term with the text -1.5.
      r->text = "-" + next().text;
      return r;
    }
    if (n.kind == Token::kIdent && (iequals(n.text, "NaN") || iequals(n.text, "Infinity"))) {
      r->kind = Term::kFloat;
      r->text = "-" + next().text;
      return r;
    }
    unexpected();
  }

  // Terms up to `close`, separated by commas, into `items` (the opening bracket is read).
  void term_list(const char* close, std::vector<TermPtr>* items) {
    // At least one term is needed, so callers that allow an empty list test for the closing
    // bracket first. tuple_term() does not, which makes () an error.
    do
      items->push_back(term());
    while (accept_symbol(","));
    expect_symbol(close);
  }

  TermPtr list_term() {
    next();
    auto r = std::make_shared<Term>();
    r->kind = Term::kList;
    if (!accept_symbol("]")) term_list("]", &r->items);
    return r;
  }

  TermPtr tuple_term() {
    next();
    auto r = std::make_shared<Term>();
    r->kind = Term::kTuple;
    term_list(")", &r->items);
    return r;
  }

  // {...}: a udt literal, a map or a set.
  TermPtr brace_term() {
    next();
    auto r = std::make_shared<Term>();
    if (accept_symbol("}")) {
      r->kind = Term::kMapOrUdt; // empty: a set or a map, decided by the receiver
      return r;
    }
    // A udt literal has bare identifiers as keys: {street: 'x', "Zip": 1}.
    bool udt = (peek().kind == Token::kIdent || peek().kind == Token::kQuotedIdent) &&
               peek(1).kind == Token::kSymbol && peek(1).text == ":" &&
               !(peek().kind == Token::kIdent &&
                 (iequals(peek().text, "true") || iequals(peek().text, "false") ||
                  iequals(peek().text, "null") || iequals(peek().text, "NaN") ||
                  iequals(peek().text, "Infinity")));
    // The words true, false, null, NaN and Infinity before a colon are values and not field names,
    // so {true: 1} goes on to be read as a map.
    if (udt) {
      r->kind = Term::kMapOrUdt;
      do {
        std::string field = identifier();
        expect_symbol(":");
        // The field name is stored as a string key too, so entries has the same shape for a udt
        // literal and a map. field_names is filled only in this branch and tells the two apart.
        auto key = std::make_shared<Term>();
        key->kind = Term::kString;
        key->text = field;
        r->field_names.push_back(field);
        r->entries.emplace_back(key, term());
      } while (accept_symbol(","));
      expect_symbol("}");
      return r;
    }
    // The token after the first term decides: {1: 2} is a map and {1, 2} a set. The later elements
    // have to follow the same form, so {1: 2, 3} is refused.
    TermPtr first = term();
    if (accept_symbol(":")) {
      r->kind = Term::kMapOrUdt;
      r->entries.emplace_back(first, term());
      while (accept_symbol(",")) {
        TermPtr k = term();
        expect_symbol(":");
        r->entries.emplace_back(k, term());
      }
    } else {
      r->kind = Term::kSet;
      r->items.push_back(first);
      while (accept_symbol(","))
        r->items.push_back(term());
    }
    expect_symbol("}");
    return r;
  }

  // null, true, false, NaN, Infinity or a function call.
  TermPtr word_term() {
    const Token& t = peek();
    auto r = std::make_shared<Term>();
    if (iequals(t.text, "null")) {
      next();
      r->kind = Term::kNull;
      return r;
    }
    if (iequals(t.text, "true") || iequals(t.text, "false")) {
      r->kind = Term::kBool;
      r->text = lower(next().text);
      return r;
    }
    if (iequals(t.text, "NaN") || iequals(t.text, "Infinity")) return literal(Term::kFloat);
    // Any other bare word is a value only when a bracket follows it, as in now(); a plain column
    // name ends in the error below.
    if (peek(1).kind == Token::kSymbol && peek(1).text == "(") {
      r->kind = Term::kFunction;
      r->text = lower(next().text);
      next();
      if (!accept_symbol(")")) term_list(")", &r->items);
      return r;
    }
    unexpected();
  }

  // TTL and TIMESTAMP may come in either order, joined by AND. When one is repeated, the later
  // term replaces the earlier one.
  void using_clause(Statement* st) {
    do {
      if (accept_keyword("TTL")) {
        st->ttl = term();
      } else if (accept_keyword("TIMESTAMP")) {
        st->timestamp = term();
      } else {
        unexpected();
      }
    } while (accept_keyword("AND"));
  }

  void conditions(Statement* st) {
    // IF EXISTS / IF NOT EXISTS / IF col = v ...: parsed so the error names the real cause.
    if (!accept_keyword("IF")) return;
    st->conditional = true;
    if (accept_keyword("EXISTS")) return;
    if (accept_keyword("NOT")) {
      expect_keyword("EXISTS");
      st->if_not_exists = true;
      return;
    }
    st->column_conditions = true;
    do {
      // The column and its value are read and dropped; only the flags set above reach the
      // statement. term() still registers markers, so the ? in IF v = ? takes an index like the
      // others.
      identifier();
      if (accept_keyword("IN")) {
        term();
        continue;
      }
      if (peek().kind != Token::kSymbol) unexpected();
      next();
      term();
    } while (accept_keyword("AND"));
  }

  StatementPtr insert() {
    auto st = std::make_shared<Statement>();
    st->kind = Statement::kInsert;
    expect_keyword("INTO");
    qualified(&st->keyspace, &st->name);
    if (is_keyword("JSON")) throw_invalid("INSERT JSON is not supported by the simulator");
    expect_symbol("(");
    do
      st->insert_columns.push_back(identifier());
    while (accept_symbol(","));
    expect_symbol(")");
    expect_keyword("VALUES");
    expect_symbol("(");
    do
      st->insert_values.push_back(term());
    while (accept_symbol(","));
    expect_symbol(")");
    // Columns and values are paired by position, so the lists have to be equally long: (a, b)
    // VALUES (1) is refused.
    if (st->insert_columns.size() != st->insert_values.size()) {
      throw_invalid("Unmatched column names/values");
    }
    // The order is fixed: a condition written after USING is left unread here and refused by
    // parse() or batch() as unexpected input.
    if (is_keyword("IF")) conditions(st.get());
    if (accept_keyword("USING")) using_clause(st.get());
    return st;
  }

  void where_clause(Statement* st) {
    do {
      Relation r;
      r.column = identifier();
      if (accept_keyword("IN")) {
        r.op = "IN";
        // IN ? keeps one marker that stands for the whole list, while IN (?, ?) becomes a tuple
        // term with a marker for each element.
        if (peek().kind == Token::kMarker || peek().kind == Token::kNamedMarker) {
          r.value = term();
        } else {
          expect_symbol("(");
          auto list = std::make_shared<Term>();
          list->kind = Term::kTuple;
          // An empty list is allowed: IN () gives a tuple term without items.
          if (!accept_symbol(")")) {
            do
              list->items.push_back(term());
            while (accept_symbol(","));
            expect_symbol(")");
          }
          r.value = list;
        }
      } else if (accept_keyword("CONTAINS")) {
        throw_invalid("CONTAINS relations are not supported by the simulator");
      } else {
        if (peek().kind != Token::kSymbol) unexpected();
        std::string op = peek().text;
        if (op != "=" && op != "<" && op != "<=" && op != ">" && op != ">=") unexpected();
        next();
        r.op = op;
        r.value = term();
      }
      st->where.push_back(r);
    } while (accept_keyword("AND"));
  }

  StatementPtr update() {
    auto st = std::make_shared<Statement>();
    st->kind = Statement::kUpdate;
    qualified(&st->keyspace, &st->name);
    if (accept_keyword("USING")) using_clause(st.get());
    expect_keyword("SET");
    do {
      Assignment a;
      a.column = identifier();
      if (accept_symbol("[")) {
        a.element = term();
        expect_symbol("]");
        expect_symbol("=");
        a.value = term();
      } else {
        expect_symbol("=");
        // c = c + v, c = c - v, l = v + l
        if ((peek().kind == Token::kIdent || peek().kind == Token::kQuotedIdent) &&
            peek(1).kind == Token::kSymbol && (peek(1).text == "+" || peek(1).text == "-")) {
          // Restoring the cursor is enough to go back, because no term has been parsed since and
          // so no marker was added.
          size_t save = pos_;
          std::string other = identifier();
          if (other == a.column) {
            // For c = c + 1 only the 1 is kept as the value, with kAdd as the operation. Both
            // names come from identifier(), so C = c + 1 matches as well.
            a.op = next().text == "+" ? Assignment::kAdd : Assignment::kSubtract;
            a.value = term();
          } else {
            // Going back hands the word to term(), which takes words such as NaN as values and
            // reports a different column at its own position.
            pos_ = save;
            a.value = term();
          }
        } else {
          a.value = term();
          if (accept_symbol("+")) {
            // The column after the plus has to be the one assigned: l = [1] + l gives kPrepend
            // with the list [1] as the value.
            if (identifier() != a.column) unexpected();
            a.op = Assignment::kPrepend;
          }
        }
      }
      st->assignments.push_back(a);
    } while (accept_symbol(","));
    expect_keyword("WHERE");
    where_clause(st.get());
    conditions(st.get());
    return st;
  }

  StatementPtr del() {
    auto st = std::make_shared<Statement>();
    st->kind = Statement::kDelete;
    // Without this test FROM itself would be read as a column name. DELETE FROM t leaves
    // delete_columns empty, meaning that no column was named.
    if (!is_keyword("FROM")) {
      do
        st->delete_columns.push_back(identifier());
      while (accept_symbol(","));
    }
    expect_keyword("FROM");
    qualified(&st->keyspace, &st->name);
    if (accept_keyword("USING")) using_clause(st.get());
    expect_keyword("WHERE");
    where_clause(st.get());
    conditions(st.get());
    return st;
  }

  StatementPtr select() {
    auto st = std::make_shared<Statement>();
    st->kind = Statement::kSelect;
    if (accept_keyword("JSON")) st->select_json = true;
    accept_keyword("DISTINCT");
    if (accept_symbol("*")) {
      st->select_star = true;
    } else {
      do {
        // The bracket tells the function from a column named count, which is read as an ordinary
        // selector below.
        if (is_keyword("COUNT") && peek(1).kind == Token::kSymbol && peek(1).text == "(") {
          next();
          next();
          if (!accept_symbol("*")) {
            if (peek().kind == Token::kInteger)
              next();
            else
              identifier();
          }
          expect_symbol(")");
          st->select_count = true;
          std::string alias = "count";
          if (accept_keyword("AS")) alias = identifier();
          // The empty column name marks the count among the selectors; its alias is count unless
          // AS gives another.
          st->selectors.emplace_back("", alias);
          continue;
        }
        std::string col = identifier();
        std::string alias = col;
        if (accept_keyword("AS")) alias = identifier();
        st->selectors.emplace_back(col, alias);
      } while (accept_symbol(","));
    }
    expect_keyword("FROM");
    qualified(&st->keyspace, &st->name);
    if (accept_keyword("WHERE")) where_clause(st.get());
    if (accept_keyword("ORDER")) {
      expect_keyword("BY");
      do {
        // ORDER BY uses the same field that CREATE TABLE fills for its clustering order: true
        // means DESC, and false stands for ASC or no direction.
        st->clustering_order.emplace_back(identifier(), false);
        if (accept_keyword("DESC"))
          st->clustering_order.back().second = true;
        else
          accept_keyword("ASC");
      } while (accept_symbol(","));
    }
    if (accept_keyword("LIMIT")) st->limit = term();
    if (accept_keyword("ALLOW")) {
      expect_keyword("FILTERING");
      st->allow_filtering = true;
    }
    return st;
  }

  StatementPtr batch() {
    auto st = std::make_shared<Statement>();
    st->kind = Statement::kBatch;
    if (accept_keyword("UNLOGGED"))
      st->batch_type = 1;
    else if (accept_keyword("COUNTER"))
      st->batch_type = 2;
    expect_keyword("BATCH");
    if (accept_keyword("USING")) using_clause(st.get());
    // At the end of the text the next token is not APPLY either, but then no branch matches and
    // unexpected() throws, so an unfinished batch does not loop forever.
    while (!is_keyword("APPLY")) {
      StatementPtr child;
      if (accept_keyword("INSERT"))
        child = insert();
      else if (accept_keyword("UPDATE"))
        child = update();
      else if (accept_keyword("DELETE"))
        child = del();
      else
        unexpected();
      st->children.push_back(child);
      // The semicolon between the statements of a batch is optional.
      accept_symbol(";");
    }
    expect_keyword("APPLY");
    expect_keyword("BATCH");
    return st;
  }

  StatementPtr drop() {
    auto st = std::make_shared<Statement>();
    if (accept_keyword("KEYSPACE") || accept_keyword("SCHEMA")) {
      st->kind = Statement::kDropKeyspace;
      st->if_exists = if_exists();
      st->name = identifier();
    } else if (accept_keyword("TABLE") || accept_keyword("COLUMNFAMILY")) {
      st->kind = Statement::kDropTable;
      st->if_exists = if_exists();
      qualified(&st->keyspace, &st->name);
    } else if (accept_keyword("TYPE")) {
      st->kind = Statement::kDropType;
      st->if_exists = if_exists();
      qualified(&st->keyspace, &st->name);
    } else if (accept_keyword("INDEX")) {
      st->kind = Statement::kDropIndex;
      st->if_exists = if_exists();
      qualified(&st->keyspace, &st->name);
    } else {
      unexpected();
    }
    return st;
  }

  // A reference and not a copy, so the string has to outlive the parser. parse_statement() and
  // parse_type() keep to this by using the parser within a single expression.
  const std::string& text_;
  std::vector<Token> toks_;
  size_t pos_ = 0;
  int depth_ = 0;
  std::vector<BindMarker> markers_;
};

} // namespace

StatementPtr parse_statement(const std::string& text) {
  return Parser(text).parse();
}

TypePtr parse_type(const std::string& text, const std::string& keyspace,
                   const TypeResolver* resolver, std::string* error) {
  try {
    // The constructor tokenizes the text inside the try block, so a CqlError raised there is
    // caught as well. Other exceptions pass through to the caller.
    return Parser(text).type_only(keyspace, resolver);
  } catch (const CqlError& e) {
    if (error) *error = e.message;
    return nullptr;
  }
}

// A name in double quotes loses the outer pair, and each doubled quote inside becomes a single
// one, so "a""b" yields a"b. Another name is folded to lower case, as identifier() does.
std::string normalize_identifier(const std::string& raw) {
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
    std::string v;
    for (size_t i = 1; i + 1 < raw.size(); ++i) {
      v.push_back(raw[i]);
      // The bound on i + 2 keeps the closing quote from being taken as the second half of a pair.
      if (raw[i] == '"' && i + 2 < raw.size() && raw[i + 1] == '"') ++i;
    }
    return v;
  }
  return lower(raw);
}

// The reverse of normalize_identifier(). A name stays bare only if it begins with a lower-case
// letter and holds nothing but lower-case letters, digits and underscores: table_1 is returned as
// it is, Table becomes "Table", and a"b becomes "a""b". An empty name becomes a pair of quotes.
std::string quote_identifier(const std::string& name) {
  bool plain = !name.empty() && (std::islower(static_cast<unsigned char>(name[0])));
  for (char c : name) {
    if (!(std::islower(static_cast<unsigned char>(c)) ||
          std::isdigit(static_cast<unsigned char>(c)) || c == '_')) {
      plain = false;
    }
  }
  if (plain) return name;
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q.push_back('"');
    q.push_back(c);
  }
  return q + "\"";
}

} // namespace qorsim
