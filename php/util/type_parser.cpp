/*
 * Turns the text of a column validator into a type object in two passes over different data. The
 * parser pulls one token at a time from the text and grows a tree of nodes; the conversion then
 * walks that tree from the outer name inward, building the types of the parameters before the type
 * that holds them. The two report failure differently: the parser throws at once, with a position,
 * while the conversion only leaves its result undefined, and php_driver_parse_validator_type turns
 * that into an exception. The nodes point into the text, so the text must stay in place until the
 * tree is freed.
 */
#include "util/type_parser.hpp"

#include "Qor/Exception.hpp"
#include "util/types.hpp"

#include <Zend/zend_exceptions.h>

#include <climits>
#include <cstring>

namespace {

// Pairs a full class name with a value type. Two names may share a type: both TimestampType and
// DateType give the timestamp type, while SimpleDateType gives the date type.
struct class_name_entry {
  const char* name;
  int type;
};

// Real validators nest a few levels deep; the limit keeps the recursive conversion of a hostile
// text from exhausting the stack.
constexpr int MAX_NESTING = 64;

// Searched from the top for an exact name, so the order of the entries does not matter. A new
// entry whose type is not scalar also needs a case in php_driver_type_from_parse_node, or its
// conversion ends undefined.
const class_name_entry class_names[] = {
    {"org.apache.cassandra.db.marshal.AsciiType", CASS_VALUE_TYPE_ASCII},
    {"org.apache.cassandra.db.marshal.LongType", CASS_VALUE_TYPE_BIGINT},
    {"org.apache.cassandra.db.marshal.ShortType", CASS_VALUE_TYPE_SMALL_INT},
    {"org.apache.cassandra.db.marshal.ByteType", CASS_VALUE_TYPE_TINY_INT},
    {"org.apache.cassandra.db.marshal.BytesType", CASS_VALUE_TYPE_BLOB},
    {"org.apache.cassandra.db.marshal.BooleanType", CASS_VALUE_TYPE_BOOLEAN},
    {"org.apache.cassandra.db.marshal.CounterColumnType", CASS_VALUE_TYPE_COUNTER},
    {"org.apache.cassandra.db.marshal.DecimalType", CASS_VALUE_TYPE_DECIMAL},
    {"org.apache.cassandra.db.marshal.DoubleType", CASS_VALUE_TYPE_DOUBLE},
    {"org.apache.cassandra.db.marshal.FloatType", CASS_VALUE_TYPE_FLOAT},
    {"org.apache.cassandra.db.marshal.InetAddressType", CASS_VALUE_TYPE_INET},
    {"org.apache.cassandra.db.marshal.Int32Type", CASS_VALUE_TYPE_INT},
    {"org.apache.cassandra.db.marshal.UTF8Type", CASS_VALUE_TYPE_VARCHAR},
    {"org.apache.cassandra.db.marshal.TimestampType", CASS_VALUE_TYPE_TIMESTAMP},
    {"org.apache.cassandra.db.marshal.DateType", CASS_VALUE_TYPE_TIMESTAMP},
    {"org.apache.cassandra.db.marshal.SimpleDateType", CASS_VALUE_TYPE_DATE},
    {"org.apache.cassandra.db.marshal.TimeType", CASS_VALUE_TYPE_TIME},
    {"org.apache.cassandra.db.marshal.UUIDType", CASS_VALUE_TYPE_UUID},
    {"org.apache.cassandra.db.marshal.IntegerType", CASS_VALUE_TYPE_VARINT},
    {"org.apache.cassandra.db.marshal.TimeUUIDType", CASS_VALUE_TYPE_TIMEUUID},
    {"org.apache.cassandra.db.marshal.MapType", CASS_VALUE_TYPE_MAP},
    {"org.apache.cassandra.db.marshal.SetType", CASS_VALUE_TYPE_SET},
    {"org.apache.cassandra.db.marshal.ListType", CASS_VALUE_TYPE_LIST},
    {"org.apache.cassandra.db.marshal.TupleType", CASS_VALUE_TYPE_TUPLE},
    {"org.apache.cassandra.db.marshal.UserType", CASS_VALUE_TYPE_UDT},
};

// These three names wrap another type and are not in the table above. The callers strip them
// first; a wrapper looked up in the table would come out as a custom type.
const char REVERSED[] = "org.apache.cassandra.db.marshal.ReversedType";
const char FROZEN[] = "org.apache.cassandra.db.marshal.FrozenType";
const char COMPOSITE[] = "org.apache.cassandra.db.marshal.CompositeType";

// Names match by their full length: "org.apache.cassandra.db.marshal.Int32" is no Int32Type.
bool is_named(const php_driver_parse_node* node, const char* name) {
  // The node's name is a slice of the text with no NUL after it, so the lengths are compared first
  // and memcmp then stays inside the slice.
  size_t length = strlen(name);
  return node->name_length == length && memcmp(node->name, name, length) == 0;
}

bool is_wrapper(const php_driver_parse_node* node) {
  return is_named(node, REVERSED) || is_named(node, FROZEN) || is_named(node, COMPOSITE);
}

int value_type_from_class_name(const php_driver_parse_node* node) {
  for (const class_name_entry& entry : class_names) {
    if (is_named(node, entry.name)) return entry.type;
  }
  // An unknown class name is not an error: it becomes a custom type that carries its own text.
  return CASS_VALUE_TYPE_CUSTOM;
}

// The memory comes zeroed, so the links are null and the name is empty until the parser sets it.
// The node knows its parent, but the parent learns of it only through append_child.
php_driver_parse_node* new_node(php_driver_parse_node* parent) {
  auto* node = static_cast<php_driver_parse_node*>(ecalloc(1, sizeof(php_driver_parse_node)));
  node->parent = parent;
  return node;
}

// Adds at the end, keeping the parameters in text order, which the conversion relies on: a map's
// key comes before its value. The last_child link saves walking the list.
void append_child(php_driver_parse_node* parent, php_driver_parse_node* child) {
  child->prev = parent->last_child;
  if (parent->last_child != nullptr) {
    parent->last_child->next = child;
  } else {
    parent->first_child = child;
  }
  parent->last_child = child;
}

// The precision of "%.*s" is an int, so a larger length is capped instead of wrapping to a
// negative number.
int clamp(size_t value) {
  return value > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// The error messages show the whole text, read with its length.
void throw_unexpected(int token, long position, const char* text, size_t length,
                      const char* expected) {
  zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                          "Unexpected %s at position %ld in string \"%.*s\", expected %s",
                          php_driver_class_name_token_name(token), position, clamp(length), text,
                          expected);
}

// In NAME_EXPECTED the current node is still nameless. In AFTER_NAME it has a name and may open a
// parameter list. In AFTER_CLOSE it is the node whose list has just closed, which cannot open a
// second one.
enum parse_state { NAME_EXPECTED, AFTER_NAME, AFTER_CLOSE };

const char EXPECT_CLASS_NAME[] = "fully qualified class name";
const char EXPECT_AFTER_NAME[] = "opening/closing parenthesis or comma";
const char EXPECT_AFTER_CLOSE[] = "a comma, a closing parenthesis or an end of string";
const char EXPECT_END[] = "end of string";

// Gives 0 to 15 for a digit in either letter case, and -1 for anything else, so one sign test by
// the caller is enough.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the parameters by position: the keyspace as plain text, the type name in hexadecimal, then
// the fields. For "ks,61,62:X" the keyspace is "ks", the type name is "a", and the one field is
// "b" with the type that X names. The result is written only at the end, so a failed type leaves
// it undefined.
void user_type_from_parse_node(php_driver_parse_node* node, zval* result) {
  zval user_type;
  php_driver_user_type_type_new(&user_type);
  php_driver_type* self = php_driver_type_from_zval(&user_type);
  php_driver_parse_node* child = node->first_child;
  if (child != nullptr) {
    self->keyspace = zend_string_init(child->name, child->name_length, 0);
    child = child->next;
  }
  if (child != nullptr) {
    self->type_name = php_driver_hex_to_text(child->name, child->name_length);
    child = child->next;
  }
  // The rest comes in pairs: a field name in hexadecimal, then the field's type. A name that does
  // not decode, a field type that names no Type or a name given twice fails the whole type.
  while (child != nullptr && child->next != nullptr) {
    php_driver_parse_node* type_node = child->next;
    zend_string* name = php_driver_hex_to_text(child->name, child->name_length);
    if (name == nullptr) {
      zval_ptr_dtor(&user_type);
      return;
    }
    zval field;
    php_driver_type_from_parse_node(type_node, &field);
    // The test for an undefined type must come first, since the second call would otherwise be
    // handed a field without a type.
    bool added = Z_TYPE(field) != IS_UNDEF &&
                 php_driver_type_user_type_add_field(self, ZSTR_VAL(name), ZSTR_LEN(name), &field);
    zend_string_release(name);
    // The field is released here only if it was not added; an added one is left to the user type.
    // Releasing an undefined zval does nothing, so both kinds of failure can share this path.
    if (!added) {
      zval_ptr_dtor(&field);
      zval_ptr_dtor(&user_type);
      return;
    }
    child = type_node->next;
  }
  // Moves the one reference to the caller without counting another, so user_type must not be
  // released after this.
  ZVAL_COPY_VALUE(result, &user_type);
}

void throw_invalid_type() {
  zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0, "%s", "Invalid type");
}

} // namespace

