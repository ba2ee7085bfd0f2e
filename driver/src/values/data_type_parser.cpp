/*
 * Turns two spellings of a column type into DataType objects: the server's marshal class names,
 * with parameters in parentheses, and CQL text such as frozen<list<int>>. Each parser runs a
 * cursor over its text, reads the outer name, cuts the parameters out as raw strings and calls
 * itself on each of them one level deeper, so the cursors only balance brackets. A failure below
 * gives a null result that is passed up, so no partly built type gets out. Native types come from
 * the caller's NativeDataTypes. User types are built from the class text itself, but in CQL text
 * they are looked up through a UserTypeResolver.
 */
#include "values/data_type_parser.hpp"

#include "core/logger.hpp"
#include "core/utils.hpp"

#include <utility>

namespace cass {

namespace {

// These names are compared as prefixes, so one test serves both a bare class name and a class text
// that still has its parameters attached.
const char REVERSED_TYPE[] = "org.apache.cassandra.db.marshal.ReversedType";
const char FROZEN_TYPE[] = "org.apache.cassandra.db.marshal.FrozenType";
const char COMPOSITE_TYPE[] = "org.apache.cassandra.db.marshal.CompositeType";
const char COLLECTION_TYPE[] = "org.apache.cassandra.db.marshal.ColumnToCollectionType";
const char LIST_TYPE[] = "org.apache.cassandra.db.marshal.ListType";
const char SET_TYPE[] = "org.apache.cassandra.db.marshal.SetType";
const char MAP_TYPE[] = "org.apache.cassandra.db.marshal.MapType";
const char UDT_TYPE[] = "org.apache.cassandra.db.marshal.UserType";
const char TUPLE_TYPE[] = "org.apache.cassandra.db.marshal.TupleType";

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// Brackets, commas, colons and quotes are left out, so a name ends where its parameters, the next
// item or a field's type begins.
bool is_identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '&' ||
         c == '+' || c == '-' || c == '.' || c == '_';
}

// Two digits make one byte: "6b73" gives 0x6b and 0x73, the text "ks". An odd length or a non-hex
// digit fails, and out may then hold the bytes decoded so far. An empty string succeeds with an
// empty result, so callers that need a name must test for that themselves.
bool from_hex(const std::string& hex, std::string* out) {
  out->clear();
  if (hex.size() % 2 != 0) return false;
  out->reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = hex_value(hex[i]);
    int low = hex_value(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out->push_back(static_cast<char>((high << 4) | low));
  }
  return true;
}

bool decode_hex_parameter(const std::string& hex, std::string* out) {
  if (from_hex(hex, out)) return true;
  LOG_ERROR("Invalid hex string \"%s\" for parameter", hex.c_str());
  return false;
}

// Each nesting level costs a recursive call, so this limit bounds the stack that a type text can
// use. A depth equal to the maximum is still accepted.
bool too_deep(const std::string& type, int depth) {
  if (depth <= MAX_TYPE_NESTING_DEPTH) return false;
  LOG_ERROR("Type nested more than %d levels deep in '%s'", MAX_TYPE_NESTING_DEPTH, type.c_str());
  return true;
}

// Cursor over one class-name text.
class ClassNameCursor {
public:
  // Raw texts, each a name with its bracketed arguments still attached, ready for another
  // parse_one.
  typedef std::vector<std::string> TypeParams;
  // The first string is the name already decoded from hex, the second the raw type text.
  typedef std::vector<std::pair<std::string, std::string>> NameAndTypeParams;

  explicit ClassNameCursor(const std::string& text) : text_(text), pos_(0) { skip_blank(); }

  bool is_eos() const { return pos_ >= text_.size(); }
  // Needs a cursor that is not at the end; callers test is_eos() first.
  char current() const { return text_[pos_]; }

  // Returns an empty string and leaves the cursor in place when no identifier character stands
  // here, so callers must be ready for an empty name.
  std::string read_next_identifier() {
    size_t start = pos_;
    while (!is_eos() && is_identifier_char(current()))
      ++pos_;
    return text_.substr(start, pos_ - start);
  }

