// The address text of Qor\Inet: a strict parser of IPv4 and IPv6 text with messages that say
// where a text went wrong, and the formatter of the text form.
#ifndef QOR_PHP_UTIL_INET_HPP
#define QOR_PHP_UTIL_INET_HPP

#include "php_driver.hpp"

#include <cstddef>

// The tokens of an address text.
enum php_driver_inet_token {
  PHP_DRIVER_INET_TOKEN_END,           // the end of the text
  PHP_DRIVER_INET_TOKEN_COLON,         // ":"
  PHP_DRIVER_INET_TOKEN_DOT,           // "."
  PHP_DRIVER_INET_TOKEN_HEX_FIELD,     // 1 to 4 hexadecimal digits, at least one a letter
  PHP_DRIVER_INET_TOKEN_ADDRESS_FIELD, // 1 to 4 decimal digits
  PHP_DRIVER_INET_TOKEN_ILLEGAL        // any other character
};

// The next token of text[position, length): its kind, its text (a field lower-cased, at most 4
// characters and a NUL) in token, its length in *token_length and where the next token starts
// in *next. A longer run of digits is cut after 4 characters; the rest starts the next token. A
// NUL inside the text is an illegal character, never the end.
php_driver_inet_token php_driver_inet_next_token(const char* text, size_t length, size_t position,
                                                 char token[5], size_t* token_length, size_t* next);

// The name of a token kind as the parser's messages give it ("end of address", "colon", ...).
const char* php_driver_inet_token_name(php_driver_inet_token kind);

// Parses the whole text (length bytes). On success fills *out (length 4 or 16) and returns true;
// otherwise throws Qor\Exception\InvalidArgumentException saying what is wrong and where, leaves
// *out as it was and returns false.
bool php_driver_inet_from_text(const char* text, size_t length, CassInet* out);

// The text form in a new request-allocated string: "a.b.c.d" for an address of fewer than 5
// bytes, else eight groups of lower-case hexadecimal without leading zeros, never compressed.
zend_string* php_driver_inet_to_text(const CassInet& inet);

#endif