// The words are placed after "Unexpected" in the messages. They are literals, so the caller has
// nothing to free.
const char* php_driver_class_name_token_name(int token) {
  switch (token) {
  case PHP_DRIVER_TOKEN_ILLEGAL: return "illegal character";
  case PHP_DRIVER_TOKEN_OPEN_PARENTHESIS: return "opening parenthesis";
  case PHP_DRIVER_TOKEN_CLOSE_PARENTHESIS: return "closing parenthesis";
  case PHP_DRIVER_TOKEN_COMMA: return "comma";
  case PHP_DRIVER_TOKEN_COLON: return "colon";
  case PHP_DRIVER_TOKEN_NAME: return "alphanumeric character";
  case PHP_DRIVER_TOKEN_END: return "end of string";
  default: return "unknown token";
  }
}

// Recurses into parameters but loops over siblings, so the stack grows with the nesting, which the
// parser limits, and not with the number of parameters. The names belong to the text and are not
// freed.
void php_driver_parse_node_free(php_driver_parse_node* node) {
  while (node != nullptr) {
    // The link has to be read before the node that holds it is freed.
    php_driver_parse_node* next = node->next;
    php_driver_parse_node_free(node->first_child);
    efree(node);
    node = next;
  }
}

int php_driver_class_name_next_token(const char* text, size_t length, const char** token_start,
                                     size_t* token_length) {
  *token_start = text;
  *token_length = 0;
  // The length is tested first, so no byte is read past the end of the text.
  if (length == 0 || text[0] == '\0') return PHP_DRIVER_TOKEN_END;
  char c = text[0];
  // A name must begin with a letter or a digit; a dot counts only after that. So "a.B" is one
  // name, while ".B" begins with an illegal character, as do a space and an underscore.
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    size_t n = 1;
    while (n < length) {
      char d = text[n];
      if (!((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z') || (d >= '0' && d <= '9') ||
            d == '.')) {
        break;
      }
      ++n;
    }
    *token_length = n;
    return PHP_DRIVER_TOKEN_NAME;
  }
  switch (c) {
  case '(': *token_length = 1; return PHP_DRIVER_TOKEN_OPEN_PARENTHESIS;
  case ')': *token_length = 1; return PHP_DRIVER_TOKEN_CLOSE_PARENTHESIS;
  case ',': *token_length = 1; return PHP_DRIVER_TOKEN_COMMA;
  case ':': *token_length = 1; return PHP_DRIVER_TOKEN_COLON;
  default: return PHP_DRIVER_TOKEN_ILLEGAL;
  }
}