  void skip_blank() {
    while (!is_eos() && is_blank(current()))
      ++pos_;
  }

  // Blanks and at most one comma; false at the end of the text.
  bool skip_blank_and_comma() {
    // Stopping at a second comma makes a missing item visible: "(A,,B)" yields A, an empty item
    // and B, and the empty one is later refused for lack of a class name.
    bool comma_found = false;
    while (!is_eos()) {
      char c = current();
      if (c == ',') {
        if (comma_found) return true;
        comma_found = true;
      } else if (!is_blank(c)) {
        return true;
      }
      ++pos_;
    }
    return false;
  }

  // Copies a balanced "(...)" group, outer parentheses included, without looking at what is
  // inside. A name followed by ")", "," or the end of the text has no arguments, which is a
  // success with empty args.
  bool read_raw_arguments(std::string* args) {
    args->clear();
    skip_blank();
    if (is_eos() || current() == ')' || current() == ',') return true;
    if (current() != '(') {
      parse_error("Expected '('");
      return false;
    }
    size_t start = pos_;
    int open = 0;
    for (; !is_eos(); ++pos_) {
      char c = current();
      if (c == '(') {
        ++open;
      } else if (c == ')') {
        // For "(A(B),C),D" the count goes 1, 2, 1, 0, so the group ends at the second ")" and the
        // cursor is left at the comma before D.
        if (--open == 0) break;
      }
    }
    if (is_eos()) {
      parse_error("Expected ')'");
      return false;
    }
    ++pos_;
    args->assign(text_, start, pos_ - start);
    return true;
  }

  // Reads one whole item as text, for instance a map type with both its parameters. Nested types
  // are not parsed here; parse_one does that with a new cursor. On failure out is left untouched.
  bool read_one(std::string* out) {
    skip_blank();
    std::string name = read_next_identifier();
    std::string args;
    if (!read_raw_arguments(&args)) return false;
    *out = name + args;
    return true;
  }

  // Expects the cursor right after the class name. A name with nothing behind it succeeds with no
  // parameters, so each caller decides whether an empty list is acceptable.
  bool get_type_params(TypeParams* params) {
    params->clear();
    if (is_eos()) return true;
    if (current() != '(') {
      parse_error("Expected '(' before type parameters");
      return false;
    }
    ++pos_;
    for (;;) {
      if (!skip_blank_and_comma()) {
        parse_error("Unexpected end of string");
        return false;
      }
      if (current() == ')') {
        ++pos_;
        return true;
      }
      std::string param;
      if (!read_one(&param)) return false;
      params->push_back(param);
    }
  }

  // The cursor stands just after "(".
  bool get_name_and_type_params(NameAndTypeParams* params) {
    for (;;) {
      if (!skip_blank_and_comma()) {
        parse_error("Unexpected end of string");
        return false;
      }
      if (current() == ')') {
        ++pos_;
        return true;
      }
      std::string name;
      // Names are sent as hex, so one with blanks, commas or parentheses cannot upset the
      // splitting. The colon is not an identifier character and therefore ends the hex digits.
      if (!decode_hex_parameter(read_next_identifier(), &name)) return false;
      skip_blank();
      if (is_eos() || current() != ':') {
        parse_error("Expected ':'");
        return false;
      }
      ++pos_;
      skip_blank();
      std::string type;
      if (!read_one(&type)) return false;
      params->push_back(std::make_pair(name, type));
    }
  }

  // Clears params before filling it, which get_name_and_type_params leaves to its caller. A bare
  // class name gives an empty list and counts as success.
  bool get_collection_params(NameAndTypeParams* params) {
    params->clear();
    if (is_eos()) return true;
    if (current() != '(') {
      parse_error("Expected '(' before collection parameters");
      return false;
    }
    ++pos_;
    return get_name_and_type_params(params);
  }

  // The opening parenthesis of a user type's parameters.
  bool expect_open() {
    skip_blank();
    if (is_eos() || current() != '(') {
      parse_error("Expected '(' after the user type class name");
      return false;
    }
    ++pos_;
    return true;
  }

