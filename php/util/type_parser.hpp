// The parser of the validator text that servers before 3.0 keep in their legacy schema tables: a
// marshal class name with parameters in parentheses, for example
// "org.apache.cassandra.db.marshal.ReversedType(org.apache.cassandra.db.marshal.Int32Type)".
// It turns the text into a Qor\Type and tells whether the column is reversed and frozen.
//
// Three stages: a tokenizer, a three-state parser that builds a tree of nodes in one pass, and
// the conversion of nodes into Types by class name.
#ifndef QOR_PHP_UTIL_TYPE_PARSER_HPP
#define QOR_PHP_UTIL_TYPE_PARSER_HPP

#include "php_driver.hpp"

#include <Zend/zend_smart_str.h>

#include <cstddef>

enum php_driver_class_name_token {
  PHP_DRIVER_TOKEN_ILLEGAL = 0,
  PHP_DRIVER_TOKEN_OPEN_PARENTHESIS = 1,
  PHP_DRIVER_TOKEN_CLOSE_PARENTHESIS = 2,
  PHP_DRIVER_TOKEN_COMMA = 3,
  PHP_DRIVER_TOKEN_COLON = 4,
  PHP_DRIVER_TOKEN_NAME = 5,
  PHP_DRIVER_TOKEN_END = 6,
};

// The name of a token kind in error messages ("comma", "end of string" ...).
const char* php_driver_class_name_token_name(int token);

// One node of the parse tree, allocated from request memory. `name` points into the parsed text
// (not copied), so a tree never outlives its text. A node's parameters are the nodes between
// the parentheses after its name, linked as siblings.
struct php_driver_parse_node {
  php_driver_parse_node* parent;
  const char* name;
  size_t name_length;
  php_driver_parse_node* first_child;
  php_driver_parse_node* last_child;
  php_driver_parse_node* next;
  php_driver_parse_node* prev;
};

// Releases a node, its parameters and the siblings that follow it.
void php_driver_parse_node_free(php_driver_parse_node* node);

// The next token of text (remaining bytes in length): its kind, where it starts and its length.
// A NUL byte, like the end of the text, is the end of string.
int php_driver_class_name_next_token(const char* text, size_t length, const char** token_start,
                                     size_t* token_length);

// Parses the text into a tree. 0 and the root on success; -1 after throwing
// Qor\Exception\InvalidArgumentException, the tree already released.
int php_driver_parse_class_name(const char* text, size_t length, php_driver_parse_node** root);

// Parses a column validator. 0 on success: `type` holds the Type (one reference, the caller's)
// and both flags are written. -1 after throwing Qor\Exception\InvalidArgumentException; nothing
// written.
int php_driver_parse_validator_type(const char* text, size_t length, bool* reversed, bool* frozen,
                                    zval* type);

// The Type that a node names; `result` is left IS_UNDEF when the node names none (no exception).
void php_driver_type_from_parse_node(php_driver_parse_node* node, zval* result);

// Appends the class-name text of a node and its parameters ("a.B(c.D, e.F)").
void php_driver_parse_node_to_text(php_driver_parse_node* node, smart_str* text);

// The bytes that an even-length run of hexadecimal digits stands for, or null when the text is
// not such a run.
zend_string* php_driver_hex_to_text(const char* hex, size_t length);

#endif