// Follows one current node through the text. For "A(B,C)" the root is named A, "(" adds a child
// that is named B, "," adds its sibling C, and ")" makes A current again, so that the end of the
// string returns A. Each new node is linked into the tree at once, so freeing the root frees all
// of them.
int php_driver_parse_class_name(const char* text, size_t length, php_driver_parse_node** root) {
  php_driver_parse_node* top = new_node(nullptr);
  php_driver_parse_node* current = top;
  parse_state state = NAME_EXPECTED;
  int depth = 0;
  size_t offset = 0;
  for (;;) {
    const char* start;
    size_t token_length;
    int token =
        php_driver_class_name_next_token(text + offset, length - offset, &start, &token_length);
    size_t token_offset = static_cast<size_t>(start - text);
    // Moves past the token before it is judged, so each continue below resumes at the next one.
    offset = token_offset + token_length;
    if (token == PHP_DRIVER_TOKEN_ILLEGAL) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Illegal character \"%c\" at position %ld in \"%.*s\"",
                              text[token_offset], static_cast<long>(token_offset), clamp(length),
                              text);
      break;
    }
    // The position of the token's last character; the end of string has none, so it is the
    // position just before it.
    long position =
        token == PHP_DRIVER_TOKEN_END
            ? static_cast<long>(token_offset) - 1
            : static_cast<long>(token_offset + (token_length > 0 ? token_length : 1)) - 1;
    bool top_level = current->parent == nullptr;
    // This state is handled before the end of the string, so a missing name is an error even
    // there: an empty text, "A(" and "A()" all fail, while "A(B" is accepted further down.
    if (state == NAME_EXPECTED) {
      if (token != PHP_DRIVER_TOKEN_NAME) {
        throw_unexpected(token, position, text, length, EXPECT_CLASS_NAME);
        break;
      }
      current->name = start;
      current->name_length = token_length;
      state = AFTER_NAME;
      continue;
    }
    if (token == PHP_DRIVER_TOKEN_END) {
      // Parentheses left open at the end are forgiven.
      *root = top;
      return 0;
    }
    if (state == AFTER_NAME && token == PHP_DRIVER_TOKEN_NAME) {
      throw_unexpected(token, position, text, length, EXPECT_AFTER_NAME);
      break;
    }
    // After a closed list only a separator, another closing parenthesis or the end may follow:
    // "A(B)(C)" and "A(B)C" both fail.
    if (state == AFTER_CLOSE &&
        (token == PHP_DRIVER_TOKEN_OPEN_PARENTHESIS || token == PHP_DRIVER_TOKEN_COLON ||
         token == PHP_DRIVER_TOKEN_NAME)) {
      throw_unexpected(token, position, text, length, EXPECT_AFTER_CLOSE);
      break;
    }
    if (token == PHP_DRIVER_TOKEN_OPEN_PARENTHESIS) {
      // Depth counts the open parentheses, so 64 may be open at once and the next one throws. This
      // also bounds the recursion of the freeing, printing and converting functions.
      if (depth == MAX_NESTING) {
        zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                                "Types nested more than %d levels deep at position %ld in string "
                                "\"%.*s\"",
                                MAX_NESTING, position, clamp(length), text);
        break;
      }
      ++depth;
      php_driver_parse_node* child = new_node(current);
      append_child(current, child);
      current = child;
      state = NAME_EXPECTED;
      continue;
    }
    // A comma, a colon or a closing parenthesis: only inside parentheses.
    if (top_level) {
      // The root has no parent to close or to add a sibling to, so "A,B" and "A)" must stop here,
      // before current->parent is used below.
      throw_unexpected(token, position, text, length, EXPECT_END);
      break;
    }
    if (token == PHP_DRIVER_TOKEN_CLOSE_PARENTHESIS) {
      --depth;
      // Steps back to the node that owns the closed list. A comma that follows then adds a sibling
      // to that node, not to its last parameter.
      current = current->parent;
      state = AFTER_CLOSE;
      continue;
    }
    // A colon separates just as a comma does, so "62:X" becomes two neighbouring nodes, which is
    // how the user type conversion expects a field name and its type.
    php_driver_parse_node* sibling = new_node(current->parent);
    append_child(current->parent, sibling);
    current = sibling;
    state = NAME_EXPECTED;
  }
  // Every break above has thrown already and ends here, where the partly built tree is released.
  php_driver_parse_node_free(top);
  *root = nullptr;
  return -1;
}