  // The index is where the cursor stood when the problem was noticed, which for an unclosed
  // parenthesis is the end of the text.
  void parse_error(const char* reason) const {
    LOG_ERROR("Error parsing '%s' at %u index: %s", text_.c_str(), static_cast<unsigned>(pos_),
              reason);
  }

private:
  std::string text_;
  size_t pos_;
};

// The single parameter of a FrozenType or ReversedType.
bool get_nested_class_name(const std::string& type, std::string* out) {
  ClassNameCursor cursor(type);
  cursor.read_next_identifier();
  ClassNameCursor::TypeParams params;
  if (!cursor.get_type_params(&params) || params.size() != 1) return false;
  *out = params[0];
  return true;
}

// The prefix tests look at the very first character, so a leading blank would hide a wrapper or a
// class name from them.
std::string skip_leading_blanks(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size() && is_blank(text[pos]))
    ++pos;
  return text.substr(pos);
}

} // namespace

bool DataTypeClassNameParser::is_reversed(StringRef type) {
  return type.starts_with(REVERSED_TYPE);
}
bool DataTypeClassNameParser::is_frozen(StringRef type) {
  return type.starts_with(FROZEN_TYPE);
}
// True only for the ColumnToCollectionType entry of a composite; a ListType, SetType or MapType
// text answers false.
bool DataTypeClassNameParser::is_collection(StringRef type) {
  return type.starts_with(COLLECTION_TYPE);
}
bool DataTypeClassNameParser::is_tuple_type(StringRef type) {
  return type.starts_with(TUPLE_TYPE);
}
bool DataTypeClassNameParser::is_user_type(StringRef type) {
  return type.starts_with(UDT_TYPE);
}

DataType::ConstPtr DataTypeClassNameParser::parse_one(const std::string& type,
                                                      const NativeDataTypes& native_types) {
  return parse_one(type, native_types, 0);
}

