// Qor\Float, Qor\Decimal and Qor\Varint, where the tree has them already.
#ifndef QOR_PHP_UTIL_PENDING_NUMBERS_HPP
#define QOR_PHP_UTIL_PENDING_NUMBERS_HPP

#if __has_include("Qor/Float.hpp") && __has_include("Qor/Decimal.hpp") &&                          \
                                                    __has_include("Qor/Varint.hpp")
#include "Qor/Decimal.hpp"
#include "Qor/Float.hpp"
#include "Qor/Varint.hpp"
#define PHP_DRIVER_HAVE_FLOAT_DECIMAL_VARINT 1
#else
#define PHP_DRIVER_HAVE_FLOAT_DECIMAL_VARINT 0
#endif

#endif
