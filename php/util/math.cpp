/*
 * Converts numbers between script text, GNU MP integers and big-endian two's complement bytes.
 * Integer text is split into sign, base and digits first; fixed-width values are then gathered by
 * hand with a range check, while unlimited ones go to GNU MP. Decimals reduce to an unscaled
 * integer plus a scale, and fall back to the varint parser for integers with a prefix or leading
 * zero. Input text needs a NUL after its `length` bytes, because the C library, GNU MP and the
 * error messages read up to it.
 */
#include "util/math.hpp"

#include "Qor/Exception.hpp"

#include <Zend/zend_exceptions.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

// The C locale, whatever a script has set with setlocale: strtof and strtod read "." as the
// decimal point only there.
locale_t c_locale() {
  // Created on the first call and kept for the life of the process, so later conversions share one
  // locale object.
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digit_value(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'Z') {
    return c - 'A' + 10;
  }
  // 99 is above every base in use, so callers refuse a non-digit with the same "digit >= base"
  // test that refuses a digit too large for the base.
  return 99;
}

// Where the digits of an integer text start, its sign and its base: leading white space, one
// "+" or "-", then "0b" (base 2) or "0x" (base 16), both skipped, or a "0" that selects base 8
// and stays, else base 10. Only lower-case "b" and "x" are prefixes.
struct integer_front {
  size_t digits;
  bool negative;
  int base;
};

// "-0x1F" gives negative, base 16 and digits at index 3. For "017" digits stays at the zero, so a
// lone "0" still has one digit to read. Blank text gives digits equal to length.
integer_front read_integer_front(const char* text, size_t length) {
  integer_front front{0, false, 10};
  size_t i = 0;
  while (i < length && is_space(text[i])) {
    ++i;
  }
  if (i < length && (text[i] == '+' || text[i] == '-')) {
    front.negative = text[i] == '-';
    ++i;
  }
  if (i < length && text[i] == '0') {
    if (i + 1 < length && text[i + 1] == 'b') {
      front.base = 2;
      i += 2;
    } else if (i + 1 < length && text[i + 1] == 'x') {
      front.base = 16;
      i += 2;
    } else {
      front.base = 8;
    }
  }
  front.digits = i;
  return front;
}

// A fixed-width integer: the magnitude is gathered unsigned, so the minimum of the range (whose
// magnitude is one more than the maximum) is read like any other value.
int text_to_integer(const char* text, size_t length, uint64_t max, const char* kind, int64_t* out) {
  integer_front front = read_integer_front(text, length);
  size_t i = front.digits;
  uint64_t magnitude = 0;
  bool overflow = false;
  const uint64_t base = static_cast<uint64_t>(front.base);
  for (; i < length; ++i) {
    uint64_t digit = static_cast<uint64_t>(digit_value(text[i]));
    if (digit >= base) {
      break;
    }
    // Tests before multiplying, since unsigned arithmetic would wrap silently. After an overflow
    // the loop still runs on, to find where the digits end.
    if (magnitude > (UINT64_MAX - digit) / base) {
      overflow = true;
    } else {
      magnitude = magnitude * base + digit;
    }
  }
  // A negative value may reach max + 1: for int, "-2147483648" passes and "2147483648" does not.
  // This test comes before the one for trailing characters, so "3000000000x" is reported as out of
  // range.
  if (i > front.digits && (overflow || magnitude > max + (front.negative ? 1 : 0))) {
    zend_throw_exception_ex(php_driver_range_exception_ce, 0,
                            "Value is too small or too big for %s: '%s'", kind, text);
    return 0;
  }
  // No digit was read, as in "", "-" or "0x".
  if (i == front.digits) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Invalid integer value: '%s'", text);
    return 0;
  }
  if (i != length) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Invalid characters were found in value: '%s'", text);
    return 0;
  }
  // Two's complement negation of the magnitude, without signed overflow at the minimum.
  uint64_t bits = front.negative ? ~magnitude + 1 : magnitude;
  int64_t value;
  memcpy(&value, &bits, sizeof(value));
  *out = value;
  return 1;
}

