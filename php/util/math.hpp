// Numbers to and from text and bytes, independent of the C library's locale: the parsers of
// script text into 32-bit and 64-bit integers, floats, GNU MP integers and decimals; the writers
// of GNU MP integers and decimals as text; and the big-endian two's complement bytes in which the
// native protocol carries varint and decimal values.
//
// Every parser returns 1 on success and 0 on failure, after throwing the module's exception for
// the text; the caller then returns at once. The text is read for exactly `length` bytes: text
// after an embedded NUL is refused.
#ifndef QOR_PHP_UTIL_MATH_HPP
#define QOR_PHP_UTIL_MATH_HPP

#include "php_driver.hpp"

#include <gmp.h>

#include <cstddef>
#include <cstdint>

// Integers: optional leading white space, an optional "+" or "-", an optional base prefix ("0b"
// binary, "0x" hexadecimal, a leading "0" octal), then digits of that base only. The minimum of
// each range is accepted.
int php_driver_text_to_int(const char* text, size_t length, int32_t* out);
int php_driver_text_to_bigint(const char* text, size_t length, int64_t* out);

// What strtof / strtod read in the C locale, the whole text.
int php_driver_text_to_float(const char* text, size_t length, float* out);
int php_driver_text_to_double(const char* text, size_t length, double* out);

// Integers as above with no range limit (GNU MP also skips white space between digits).
int php_driver_text_to_varint(const char* text, size_t length, mpz_t out);

// Decimal digits with at most one "." and an optional exponent, or an integer as for varint; the
// number is *unscaled * 10^-*scale.
int php_driver_text_to_decimal(const char* text, size_t length, mpz_t unscaled, int32_t* scale);

// Base-10 text in request memory (release with efree), NUL-terminated, and its length.
void php_driver_varint_to_text(const mpz_t value, char** text, size_t* length);

// The decimal text form of unscaled * 10^-scale ("12.34", "0.005", "1.23E+4"), allocated as above.
void php_driver_decimal_to_text(const mpz_t unscaled, int32_t scale, char** text, size_t* length);

// The integer that big-endian two's complement bytes encode (0 for no bytes).
void php_driver_mpz_from_twos_complement(const unsigned char* bytes, size_t size, mpz_t out);

// The big-endian two's complement bytes of value in a buffer from malloc (release with free):
// the shortest form for negative numbers, and always with a leading 0x00 for positive ones.
unsigned char* php_driver_mpz_to_twos_complement(const mpz_t value, size_t* size);

#endif
