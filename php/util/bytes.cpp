/*
 * Turns raw bytes into prefixed hexadecimal text, using one table lookup per half byte.
 */
#include "util/bytes.hpp"

void php_driver_hex_from_bytes(const char* bytes, size_t length, char** out, size_t* out_length) {
  static const char digits[] = "0123456789abcdef";
  // safe_emalloc checks 2 * length + 3 for overflow.
  char* text = static_cast<char*>(safe_emalloc(2, length, 3));
  char* p = text;
  *p++ = '0';
  *p++ = 'x';
  for (size_t i = 0; i < length; ++i) {
    // Unsigned, because a negative char would give a negative index; 0xa7 splits into 10 and 7,
    // "a7".
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    *p++ = digits[byte >> 4];
    *p++ = digits[byte & 0x0f];
  }
  *p = '\0';
  *out = text;
  *out_length = 2 * length + 2;
}
