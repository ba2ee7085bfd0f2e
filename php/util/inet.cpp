/*
 * Converts IP addresses between text and the driver's binary form. Parsing pulls one token at a
 * time and feeds it to a state machine, which collects bytes, remembers where a "::" stood and
 * rereads a field when a dot shows that it began an IPv4 address. Once the loop ends, the byte
 * count decides whether the address is complete, and the zeros of the "::" are put in. A refused
 * text raises an invalid argument exception and returns false.
 */
#include "util/inet.hpp"

#include "Qor/Exception.hpp"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_smart_str.h>

#include <cstdlib>
#include <cstring>

namespace {

// Longer texts are refused before any token is read.
const size_t MAX_TEXT_LENGTH = 49;
const int IPV6_BYTES = 16;

// Each state names what was read last, or in one case what must come next, and so decides which
// tokens are allowed. Hex and decimal fields have separate states because a dot may follow only a
// decimal one.
enum parse_state {
  STATE_START,
  STATE_AFTER_LEADING_COLON,
  STATE_AFTER_DOUBLE_COLON,
  STATE_AFTER_HEX_FIELD,
  STATE_AFTER_DECIMAL_FIELD,
  STATE_AFTER_FIELD_COLON,
  STATE_IPV4_BYTE_EXPECTED,
  STATE_AFTER_IPV4_BYTE,
  STATE_AFTER_FOURTH_IPV4_BYTE
};

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void throw_invalid(const char* format, ...) ZEND_ATTRIBUTE_FORMAT(printf, 1, 2);

// The message is formatted into a string of its own, which can be released after the throw because
// the exception holds its own copy.
void throw_invalid(const char* format, ...) {
  va_list args;
  va_start(args, format);
  zend_string* message = zend_vstrpprintf(0, format, args);
  va_end(args);
  zend_throw_exception(php_driver_invalid_argument_exception_ce, ZSTR_VAL(message), 0);
  zend_string_release(message);
}

void throw_unexpected(php_driver_inet_token kind, size_t position, const char* text,
                      const char* expected) {
  throw_invalid("Unexpected %s at position %d in address \"%s\", %s",
                php_driver_inet_token_name(kind), static_cast<int>(position), text, expected);
}

} // namespace

// Reads the token at position without keeping any state, so the caller can go back simply by
// passing an earlier position. The buffer holds four digits and the terminator.
php_driver_inet_token php_driver_inet_next_token(const char* text, size_t length, size_t position,
                                                 char token[5], size_t* token_length,
                                                 size_t* next) {
  if (position >= length) {
    token[0] = '\0';
    *token_length = 0;
    *next = position;
    return PHP_DRIVER_INET_TOKEN_END;
  }
  char c = text[position];
  // Any character that isn't a hex digit is a token by itself. A NUL inside the text therefore has
  // length 1 although token reads as an empty string.
  if (!is_hex_digit(c)) {
    token[0] = c;
    token[1] = '\0';
    *token_length = 1;
    *next = position + 1;
    if (c == ':') return PHP_DRIVER_INET_TOKEN_COLON;
    if (c == '.') return PHP_DRIVER_INET_TOKEN_DOT;
    return PHP_DRIVER_INET_TOKEN_ILLEGAL;
  }
  bool has_letter = false;
  size_t n = 0;
  // Stops after four digits, so "12345" gives "1234" and then "5", and the parser refuses the
  // second for want of a colon.
  while (n < 4 && position + n < length && is_hex_digit(text[position + n])) {
    char d = text[position + n];
    if (d >= 'A' && d <= 'F') d = static_cast<char>(d - 'A' + 'a');
    // Works because d is already in lower case and the digits sort below 'a'.
    if (d >= 'a') has_letter = true;
    token[n++] = d;
  }
  token[n] = '\0';
  *token_length = n;
  *next = position + n;
  // A field without letters, such as "10", may be a hex group or an IPv4 byte; the token after it
  // settles which.
  return has_letter ? PHP_DRIVER_INET_TOKEN_HEX_FIELD : PHP_DRIVER_INET_TOKEN_ADDRESS_FIELD;
}

const char* php_driver_inet_token_name(php_driver_inet_token kind) {
  switch (kind) {
  case PHP_DRIVER_INET_TOKEN_END: return "end of address";
  case PHP_DRIVER_INET_TOKEN_COLON: return "colon";
  case PHP_DRIVER_INET_TOKEN_DOT: return "dot";
  case PHP_DRIVER_INET_TOKEN_HEX_FIELD: return "hex address field";
  case PHP_DRIVER_INET_TOKEN_ADDRESS_FIELD: return "address field";
  case PHP_DRIVER_INET_TOKEN_ILLEGAL: return "illegal character";
  }
  return "unknown token";
}