// Shared by float and double; convert is strtof_l or strtod_l. Those leave errno alone on success,
// so it must be cleared first for the ERANGE test to mean anything. Whatever they accept passes,
// including "inf", "nan" and hexadecimal floats.
template <typename Number, typename Convert>
int text_to_floating(const char* text, size_t length, const char* kind, Convert convert,
                     Number* out) {
  char* end = nullptr;
  errno = 0;
  Number value = convert(text, &end, c_locale());
  if (errno == ERANGE) {
    zend_throw_exception_ex(php_driver_range_exception_ce, 0,
                            "Value is too small or too big for %s: '%s'", kind, text);
    return 0;
  }
  if (errno != 0 || end == text) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0, "Invalid %s value: '%s'",
                            kind, text);
    return 0;
  }
  // The conversion stops at the first character it can't use, an embedded NUL included, so end
  // falls short of length for "1.5abc".
  if (end != text + length) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Invalid characters were found in value: '%s'", text);
    return 0;
  }
  *out = value;
  return 1;
}

void throw_decimal_range(const char* text) {
  zend_throw_exception_ex(php_driver_range_exception_ce, 0,
                          "Value is too small or too big for decimal: '%s'", text);
}

// The std::string dies with its function, so the caller gets a copy that it releases with efree.
char* copy_to_request_memory(const std::string& text, size_t* length) {
  char* copy = static_cast<char*>(emalloc(text.size() + 1));
  memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  *length = text.size();
  return copy;
}

// The base-10 digits of |value| ("0" for zero).
std::string absolute_digits(const mpz_t value) {
  // mpz_sizeinbase counts neither sign nor NUL, hence the 2 extra, and may be one too high in base
  // 10, hence the later cut to the real length.
  std::string digits(mpz_sizeinbase(value, 10) + 2, '\0');
  mpz_get_str(&digits[0], 10, value);
  digits.resize(strlen(digits.c_str()));
  if (!digits.empty() && digits[0] == '-') {
    digits.erase(0, 1);
  }
  return digits;
}

} // namespace

int php_driver_text_to_int(const char* text, size_t length, int32_t* out) {
  int64_t value;
  if (!text_to_integer(text, length, INT32_MAX, "int", &value)) {
    return 0;
  }
  *out = static_cast<int32_t>(value);
  return 1;
}

int php_driver_text_to_bigint(const char* text, size_t length, int64_t* out) {
  return text_to_integer(text, length, INT64_MAX, "bigint", out);
}

int php_driver_text_to_float(const char* text, size_t length, float* out) {
  return text_to_floating(text, length, "float", strtof_l, out);
}

int php_driver_text_to_double(const char* text, size_t length, double* out) {
  return text_to_floating(text, length, "double", strtod_l, out);
}

int php_driver_text_to_varint(const char* text, size_t length, mpz_t out) {
  // mpz_set_str stops at a NUL and would accept the text before it, silently dropping the rest.
  if (memchr(text, '\0', length) != nullptr) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Invalid characters were found in value: '%s'", text);
    return 0;
  }
  integer_front front = read_integer_front(text, length);
  // GNU MP would read a second sign or prefix of its own; the digits must start right here.
  if (front.digits >= length || digit_value(text[front.digits]) >= front.base ||
      mpz_set_str(out, text + front.digits, front.base) != 0) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Invalid integer value: '%s', base: %d", text, front.base);
    return 0;
  }
  // Parsing began after the sign, so "-0x1f" has given 31 up to here and becomes -31.
  if (front.negative) {
    mpz_neg(out, out);
  }
  return 1;
}