void php_driver_parse_node_to_text(php_driver_parse_node* node, smart_str* text) {
  smart_str_appendl(text, node->name, node->name_length);
  if (node->first_child == nullptr) return;
  smart_str_appendc(text, '(');
  for (php_driver_parse_node* child = node->first_child; child != nullptr; child = child->next) {
    // Writes a space after the comma whatever the source had. The tokenizer treats a space as
    // illegal, so a text with several parameters cannot be fed back to this parser.
    if (child != node->first_child) smart_str_appends(text, ", ");
    php_driver_parse_node_to_text(child, text);
  }
  smart_str_appendc(text, ')');
}

zend_string* php_driver_hex_to_text(const char* hex, size_t length) {
  // Two digits make one byte, so an odd length cannot decode. An empty run is valid and gives an
  // empty string, not null.
  if (length % 2 != 0) return nullptr;
  zend_string* text = zend_string_alloc(length / 2, 0);
  for (size_t i = 0; i < length; i += 2) {
    int high = hex_digit(hex[i]);
    int low = hex_digit(hex[i + 1]);
    if (high < 0 || low < 0) {
      zend_string_efree(text);
      return nullptr;
    }
    // The first digit is the high half: "4a" gives 4 * 16 + 10 = 74, the letter J. A decoded byte
    // may also be zero, so the length has to be used, not a search for NUL.
    ZSTR_VAL(text)[i / 2] = static_cast<char>(high * 16 + low);
  }
  // zend_string_alloc leaves the bytes unset, so the terminator has to be written by hand.
  ZSTR_VAL(text)[length / 2] = '\0';
  return text;
}