// Fills out only on success. The text must end in a NUL as well as have a length, since the
// messages print it with %s.
bool php_driver_inet_from_text(const char* text, size_t length, CassInet* out) {
  if (length > MAX_TEXT_LENGTH) {
    throw_invalid("The IP address \"%s\" is too long (at most %d characters are expected)", text,
                  static_cast<int>(MAX_TEXT_LENGTH));
    return false;
  }

  cass_uint8_t bytes[IPV6_BYTES] = {0};
  int count = 0; // bytes written, or counted past the end (then the final check refuses)
  int gap = -1;  // where the "::" stands, as a byte index
  int ipv4 = 0;  // IPv4 bytes read
  bool is_ipv4 = false;
  parse_state state = STATE_START;
  size_t position = 0;
  size_t field_start = 0; // where the last field written began
  bool finished = false;

  // Stores a field as two bytes, high byte first; with fewer than two bytes free, counts them
  // and finishes (the final check then refuses the address).
  auto write_field = [&](const char* field) {
    // In "1:2:3:4:5:6:7:8:9" the ninth field finds 16 bytes used, raises count to 18 and ends the
    // loop without writing past the array.
    if (IPV6_BYTES - count < 2) {
      count += 2;
      finished = true;
      return;
    }
    // Four hex digits at most, so the value fits in two bytes: "1f90" is stored as 0x1f, 0x90.
    unsigned long value = std::strtoul(field, nullptr, 16);
    bytes[count++] = static_cast<cass_uint8_t>(value >> 8);
    bytes[count++] = static_cast<cass_uint8_t>(value & 0xff);
  };

  while (!finished) {
    char token[5];
    size_t token_length = 0;
    size_t next = 0;
    php_driver_inet_token kind =
        php_driver_inet_next_token(text, length, position, token, &token_length, &next);
    // The position that messages name: the token's last character, or the text's length.
    size_t at = kind == PHP_DRIVER_INET_TOKEN_END ? length : next - 1;
    bool field =
        kind == PHP_DRIVER_INET_TOKEN_HEX_FIELD || kind == PHP_DRIVER_INET_TOKEN_ADDRESS_FIELD;

    // Checked ahead of the switch, so an illegal character gets the same message in whatever state
    // it turns up.
    if (kind == PHP_DRIVER_INET_TOKEN_ILLEGAL) {
      // A NUL inside the string is shown as \0: the message itself cannot hold the byte.
      if (token[0] == '\0') {
        throw_invalid("Illegal character \"\\0\" at position %d in address \"%s\"",
                      static_cast<int>(at), text);
      } else {
        throw_invalid("Illegal character \"%c\" at position %d in address \"%s\"", token[0],
                      static_cast<int>(at), text);
      }
      return false;
    }

    auto double_colon = [&]() -> bool {
      if (gap >= 0) {
        throw_invalid("Duplicate \"::\" block at position %d in address \"%s\"",
                      static_cast<int>(at), text);
        return false;
      }
      // In "1::2" the gap is 2, as one field has been stored by then. A gap of 0 is valid and
      // means a leading "::", which is why -1 stands for none.
      gap = count;
      state = STATE_AFTER_DOUBLE_COLON;
      return true;
    };
    auto take_field = [&]() {
      // position still points at the start of this token, as it moves on only at the end of the
      // loop. The IPv4 branch needs this value to go back.
      field_start = position;
      write_field(token);
      state = kind == PHP_DRIVER_INET_TOKEN_HEX_FIELD ? STATE_AFTER_HEX_FIELD
                                                      : STATE_AFTER_DECIMAL_FIELD;
    };

    switch (state) {
    case STATE_START:
      if (kind == PHP_DRIVER_INET_TOKEN_COLON) {
        state = STATE_AFTER_LEADING_COLON;
      } else if (field) {
        take_field();
      } else {
        // Empty text ends up here, because its first token is the end of the address.
        throw_unexpected(kind, at, text, "expected an address field or a colon");
        return false;
      }
      break;
    case STATE_AFTER_LEADING_COLON:
      if (kind != PHP_DRIVER_INET_TOKEN_COLON) {
        throw_unexpected(kind, at, text, "expected a colon");
        return false;
      }
      if (!double_colon()) return false;
      break;
    case STATE_AFTER_DOUBLE_COLON:
      // "::" alone is complete: count and gap are both 0, and the result is all zeros.
      if (kind == PHP_DRIVER_INET_TOKEN_END) {
        finished = true;
      } else if (field) {
        take_field();
      } else {
        throw_unexpected(kind, at, text, "expected an address field");
        return false;
      }
      break;
    case STATE_AFTER_HEX_FIELD:
      if (kind == PHP_DRIVER_INET_TOKEN_END) {
        finished = true;
      } else if (kind == PHP_DRIVER_INET_TOKEN_COLON) {
        state = STATE_AFTER_FIELD_COLON;
      } else {
        throw_unexpected(kind, at, text, "expected a colon");
        return false;
      }
      break;
    case STATE_AFTER_DECIMAL_FIELD:
      if (kind == PHP_DRIVER_INET_TOKEN_END) {
        finished = true;
      } else if (kind == PHP_DRIVER_INET_TOKEN_COLON) {
        state = STATE_AFTER_FIELD_COLON;
      } else if (kind == PHP_DRIVER_INET_TOKEN_DOT) {
        // The decimal field began an IPv4 address: take its two bytes back and read it again.
        count -= 2;
        bytes[count] = 0;
        bytes[count + 1] = 0;
        next = field_start;
        ipv4 = 0;
        state = STATE_IPV4_BYTE_EXPECTED;
      } else {
        throw_unexpected(kind, at, text, "expected a colon or a dot");
        return false;
      }
      break;
    case STATE_AFTER_FIELD_COLON:
      if (kind == PHP_DRIVER_INET_TOKEN_COLON) {
        if (!double_colon()) return false;
      } else if (field) {
        take_field();
      } else {
        // A single colon at the end, as in "1:", is refused here.
        throw_unexpected(kind, at, text, "expected an address field");
        return false;
      }
      break;
    case STATE_IPV4_BYTE_EXPECTED: {
      if (kind != PHP_DRIVER_INET_TOKEN_ADDRESS_FIELD) {
        throw_unexpected(kind, at, text, "expected an IPv4 address byte (0 - 255)");
        return false;
      }
      // "0" passes and "01" doesn't. The first byte is covered too, since it is read again in this
      // state.
      if (token_length >= 2 && token[0] == '0') {
        throw_invalid("Illegal IPv4 character \"%s\" at position %d in address \"%s\" (no "
                      "leading zeroes are allowed)",
                      token, static_cast<int>(at), text);
        return false;
      }
      int value = static_cast<int>(std::strtol(token, nullptr, 10));
      if (value > 255) {
        throw_invalid("Illegal IPv4 segment value '%d' at position %d in address \"%s\" "
                      "(expected: 0 - 255)",
                      value, static_cast<int>(at), text);
        return false;
      }
      if (count >= IPV6_BYTES) {
        ++count;
        finished = true;
        break;
      }
      bytes[count++] = static_cast<cass_uint8_t>(value);
      if (++ipv4 == 4) {
        if (gap < 0 && count == 4) is_ipv4 = true;
        state = STATE_AFTER_FOURTH_IPV4_BYTE;
      } else {
        state = STATE_AFTER_IPV4_BYTE;
      }
      break;
    }
    case STATE_AFTER_IPV4_BYTE:
      if (kind != PHP_DRIVER_INET_TOKEN_DOT) {
        throw_unexpected(kind, at, text, "expected a dot");
        return false;
      }
      state = STATE_IPV4_BYTE_EXPECTED;
      break;
    case STATE_AFTER_FOURTH_IPV4_BYTE:
      if (kind != PHP_DRIVER_INET_TOKEN_END) {
        throw_unexpected(kind, at, text, "expected the end of address");
        return false;
      }
      finished = true;
      break;
    }
    position = next;
  }

  if (is_ipv4) {
    *out = cass_inet_init_v4(bytes);
    return true;
  }
  if (gap < 0) {
    if (count < IPV6_BYTES) {
      throw_invalid("Address \"%s\" contains only %d bytes  (%d bytes are expected)", text, count,
                    IPV6_BYTES);
      return false;
    }
    if (count > IPV6_BYTES) {
      throw_invalid("Address \"%s\" exceeds the maximum IPv6 byte length (%d bytes are "
                    "expected)\n",
                    text, IPV6_BYTES);
      return false;
    }
  } else {
    // The "::" must stand for at least one zero group, so at most 14 bytes may be written beside
    // it: "1:2:3:4:5:6:7::" is accepted.
    if (count >= IPV6_BYTES) {
      throw_invalid("Address \"%s\" contains a compressed zeroes block '::', but the address "
                    "already contains %d bytes or more",
                    text, IPV6_BYTES);
      return false;
    }
    // The bytes after the gap move to the end; the zeros of the "::" fill the space between.
    int tail = count - gap;
    // For "1::2" count is 4, gap 2 and tail 2: bytes 2 and 3 move to 14 and 15, then 2 to 13 are
    // cleared. Clearing first would wipe the tail. Source and target can overlap with a long tail,
    // which needs memmove.
    std::memmove(bytes + IPV6_BYTES - tail, bytes + gap, static_cast<size_t>(tail));
    std::memset(bytes + gap, 0, static_cast<size_t>(IPV6_BYTES - tail - gap));
  }
  *out = cass_inet_init_v6(bytes);
  return true;
}

// Returns a new string that the caller owns. IPv6 is written as eight groups without leading zeros
// and without "::", so ::1 comes out as "0:0:0:0:0:0:0:1".
zend_string* php_driver_inet_to_text(const CassInet& inet) {
  const cass_uint8_t* a = inet.address;
  if (inet.address_length < 5) {
    return zend_strpprintf(0, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
  }
  smart_str text = {};
  for (int i = 0; i < 8; ++i) {
    if (i > 0) smart_str_appendc(&text, ':');
    char group[8];
    // Joins two bytes, high byte first, as the parser stored them: 0x1f and 0x90 print as "1f90".
    // Four digits at most fit the buffer with room to spare.
    int n = snprintf(group, sizeof(group), "%x", (a[2 * i] << 8) | a[2 * i + 1]);
    smart_str_appendl(&text, group, static_cast<size_t>(n));
  }
  return smart_str_extract(&text);
}
