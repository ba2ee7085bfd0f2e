// Byte helpers of the value classes.
#ifndef QOR_PHP_UTIL_BYTES_HPP
#define QOR_PHP_UTIL_BYTES_HPP

#include "php_driver.hpp"

#include <cstddef>

// Writes "0x" and two lowercase hexadecimal digits per byte into a new NUL-terminated buffer in
// request memory, owned by the caller (efree); out_length is 2 * length + 2.
void php_driver_hex_from_bytes(const char* bytes, size_t length, char** out, size_t* out_length);

#endif