void php_driver_type_from_parse_node(php_driver_parse_node* node, zval* result) {
  // Set first, so that every early return below means that the node names no type.
  ZVAL_UNDEF(result);
  // Wrappers are stripped at each level, so a list of frozen elements converts like a plain list.
  // The wrapper itself is not recorded here, and one without a parameter leads to null and no
  // type.
  while (node != nullptr && is_wrapper(node)) {
    node = node->first_child;
  }
  if (node == nullptr) return;
  int code = value_type_from_class_name(node);
  // A scalar needs nothing from its parameters, so any that follow its name are ignored.
  if (php_driver_is_scalar_type(code)) {
    php_driver_scalar_type_cached(code, result);
    return;
  }
  php_driver_parse_node* first = node->first_child;
  switch (code) {
  case CASS_VALUE_TYPE_CUSTOM: {
    smart_str text = {nullptr, 0};
    // A node keeps only its own name, so the text with its parameters is put together again from
    // the tree.
    php_driver_parse_node_to_text(node, &text);
    smart_str_0(&text);
    php_driver_custom_type_new(text.s != nullptr ? ZSTR_VAL(text.s) : "",
                               text.s != nullptr ? ZSTR_LEN(text.s) : 0, result);
    smart_str_free(&text);
    return;
  }
  case CASS_VALUE_TYPE_LIST:
  case CASS_VALUE_TYPE_SET: {
    // A list or set must name its element type. Only the first parameter is used.
    if (first == nullptr) return;
    zval element;
    php_driver_type_from_parse_node(first, &element);
    if (Z_TYPE(element) == IS_UNDEF) return;
    if (code == CASS_VALUE_TYPE_LIST) {
      php_driver_collection_type_new(&element, result);
    } else {
      php_driver_set_type_new(&element, result);
    }
    return;
  }
  case CASS_VALUE_TYPE_MAP: {
    if (first == nullptr || first->next == nullptr) return;
    zval key;
    zval value;
    php_driver_type_from_parse_node(first, &key);
    if (Z_TYPE(key) == IS_UNDEF) return;
    php_driver_type_from_parse_node(first->next, &value);
    if (Z_TYPE(value) == IS_UNDEF) {
      // No map exists yet to take the key, so it has to be released here when the value has no
      // type.
      zval_ptr_dtor(&key);
      return;
    }
    php_driver_map_type_new(&key, &value, result);
    return;
  }
  case CASS_VALUE_TYPE_TUPLE: {
    zval tuple;
    php_driver_tuple_type_new(&tuple);
    // Members are added in text order. A tuple without parameters passes the loop untouched and
    // gives a tuple type with no members; one member without a type fails the whole tuple.
    for (php_driver_parse_node* child = first; child != nullptr; child = child->next) {
      zval member;
      php_driver_type_from_parse_node(child, &member);
      if (Z_TYPE(member) == IS_UNDEF ||
          !php_driver_type_tuple_add_type(php_driver_type_from_zval(&tuple), &member)) {
        zval_ptr_dtor(&member);
        zval_ptr_dtor(&tuple);
        return;
      }
    }
    ZVAL_COPY_VALUE(result, &tuple);
    return;
  }
  case CASS_VALUE_TYPE_UDT: user_type_from_parse_node(node, result); return;
  default: return;
  }
}

int php_driver_parse_validator_type(const char* text, size_t length, bool* reversed, bool* frozen,
                                    zval* type) {
  php_driver_parse_node* root;
  // The parser has already thrown and released its tree, so there is nothing to clean up.
  if (php_driver_parse_class_name(text, length, &root) != 0) return -1;
  bool is_reversed = false;
  bool is_frozen = false;
  php_driver_parse_node* node = root;
  // Only wrappers above the type node set the flags; CompositeType is passed over and only its
  // first parameter is looked at.
  while (node != nullptr && is_wrapper(node)) {
    // Wrappers may come in either order and still set both flags. A ReversedType around a
    // FrozenType around a ListType gives reversed and frozen, while a FrozenType inside the list
    // leaves frozen false.
    if (is_named(node, REVERSED)) is_reversed = true;
    if (is_named(node, FROZEN)) is_frozen = true;
    node = node->first_child;
  }
  zval result;
  ZVAL_UNDEF(&result);
  if (node != nullptr) {
    php_driver_type_from_parse_node(node, &result);
  }
  // The conversion reads names from the nodes, so the tree can go only now, and it goes on success
  // and failure alike.
  php_driver_parse_node_free(root);
  // Reached, for example, by a MapType with one parameter. The outputs are written only below this
  // test, so a caller's variables keep their values on failure.
  if (Z_TYPE(result) == IS_UNDEF) {
    throw_invalid_type();
    return -1;
  }
  *reversed = is_reversed;
  *frozen = is_frozen;
  ZVAL_COPY_VALUE(type, &result);
  return 0;
}