// The frozen flag is local to each call, so a frozen outer type does not make its elements frozen.
// Only wrappers written directly around a type count for it.
DataType::ConstPtr DataTypeClassNameParser::parse_one(const std::string& type,
                                                      const NativeDataTypes& native_types,
                                                      int depth) {
  if (too_deep(type, depth)) return DataType::NIL;

  // Wrappers may be nested (a reversed frozen list); each one is taken off in turn.
  bool frozen = false;
  std::string class_text = skip_leading_blanks(type);
  // For ReversedType(FrozenType(ListType(X))) the loop runs twice, sets frozen on the second pass
  // and leaves ListType(X) at depth 2, so X is parsed at depth 3. The reversed order is not part
  // of the resulting type; parse_with_composite records it separately.
  while (is_frozen(class_text) || is_reversed(class_text)) {
    if (is_frozen(class_text)) frozen = true;
    std::string inner;
    if (!get_nested_class_name(class_text, &inner)) return DataType::NIL;
    class_text = skip_leading_blanks(inner);
    // Wrappers are removed by a loop, not by recursion, so they have to be counted by hand to fall
    // under the same limit.
    if (too_deep(type, ++depth)) return DataType::NIL;
  }

  ClassNameCursor cursor(class_text);
  std::string next = cursor.read_next_identifier();
  if (next.empty()) {
    cursor.parse_error("Expected a class name");
    return DataType::NIL;
  }

  ClassNameCursor::TypeParams params;
  if (StringRef(next).starts_with(LIST_TYPE) || StringRef(next).starts_with(SET_TYPE)) {
    // At least one parameter is required and the first is the element; a bare list or set name
    // gives the null type.
    if (!cursor.get_type_params(&params) || params.empty()) return DataType::NIL;
    DataType::ConstPtr element = parse_one(params[0], native_types, depth + 1);
    if (!element) return DataType::NIL;
    if (StringRef(next).starts_with(LIST_TYPE)) return CollectionType::list(element, frozen);
    return CollectionType::set(element, frozen);
  }

  if (StringRef(next).starts_with(MAP_TYPE)) {
    if (!cursor.get_type_params(&params) || params.size() < 2) return DataType::NIL;
    DataType::ConstPtr key = parse_one(params[0], native_types, depth + 1);
    if (!key) return DataType::NIL;
    DataType::ConstPtr value = parse_one(params[1], native_types, depth + 1);
    if (!value) return DataType::NIL;
    return CollectionType::map(key, value, frozen);
  }

  // User types and tuples are frozen in every schema that has them (a 2.1 user-type column
  // is always written frozen); only another frozen type is unexpected.
  if (frozen && !StringRef(next).starts_with(UDT_TYPE) &&
      !StringRef(next).starts_with(TUPLE_TYPE)) {
    // Only a warning: parsing goes on and the flag is dropped, since the native and custom types
    // returned below are not given it.
    LOG_WARN("Got a frozen type for something other than a collection, "
             "this driver might be too old for your version of Cassandra");
  }

  if (StringRef(next).starts_with(UDT_TYPE)) {
    // The layout is keyspace, hex type name, then hexname:type pairs.
    // UserType(ks,61646472,7a6970:T) gives keyspace "ks", type "addr" and a field "zip" of type T.
    // The first two items have no colon, so they are read one by one before the pair reader takes
    // over.
    if (!cursor.expect_open()) return DataType::NIL;
    std::string keyspace;
    if (!cursor.read_one(&keyspace)) return DataType::NIL;
    // The result can be ignored: if the text ends here, the type name reads as empty and the check
    // below refuses it.
    cursor.skip_blank_and_comma();
    std::string hex_name;
    if (!cursor.read_one(&hex_name)) return DataType::NIL;
    std::string type_name;
    if (!decode_hex_parameter(hex_name, &type_name)) return DataType::NIL;
    // Empty hex decodes without an error, so a missing name is caught here.
    if (keyspace.empty() || type_name.empty()) {
      LOG_ERROR("UDT has no keyspace or type name");
      return DataType::NIL;
    }
    cursor.skip_blank_and_comma();
    ClassNameCursor::NameAndTypeParams raw_fields;
    if (!cursor.get_name_and_type_params(&raw_fields)) return DataType::NIL;
    UserType::FieldVec fields;
    for (const auto& raw_field : raw_fields) {
      DataType::ConstPtr field_type = parse_one(raw_field.second, native_types, depth + 1);
      // One unreadable field rejects the whole user type; skipping it would shift the position of
      // every later field.
      if (!field_type) return DataType::NIL;
      fields.push_back(UserType::Field(raw_field.first, field_type));
    }
    return DataType::ConstPtr(new UserType(keyspace, type_name, fields, true));
  }

  if (StringRef(next).starts_with(TUPLE_TYPE)) {
    // A tuple name without parameters is accepted and gives a tuple with no items, unlike list,
    // set and map, which need theirs.
    if (!cursor.get_type_params(&params)) return DataType::NIL;
    DataType::Vec items;
    for (const std::string& param : params) {
      DataType::ConstPtr item = parse_one(param, native_types, depth + 1);
      if (!item) return DataType::NIL;
      items.push_back(item);
    }
    return DataType::ConstPtr(new TupleType(items, true));
  }

  // An unknown class is not an error: it becomes a custom type under its class name, without any
  // parameters that followed it. The native object is returned as it is and shared between all
  // types that use it.
  const DataType::ConstPtr& native = native_types.by_class_name(next);
  if (native) return native;
  return DataType::ConstPtr(new CustomType(next));
}