int php_driver_text_to_decimal(const char* text, size_t length, mpz_t unscaled, int32_t* scale) {
  size_t start = 0;
  bool negative = false;
  if (length > 0 && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    start = 1;
  }
  if (start + 1 < length && text[start] == '0' &&
      (text[start + 1] == 'b' || text[start + 1] == 'x')) {
    *scale = 0;
    return php_driver_text_to_varint(text, length, unscaled);
  }

  size_t i = start;
  size_t point = SIZE_MAX;
  for (; i < length; ++i) {
    char c = text[i];
    if (c == '.') {
      if (point != SIZE_MAX) {
        zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                                "Multiple '.' (dots) in the number '%s'", text);
        return 0;
      }
      point = i;
      continue;
    }
    if (c == 'e' || c == 'E') {
      break;
    }
    // Letters a to f get past this scan, apart from "e", which starts the exponent; mpz_set_str in
    // base 10 refuses them below. Blanks are refused here, even leading ones.
    if (digit_value(c) >= 16) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Unrecognized character '%c' at position %d", c,
                              static_cast<int>(i > INT_MAX ? INT_MAX : i));
      return 0;
    }
  }

  // A leading zero without a point is an octal integer.
  if (start < length && text[start] == '0' && point == SIZE_MAX) {
    *scale = 0;
    // The whole text is passed on, sign included: "-017" gives -15 with scale 0, while "0.17" has
    // a point and stays on the decimal path.
    return php_driver_text_to_varint(text, length, unscaled);
  }

  std::string digits;
  if (negative) {
    digits += '-';
  }
  int64_t new_scale = 0;
  // The point is dropped and the digits after it become the scale: "-12.50" gives "-1250" and
  // scale 2, trailing zero kept.
  if (point == SIZE_MAX) {
    digits.append(text + start, i - start);
  } else {
    digits.append(text + start, point - start);
    digits.append(text + point + 1, i - point - 1);
    new_scale = static_cast<int64_t>(i - point - 1);
  }
  // Catches "", "+" and "."; a lone "-" is not empty and fails in mpz_set_str instead.
  if (digits.empty()) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "No digits seen in value: '%s'", text);
    return 0;
  }
  if (mpz_set_str(unscaled, digits.c_str(), 10) != 0) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Unable to extract integer part of decimal value: '%s', %s", text,
                            digits.c_str());
    return 0;
  }

  if (i < length) {
    ++i; // the "e" or "E"
    if (i < length && text[i] == '+') {
      ++i;
    }
    if (i >= length) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "No exponent following e or E in value: '%s'", text);
      return 0;
    }
    // A signed decimal integer after optional blanks; what follows it is ignored.
    while (i < length && is_space(text[i])) {
      ++i;
    }
    bool exponent_negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    size_t exponent_start = i;
    int64_t exponent = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
      // Growth stops once the exponent reaches 2^40, far outside the 32-bit scale yet far from
      // overflowing int64_t, so a very long exponent ends in the range exception.
      if (exponent < (INT64_C(1) << 40)) {
        exponent = exponent * 10 + (text[i] - '0');
      }
    }
    if (i == exponent_start) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Malformed exponent in value: '%s'", text);
      return 0;
    }
    // A positive exponent lowers the scale: "1.23E+4" gives 123 with scale 2 - 4 = -2, and
    // "12.34e-2" gives 1234 with scale 4.
    new_scale -= exponent_negative ? -exponent : exponent;
  }
  // By now unscaled has been overwritten, so callers can't count on its old value after a failure;
  // scale is still untouched.
  if (new_scale < INT32_MIN || new_scale > INT32_MAX) {
    throw_decimal_range(text);
    return 0;
  }
  *scale = static_cast<int32_t>(new_scale);
  return 1;
}

void php_driver_varint_to_text(const mpz_t value, char** text, size_t* length) {
  size_t size = mpz_sizeinbase(value, 10) + 2;
  char* buffer = static_cast<char*>(emalloc(size));
  mpz_get_str(buffer, 10, value);
  *length = strlen(buffer);
  *text = buffer;
}

void php_driver_decimal_to_text(const mpz_t unscaled, int32_t scale, char** text, size_t* length) {
  if (scale == 0) {
    php_driver_varint_to_text(unscaled, text, length);
    return;
  }
  std::string digits = absolute_digits(unscaled);
  // 64-bit arithmetic, because subtracting a scale near INT32_MIN would overflow 32 bits.
  const int64_t k = static_cast<int64_t>(digits.size());
  const int64_t s = scale;
  const int64_t exponent = k - s - 1;
  std::string out;
  if (mpz_sgn(unscaled) < 0) {
    out += '-';
  }
  // Scientific form: 123 with scale -2 has exponent 3 + 2 - 1 = 4 and gives "1.23E+4"; 12345 with
  // scale 12 gives "1.2345E-8".
  if (s < 0 || exponent < -6) {
    out += digits[0];
    out += '.';
    out.append(digits, 1, std::string::npos);
    char tail[32];
    snprintf(tail, sizeof(tail), "E%+lld", static_cast<long long>(exponent));
    out += tail;
  } else if (k > s) {
    // 1234 with scale 2 splits after k - s = 2 digits into "12.34".
    out.append(digits, 0, static_cast<size_t>(k - s));
    out += '.';
    out.append(digits, static_cast<size_t>(k - s), std::string::npos);
  } else {
    // Here s - k is at most 5 (the exponent is -6 or more).
    out += "0.";
    // 5 with scale 3 needs two zeros and gives "0.005"; when s equals k none are added, so 25 with
    // scale 2 gives "0.25".
    out.append(static_cast<size_t>(s - k), '0');
    out += digits;
  }
  *text = copy_to_request_memory(out, length);
}

void php_driver_mpz_from_twos_complement(const unsigned char* bytes, size_t size, mpz_t out) {
  if (size == 0) {
    mpz_set_ui(out, 0);
    return;
  }
  // Reads the bytes as an unsigned number, most significant first. A set top bit marks a negative
  // value, corrected by subtracting 2^(8 * size): 0xFF 0x80 is 65408 - 65536 = -128.
  mpz_import(out, size, 1, 1, 1, 0, bytes);
  if ((bytes[0] & 0x80) != 0) {
    mpz_t range;
    mpz_init(range);
    mpz_setbit(range, 8 * size);
    mpz_sub(out, out, range);
    mpz_clear(range);
  }
}

unsigned char* php_driver_mpz_to_twos_complement(const mpz_t value, size_t* size) {
  int sign = mpz_sgn(value);
  size_t count;
  mpz_t bits;
  mpz_init(bits);
  if (sign == 0) {
    count = 1;
  } else if (sign > 0) {
    // Always a leading 0x00, also where the next byte's top bit is clear.
    count = (mpz_sizeinbase(value, 2) + 7) / 8 + 1;
    mpz_set(bits, value);
  } else {
    mpz_abs(bits, value);
    size_t bit_length = mpz_sizeinbase(bits, 2);
    // One bit must stay free for the sign: -127 has 7 magnitude bits and takes one byte, -129 has
    // 8 and takes two.
    count = bit_length / 8 + 1;
    // -2^(8n-1) fits n bytes: -128 one, -32768 two.
    if (count > 1 && mpz_scan1(bits, 0) == 8 * (count - 1) - 1 && bit_length == 8 * (count - 1)) {
      // Reached only when the magnitude is a single set bit at the top of count - 1 bytes, the one
      // case where that bit can double as the sign.
      --count;
    }
    // Adds 2^(8 * count) to get the unsigned equivalent, since mpz_export ignores the sign: -129
    // in two bytes becomes 65407, or 0xFF 0x7F.
    mpz_set_ui(bits, 0);
    mpz_setbit(bits, 8 * count);
    mpz_add(bits, bits, value);
  }
  unsigned char* bytes = static_cast<unsigned char*>(malloc(count));
  if (bytes == nullptr) {
    // The fatal error does not return, so bits is released before it.
    mpz_clear(bits);
    zend_error_noreturn(E_ERROR, "Out of memory");
  }
  memset(bytes, 0, count);
  if (sign != 0) {
    size_t written = (mpz_sizeinbase(bits, 2) + 7) / 8;
    if (written > count) {
      written = count;
    }
    // Right-aligned, so a positive value keeps the zeroed first byte: 128 is written as 0x00 0x80
    // and does not read back as -128.
    mpz_export(bytes + (count - written), nullptr, 1, 1, 1, 0, bits);
  }
  mpz_clear(bits);
  *size = count;
  return bytes;
}