// Parses a text that may describe several components at once. The result is null if any component
// or collection fails to parse.
ParseResult::Ptr
DataTypeClassNameParser::parse_with_composite(const std::string& type,
                                              const NativeDataTypes& native_types) {
  ClassNameCursor cursor(type);
  std::string next = cursor.read_next_identifier();

  if (!StringRef(next).starts_with(COMPOSITE_TYPE)) {
    DataType::ConstPtr data_type = parse_one(type, native_types, 0);
    if (!data_type) return ParseResult::Ptr();
    // Only the outermost wrapper decides the reversed flag, because next is the first identifier
    // of the text.
    return ParseResult::Ptr(
        new ParseResult(data_type, is_reversed(next), skip_leading_blanks(type)));
  }

  ClassNameCursor::TypeParams params;
  if (!cursor.get_type_params(&params)) return ParseResult::Ptr();
  if (params.empty()) {
    LOG_ERROR("Expected at least one subclass type for a composite type");
    return ParseResult::Ptr();
  }

  ParseResult::CollectionMap collections;
  size_t count = params.size();
  const std::string& last = params.back();
  if (is_collection(last)) {
    // The collections entry describes named collections and is not a component. With parameters A,
    // B and ColumnToCollectionType(6c:L), count drops from 3 to 2 and the map gets "l" with the
    // type parsed from L.
    --count;
    ClassNameCursor collection_cursor(last);
    collection_cursor.read_next_identifier();
    ClassNameCursor::NameAndTypeParams raw_collections;
    if (!collection_cursor.get_collection_params(&raw_collections)) return ParseResult::Ptr();
    for (const auto& raw : raw_collections) {
      // Starts at depth 1 because the enclosing class already used level 0; the components below
      // do the same.
      DataType::ConstPtr collection_type = parse_one(raw.second, native_types, 1);
      if (!collection_type) return ParseResult::Ptr();
      collections[raw.first] = collection_type;
    }
  }

  DataType::Vec types;
  std::vector<bool> reversed;
  std::vector<std::string> texts;
  // The three vectors grow together, so index i means the same component in each.
  for (size_t i = 0; i < count; ++i) {
    DataType::ConstPtr data_type = parse_one(params[i], native_types, 1);
    if (!data_type) return ParseResult::Ptr();
    types.push_back(data_type);
    // The parameter text is tested, not the parsed type, because parse_one removes the wrapper.
    // read_one has already skipped leading blanks, so the prefix test works directly.
    reversed.push_back(is_reversed(params[i]));
    texts.push_back(params[i]);
  }
  return ParseResult::Ptr(new ParseResult(types, reversed, texts, collections));
}

namespace {

// Cursor over one CQL type text.
class CqlCursor {
public:
  typedef std::vector<std::string> TypeParams;

  explicit CqlCursor(const std::string& text) : text_(text), pos_(0) { skip_blank(); }

  bool is_eos() const { return pos_ >= text_.size(); }
  char current() const { return text_[pos_]; }

  void skip_blank() {
    while (!is_eos() && is_blank(current()))
      ++pos_;
  }

  // Takes at most one comma, like its class-name counterpart, but does not report the end of the
  // text, so callers test is_eos() afterwards.
  void skip_blank_and_comma() {
    bool comma_found = false;
    while (!is_eos()) {
      char c = current();
      if (c == ',') {
        if (comma_found) return;
        comma_found = true;
      } else if (!is_blank(c)) {
        return;
      }
      ++pos_;
    }
  }

  // A name in double quotes (a doubled quote stays inside), a class name in single quotes, or a
  // plain name. Quotes are kept.
  std::string read_type() {
    size_t start = pos_;
    if (!is_eos() && (current() == '"' || current() == '\'')) {
      char quote = current();
      ++pos_;
      while (!is_eos()) {
        if (current() == quote) {
          // A doubled quote is stepped over as a pair, so "a""b" is read as one name and does not
          // end after the a.
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        ++pos_;
      }
    } else {
      while (!is_eos() && (is_identifier_char(current()) || current() == '"'))
        ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

  // Splits "<...>" into raw parameter texts. A bare name gives an empty list and success; list,
  // set, map, tuple and frozen then refuse it through their own count checks.
  bool parse_type_parameters(TypeParams* params) {
    params->clear();
    if (is_eos()) return true;
    skip_blank_and_comma();
    if (is_eos()) return true;
    if (current() != '<') {
      LOG_ERROR("Expecting char %u of %s to be '<' but '%c' found", static_cast<unsigned>(pos_),
                text_.c_str(), current());
      return false;
    }
    ++pos_;
    for (;;) {
      skip_blank_and_comma();
      if (is_eos()) return true;
      if (current() == '>') {
        ++pos_;
        return true;
      }
      skip_blank();
      std::string name = read_type();
      std::string raw;
      if (!read_raw_type_parameters(&raw)) return false;
      params->push_back(name + raw);
    }
  }

  // Copies a balanced "<...>" group, brackets included, and leaves its content unparsed. For
  // "<text, list<int>>" the count goes 1, 2, 1, 0, so the inner ">" does not end the group.
  bool read_raw_type_parameters(std::string* out) {
    out->clear();
    skip_blank();
    if (is_eos() || current() == '>' || current() == ',') return true;
    if (current() != '<') {
      LOG_ERROR("Expecting char %u of %s to be '<' but '%c' found", static_cast<unsigned>(pos_),
                text_.c_str(), current());
      return false;
    }
    size_t start = pos_;
    int open = 0;
    bool in_quotes = false;
    for (; !is_eos(); ++pos_) {
      char c = current();
      if (c == '"') {
        // Angle brackets inside a double-quoted name are not counted. A doubled quote flips the
        // flag twice and so leaves it unchanged.
        in_quotes = !in_quotes;
      } else if (!in_quotes) {
        if (c == '<') {
          ++open;
        } else if (c == '>') {
          if (--open == 0) break;
        }
      }
    }
    if (is_eos()) {
      LOG_ERROR("Angle brackets not closed in type %s", text_.c_str());
      return false;
    }
    ++pos_;
    out->assign(text_, start, pos_ - start);
    return true;
  }

private:
  std::string text_;
  size_t pos_;
};

// The text inside matching quotes, with doubled quotes made single; false when the closing quote
// is missing.
bool unquote(const std::string& name, std::string* out) {
  // Needs a name that is not empty; parse has checked this before. The size test refuses a lone
  // quote, which would otherwise match itself as its own closing quote.
  char quote = name[0];
  if (name.size() < 2 || name.back() != quote) return false;
  out->clear();
  // For "a""b" the loop adds a, adds one quote and skips its twin, then adds b, giving a"b. The
  // closing quote is outside the range.
  for (size_t i = 1; i + 1 < name.size(); ++i) {
    out->push_back(name[i]);
    if (name[i] == quote) ++i; // the second of a doubled pair
  }
  return true;
}

} // namespace

DataType::ConstPtr DataTypeCqlNameParser::parse(const std::string& type,
                                                const NativeDataTypes& native_types,
                                                UserTypeResolver* user_types, bool is_frozen) {
  return parse(type, native_types, user_types, is_frozen, 0);
}

// is_frozen applies to the type named at the start of this text. Nested parameters are parsed with
// false, so frozen<list<list<int>>> gives a frozen outer list whose element list is not frozen.
DataType::ConstPtr DataTypeCqlNameParser::parse(const std::string& type,
                                                const NativeDataTypes& native_types,
                                                UserTypeResolver* user_types, bool is_frozen,
                                                int depth) {
  if (too_deep(type, depth)) return DataType::NIL;

  CqlCursor cursor(type);
  std::string name = cursor.read_type();
  if (name.empty()) {
    LOG_ERROR("No type name in '%s'", type.c_str());
    return DataType::NIL;
  }

  // Handled before the lower-casing because class names depend on case. The whole quoted text
  // becomes the custom type's name; it is not passed to the class-name parser.
  if (name[0] == '\'') {
    std::string class_name;
    if (!unquote(name, &class_name) || class_name.empty()) {
      LOG_ERROR("Invalid custom type class name in '%s'", type.c_str());
      return DataType::NIL;
    }
    return DataType::ConstPtr(new CustomType(class_name));
  }

  bool quoted = name[0] == '"';
  if (quoted) {
    // A quoted name keeps its case; it can only name a user type.
    std::string unquoted;
    if (!unquote(name, &unquoted) || unquoted.empty()) {
      LOG_ERROR("Invalid quoted type name in '%s'", type.c_str());
      return DataType::NIL;
    }
    name = unquoted;
  } else {
    // Unquoted CQL names ignore case, so INT finds the native int and an unquoted user type is
    // looked up in lower case.
    for (char& c : name)
      c = ascii_tolower(c);

    // Native types are returned before is_frozen is ever used, so frozen<int> is simply the shared
    // int type.
    const DataType::ConstPtr& native = native_types.by_cql_name(name);
    if (native) return native;

    CqlCursor::TypeParams params;
    if (name == "list" || name == "set") {
      if (!cursor.parse_type_parameters(&params)) return DataType::NIL;
      if (params.size() != 1) {
        if (name == "list") {
          LOG_ERROR("Expecting single parameter for list %s", type.c_str());
        } else {
          LOG_ERROR("Expecting single parameter for set %s", type.c_str());
        }
        return DataType::NIL;
      }
      DataType::ConstPtr element = parse(params[0], native_types, user_types, false, depth + 1);
      if (!element) return DataType::NIL;
      if (name == "list") return CollectionType::list(element, is_frozen);
      return CollectionType::set(element, is_frozen);
    }

    if (name == "map") {
      if (!cursor.parse_type_parameters(&params)) return DataType::NIL;
      // The count must match exactly, whereas the class-name parser accepts a map with more than
      // two parameters and ignores the rest.
      if (params.size() != 2) {
        LOG_ERROR("Expecting two parameters for map %s", type.c_str());
        return DataType::NIL;
      }
      DataType::ConstPtr key = parse(params[0], native_types, user_types, false, depth + 1);
      if (!key) return DataType::NIL;
      DataType::ConstPtr value = parse(params[1], native_types, user_types, false, depth + 1);
      if (!value) return DataType::NIL;
      return CollectionType::map(key, value, is_frozen);
    }

    if (name == "tuple") {
      if (!cursor.parse_type_parameters(&params)) return DataType::NIL;
      if (params.empty()) {
        LOG_ERROR("Expecting at least a one parameter for tuple %s", type.c_str());
        return DataType::NIL;
      }
      DataType::Vec items;
      for (const std::string& param : params) {
        DataType::ConstPtr item = parse(param, native_types, user_types, false, depth + 1);
        if (!item) return DataType::NIL;
        items.push_back(item);
      }
      // Here a tuple is frozen only when the text says so, while the class-name parser marks each
      // tuple as frozen.
      return DataType::ConstPtr(new TupleType(items, is_frozen));
    }

    if (name == "frozen") {
      if (!cursor.parse_type_parameters(&params)) return DataType::NIL;
      if (params.size() != 1) {
        LOG_ERROR("Expecting single parameter for frozen keyword %s", type.c_str());
        return DataType::NIL;
      }
      // The keyword makes no type of its own: it parses its parameter with the flag set. It still
      // uses up a level, so a long chain of frozen<frozen<...>> also meets the depth limit.
      return parse(params[0], native_types, user_types, true, depth + 1);
    }

    if (name == "empty") return DataType::ConstPtr(new CustomType("empty"));
  }

  // A null resolver is allowed as long as the text names no user type. Any name not recognised
  // above ends up here, so a misspelt native type is also reported as a user type.
  if (user_types == nullptr) {
    LOG_ERROR("No keyspace to find the user type '%s' in", name.c_str());
    return DataType::NIL;
  }
  // The resolver's own type object (or a variant sharing its field list), so the fields read
  // later for that type are seen through every column that names it.
  SharedRefPtr<const UserType> user_type = user_types->resolve_user_type(name, is_frozen);
  if (!user_type) {
    LOG_ERROR("Unable to resolve the user type '%s'", name.c_str());
    return DataType::NIL;
  }
  // The resolver may answer with a type whose flag differs from the one asked for. That object can
  // be in use elsewhere and must not be changed, so a variant with the right flag is made instead.
  if (user_type->is_frozen() == is_frozen) return user_type;
  return user_type->with_frozen(is_frozen);
}

} // namespace cass
