/*
 * Turns CQL terms into the serialized bytes of values, and checks, orders and repacks those bytes.
 * encode_term is the way in for statements: bound values go through validate_value, while literals
 * are offered in turn to the number, text-like and collection encoders, the first two passing on
 * kinds that are not theirs. Collection encoders call encode_term again for their elements and
 * sort sets and maps with compare_values. Terms that do not fit end in throw_invalid;
 * split_elements throws DecodeError instead, which validate_value translates. The random generator
 * and the last time-based id are kept per thread.
 */
#include "values.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace qorsim {

namespace {

[[noreturn]] void bad(const std::string& receiver, const std::string& what) {
  throw_invalid("Invalid " + what + " for " + receiver);
}

std::string term_kind_name(const Term& t) {
  switch (t.kind) {
  case Term::kString: return "STRING constant";
  case Term::kInteger: return "INTEGER constant";
  case Term::kFloat: return "FLOAT constant";
  case Term::kBool: return "BOOLEAN constant";
  case Term::kUuid: return "UUID constant";
  case Term::kBlob: return "HEX constant";
  case Term::kDuration: return "DURATION constant";
  case Term::kList: return "list literal";
  case Term::kSet: return "set literal";
  case Term::kMapOrUdt: return "map literal";
  case Term::kTuple: return "tuple literal";
  default: return "literal";
  }
}

[[noreturn]] void mismatch(const Term& t, const Type& type, const std::string& receiver) {
  throw_invalid("Invalid " + term_kind_name(t) + " (" + t.text + ") for \"" + receiver +
                "\" of type " + type.cql());
}

// Both bounds are inclusive and let one parser serve each integer width: for a tinyint the caller
// passes -128 and 127, so 200 parses but is refused. The range check is what makes the narrowing
// casts in the callers lossless.
int64_t parse_int(const Term& t, const Type& type, const std::string& receiver, int64_t lo,
                  int64_t hi) {
  if (t.kind != Term::kInteger) mismatch(t, type, receiver);
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) {
    throw_invalid("Unable to make " + type.cql() + " from '" + t.text + "'");
  }
  return v;
}

// Big-endian two's complement of a decimal integer text, in the fewest bytes.
Bytes varint_from_decimal(std::string digits) {
  bool neg = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    neg = digits[0] == '-';
    digits.erase(0, 1);
  }
  if (digits.empty()) throw_invalid("Invalid varint");
  // The conversion is quadratic in the digits; no real value needs more than this.
  if (digits.size() > 4096) throw_invalid("Integer literal too long for a varint");
  for (char c : digits) {
    if (c < '0' || c > '9') throw_invalid("Invalid varint '" + digits + "'");
  }
  std::vector<uint8_t> mag; // little-endian magnitude
  // Long division by 256 on the decimal text: each pass yields the next byte as remainder and the
  // quotient as new text. For 300 the first pass leaves remainder 44 and quotient 1, the second
  // remainder 1, giving 2C 01 here and 01 2C in the result.
  while (!(digits.size() == 1 && digits[0] == '0') && !digits.empty()) {
    std::string q;
    int rem = 0;
    for (char c : digits) {
      int cur = rem * 10 + (c - '0');
      // rem is below 256, so cur is at most 2559 and d at most 9, a single decimal digit.
      int d = cur / 256;
      rem = cur % 256;
      if (!q.empty() || d != 0) q.push_back(static_cast<char>('0' + d));
    }
    mag.push_back(static_cast<uint8_t>(rem));
    digits = q.empty() ? "0" : q;
  }
  if (mag.empty()) mag.push_back(0);
  if (neg) {
    // two's complement: invert and add one
    int carry = 1;
    for (auto& b : mag) {
      int v = static_cast<uint8_t>(~b) + carry;
      b = static_cast<uint8_t>(v);
      carry = v >> 8;
    }
    // The top bit has to show the sign: -129 inverts to 7F and needs FF in front, while for 128
    // the branch below puts 00 before 80.
    if (!(mag.back() & 0x80)) mag.push_back(0xFF);
  } else if (mag.back() & 0x80) {
    mag.push_back(0);
  }
  // drop redundant sign bytes
  while (mag.size() > 1) {
    // A top byte is redundant when the byte below already shows the same sign: 00 7F becomes 7F,
    // but 00 80 stays, as 80 alone would mean -128.
    uint8_t top = mag.back(), below = mag[mag.size() - 2];
    if ((top == 0 && !(below & 0x80)) || (top == 0xFF && (below & 0x80))) {
      mag.pop_back();
    } else {
      break;
    }
  }
  Bytes b;
  for (auto it = mag.rbegin(); it != mag.rend(); ++it)
    b.push_back(static_cast<char>(*it));
  return b;
}

// The value is the unscaled integer times ten to the power of minus scale, written as a four-byte
// scale and then a varint. For -1.25e1 the point gives scale 2 and digits 125, the exponent lowers
// the scale to 1, and the bytes are 00 00 00 01 83, meaning -125 tenths.
Bytes decimal_from_text(const std::string& text) {
  std::string s = text;
  std::string mant, exp_part;
  size_t e = s.find_first_of("eE");
  if (e != std::string::npos) {
    exp_part = s.substr(e + 1);
    s = s.substr(0, e);
  }
  bool neg = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.erase(0, 1);
  int32_t scale = 0;
  size_t dot = s.find('.');
  if (dot != std::string::npos) {
    scale = static_cast<int32_t>(s.size() - dot - 1);
    s.erase(dot, 1);
  }
  if (!exp_part.empty()) scale -= std::atoi(exp_part.c_str());
  Bytes out = be32(scale);
  out += varint_from_decimal((neg ? "-" : "") + s);
  return out;
}

// Counts days from 1970-01-01 in the Gregorian calendar, negative before it. January and February
// are counted to the previous year, so the leap day falls at the end of a year and needs no
// special case. For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
// 146097 + 135080 is 719468, so the result is 0.
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Reads exactly n digits and checks the length first, so callers may ask past the end of the text.
// The result is written on success alone.
bool digits_at(const std::string& s, size_t i, size_t n, int* out) {
  if (i + n > s.size()) return false;
  int v = 0;
  for (size_t k = 0; k < n; ++k) {
    if (!std::isdigit(static_cast<unsigned char>(s[i + k]))) return false;
    v = v * 10 + (s[i + k] - '0');
  }
  *out = v;
  return true;
}

// "yyyy-mm-dd[( |T)hh:mm[:ss[.fff]]][Z|+hh[:]mm|-hh[:]mm]" -> milliseconds since 1970 (UTC).
bool parse_timestamp(const std::string& s, int64_t* ms) {
  int y, mo, d, h = 0, mi = 0, sec = 0;
  if (!digits_at(s, 0, 4, &y) || s.size() < 10 || s[4] != '-' || !digits_at(s, 5, 2, &mo) ||
      s[7] != '-' || !digits_at(s, 8, 2, &d)) {
    return false;
  }
  size_t i = 10;
  int64_t frac_ms = 0;
  if (i < s.size() && (s[i] == ' ' || s[i] == 'T')) {
    if (!digits_at(s, i + 1, 2, &h) || i + 3 >= s.size() || s[i + 3] != ':' ||
        !digits_at(s, i + 4, 2, &mi))
      return false;
    i += 6;
    if (i < s.size() && s[i] == ':') {
      if (!digits_at(s, i + 1, 2, &sec)) return false;
      i += 3;
      if (i < s.size() && s[i] == '.') {
        ++i;
        int digits = 0;
        int64_t f = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
          // Digits past the third are skipped, not rounded, and short fractions are padded below:
          // .5 gives 500 and .1239 gives 123.
          if (digits < 3) f = f * 10 + (s[i] - '0');
          ++digits;
          ++i;
        }
        for (int k = digits; k < 3; ++k)
          f *= 10;
        frac_ms = f;
      }
    }
  }
  int64_t offset_min = 0;
  if (i < s.size()) {
    if (s[i] == 'Z') {
      ++i;
    } else if (s[i] == '+' || s[i] == '-') {
      int oh, om = 0;
      if (!digits_at(s, i + 1, 2, &oh)) return false;
      size_t j = i + 3;
      if (j < s.size() && s[j] == ':') ++j;
      if (j < s.size() && !digits_at(s, j, 2, &om)) return false;
      if (j < s.size()) j += 2;
      // s[i] is still the sign here, so i may move only after this. The offset is subtracted
      // later, as a zone with a plus sign is ahead of UTC: 1970-01-01 02:00+02:00 gives 0.
      offset_min = (oh * 60 + om) * (s[i] == '-' ? -1 : 1);
      i = j;
    }
  }
  if (i != s.size() || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60)
    return false;
  int64_t days = days_from_civil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  *ms = ((days * 24 + h) * 60 + mi - offset_min) * 60000 + sec * 1000LL + frac_ms;
  return true;
}

// Takes hh:mm:ss with up to nine fraction digits and gives nanoseconds since midnight. A tenth
// digit stops the loop early, so i falls short of the end and the text is refused, unlike in
// parse_timestamp, which skips extra digits. 00:00:01.5 gives 1500000000.
bool parse_time(const std::string& s, int64_t* ns) {
  int h, m, sec;
  if (!digits_at(s, 0, 2, &h) || s.size() < 8 || s[2] != ':' || !digits_at(s, 3, 2, &m) ||
      s[5] != ':' || !digits_at(s, 6, 2, &sec)) {
    return false;
  }
  int64_t frac = 0;
  size_t i = 8;
  if (i < s.size() && s[i] == '.') {
    ++i;
    int digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && digits < 9) {
      frac = frac * 10 + (s[i] - '0');
      ++digits;
      ++i;
    }
    for (int k = digits; k < 9; ++k)
      frac *= 10;
  }
  if (i != s.size() || h > 23 || m > 59 || sec > 59) return false;
  *ns = ((h * 60LL + m) * 60 + sec) * 1000000000LL + frac;
  return true;
}

// Writes a zigzag value with a length prefix: the number of leading one bits in the first byte is
// the number of bytes that follow. Zigzag keeps small negatives short (-1 becomes 1). For 100, v
// is 200 with 56 leading zeros, size is (639 - 504) >> 6 = 2, and the bytes are 80 C8.
void put_vint(Bytes* out, int64_t signed_value) {
  uint64_t v =
      (static_cast<uint64_t>(signed_value) << 1) ^ static_cast<uint64_t>(signed_value >> 63);
  // The or with 1 keeps zero away from __builtin_clzll, whose result is undefined for 0, without
  // changing the size.
  int magnitude = __builtin_clzll(v | 1);
  int size = (639 - magnitude * 9) >> 6;
  int extra = size - 1;
  // Handled apart because extra would be 8 and the shift by 64 bits below is undefined; the prefix
  // is then all ones and v follows in full.
  if (size == 9) {
    out->push_back(static_cast<char>(0xFF));
    for (int s = 56; s >= 0; s -= 8)
      out->push_back(static_cast<char>(v >> s));
    return;
  }
  uint8_t first =
      static_cast<uint8_t>((~(0xFFu >> extra)) & 0xFF) | static_cast<uint8_t>(v >> (8 * extra));
  out->push_back(static_cast<char>(first));
  for (int k = extra - 1; k >= 0; --k)
    out->push_back(static_cast<char>(v >> (8 * k)));
}

Bytes duration_from_text(const std::string& text, const std::string& receiver) {
  std::string s = text;
  bool neg = false;
  if (!s.empty() && s[0] == '-') {
    neg = true;
    s.erase(0, 1);
  }
  // Kept as three separate sums because a month has no fixed number of days and a day no fixed
  // number of hours. Years fold into months, weeks into days, and hours and smaller units into
  // nanoseconds.
  int64_t months = 0, days = 0, nanos = 0;
  auto unit_add = [&](int64_t n, const std::string& u) {
    if (u == "y")
      months += 12 * n;
    else if (u == "mo")
      months += n;
    else if (u == "w")
      days += 7 * n;
    else if (u == "d")
      days += n;
    else if (u == "h")
      nanos += n * 3600000000000LL;
    else if (u == "m")
      nanos += n * 60000000000LL;
    else if (u == "s")
      nanos += n * 1000000000LL;
    else if (u == "ms")
      nanos += n * 1000000LL;
    else if (u == "us")
      nanos += n * 1000LL;
    else if (u == "ns")
      nanos += n;
    else
      bad(receiver, "duration '" + text + "'");
  };
  size_t i = 0;
  if (!s.empty() && (s[0] == 'P' || s[0] == 'p')) {
    // M means months before the T and minutes after it: P1M is one month, PT1M is 60000000000
    // nanoseconds.
    bool in_time = false;
    i = 1;
    while (i < s.size()) {
      if (s[i] == 'T' || s[i] == 't') {
        in_time = true;
        ++i;
        continue;
      }
      size_t j = i;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
        ++j;
      if (j == i || j >= s.size()) bad(receiver, "duration '" + text + "'");
      int64_t n = std::atoll(s.substr(i, j - i).c_str());
      char u = static_cast<char>(std::toupper(static_cast<unsigned char>(s[j])));
      if (u == 'Y')
        unit_add(n, "y");
      else if (u == 'M')
        unit_add(n, in_time ? "m" : "mo");
      else if (u == 'W')
        unit_add(n, "w");
      else if (u == 'D')
        unit_add(n, "d");
      else if (u == 'H')
        unit_add(n, "h");
      else if (u == 'S')
        unit_add(n, "s");
      else
        bad(receiver, "duration '" + text + "'");
      i = j + 1;
    }
  } else {
    // Alternates a run of digits with a run of non-digits, so 1h30m splits into 1, h, 30, m and
    // sums to 5400000000000 nanoseconds. A missing number or unit is refused.
    while (i < s.size()) {
      size_t j = i;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
        ++j;
      size_t u = j;
      while (u < s.size() && !std::isdigit(static_cast<unsigned char>(s[u])))
        ++u;
      if (j == i || u == j) bad(receiver, "duration '" + text + "'");
      std::string unit = s.substr(j, u - j);
      for (auto& c : unit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      unit_add(std::atoll(s.substr(i, j - i).c_str()), unit);
      i = u;
    }
  }
  if (neg) {
    months = -months;
    days = -days;
    nanos = -nanos;
  }
  Bytes out;
  put_vint(&out, months);
  put_vint(&out, days);
  put_vint(&out, nanos);
  return out;
}

// Accepts both letter cases and an even number of digits; empty text gives empty bytes. On a bad
// digit the output keeps what was decoded so far, so use it only after true.
bool hex_decode(const std::string& h, Bytes* out) {
  if (h.size() % 2) return false;
  out->clear();
  for (size_t i = 0; i < h.size(); i += 2) {
    auto nib = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    int a = nib(h[i]), b = nib(h[i + 1]);
    if (a < 0 || b < 0) return false;
    out->push_back(static_cast<char>(a * 16 + b));
  }
  return true;
}

// std::unique removes only neighbours, so the sort must come first and use the same comparison.
// The result is a full set value: a count, then a length and bytes for each element; 3, 1, 3 gives
// count 2 with 1 and 3.
Bytes sorted_unique(const Type& elem, std::vector<Bytes> items) {
  std::sort(items.begin(), items.end(),
            [&](const Bytes& a, const Bytes& b) { return compare_values(elem, a, b) < 0; });
  items.erase(
      std::unique(items.begin(), items.end(),
                  [&](const Bytes& a, const Bytes& b) { return compare_values(elem, a, b) == 0; }),
      items.end());
  Bytes out = be32(static_cast<int32_t>(items.size()));
  for (const auto& i : items) {
    out += be32(static_cast<int32_t>(i.size()));
    out += i;
  }
  return out;
}

WireValue value_of(Bytes b) {
  WireValue v;
  v.kind = WireValue::kValue;
  v.data = std::move(b);
  return v;
}

// Whatever is not kValue is refused, because the elements of lists, sets and maps cannot be null.
// Tuples and user types do not call this and keep their nulls.
Bytes require_value(const WireValue& v, const std::string& receiver, const char* what) {
  if (v.kind != WireValue::kValue)
    throw_invalid(std::string(what) + " are not allowed inside collections: " + receiver);
  return v.data;
}

} // namespace

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Bytes uuid_from_text(const std::string& text) {
  std::string h;
  for (char c : text) {
    if (c != '-') h.push_back(c);
  }
  Bytes b;
  if (h.size() != 32 || !hex_decode(h, &b)) return Bytes();
  return b;
}

std::string uuid_to_text(const Bytes& b) {
  std::string h = hex(b);
  if (h.size() != 32) return h;
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
         "-" + h.substr(20);
}

namespace {
std::mt19937_64& rng() {
  thread_local std::mt19937_64 g{std::random_device{}()};
  return g;
}
} // namespace

Bytes random_uuid() {
  Bytes b = be64(static_cast<int64_t>(rng()())) + be64(static_cast<int64_t>(rng()()));
  // The high half of byte 6 carries version 4 and the top two bits of byte 8 the variant 10; the
  // other 122 bits stay random.
  b[6] = static_cast<char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<char>((b[8] & 0x3F) | 0x80);
  return b;
}

Bytes time_uuid() {
  // 100 ns intervals since 1582-10-15, with a per-thread counter so ids stay unique and ordered.
  thread_local uint64_t last = 0;
  uint64_t t = static_cast<uint64_t>(now_ms()) * 10000 + 0x01B21DD213814000ULL;
  // Ids made within one millisecond, or after the clock stepped back, count on from the last one.
  // The counter is per thread, so between threads the random tail keeps ids apart.
  if (t <= last) t = last + 1;
  last = t;
  Bytes b;
  Writer w(&b);
  // The low 32 bits of the time go first and the high bits last, which is why compare_values has
  // to reassemble the time before comparing.
  w.i32(static_cast<int32_t>(t & 0xFFFFFFFF));
  w.u16(static_cast<uint16_t>((t >> 32) & 0xFFFF));
  w.u16(static_cast<uint16_t>(((t >> 48) & 0x0FFF) | 0x1000));
  Bytes tail = be64(static_cast<int64_t>(rng()()));
  tail[0] = static_cast<char>((tail[0] & 0x3F) | 0x80);
  return b + tail;
}

// Pass counted as true for lists and sets, which start with a count, and false for tuples and user
// types, which run to the end of the value and may hold fewer elements than the type has. A null
// element comes back as nullopt.
std::vector<std::optional<Bytes>> split_elements(const Bytes& value, bool counted) {
  Reader r(value);
  std::vector<std::optional<Bytes>> out;
  if (counted) {
    int32_t n = r.i32();
    if (n < 0) throw DecodeError{"Negative element count"};
    for (int32_t i = 0; i < n; ++i)
      out.push_back(r.bytes());
  } else {
    while (!r.empty())
      out.push_back(r.bytes());
  }
  if (!r.empty()) throw DecodeError{"Unexpected bytes after the last element"};
  return out;
}

Bytes join_elements(const std::vector<std::optional<Bytes>>& items, bool counted) {
  Bytes out;
  Writer w(&out);
  if (counted) w.i32(static_cast<int32_t>(items.size()));
  for (const auto& i : items)
    w.opt_bytes(i);
  return out;
}

namespace {

// The value of a function call term: the time and id functions a statement may use.
WireValue encode_function(const Term& t, const Type& type) {
  const std::string& f = t.text;
  if (f == "now" || f == "currenttimeuuid") return value_of(time_uuid());
  if (f == "uuid") return value_of(random_uuid());
  if (f == "totimestamp" || f == "currenttimestamp" || f == "tounixtimestamp") {
    if (type.kind == Kind::kBigint) return value_of(be64(now_ms()));
    return value_of(be64(now_ms()));
  }
  if (f == "currentdate" || f == "todate") {
    // Dates are unsigned day numbers with 1970-01-01 at 0x80000000, so days before it stay
    // positive; now_ms() divided by the milliseconds of a day gives the day.
    return value_of(
        be32(static_cast<int32_t>(static_cast<uint32_t>(now_ms() / 86400000) + 0x80000000u)));
  }
  throw_invalid("Unknown function " + f + " called");
}

// Numbers and booleans; std::nullopt when `type` is of another kind.
std::optional<WireValue> encode_number(const Term& t, const Type& type,
                                       const std::string& receiver) {
  switch (type.kind) {
  case Kind::kBigint:
  case Kind::kCounter: return value_of(be64(parse_int(t, type, receiver, INT64_MIN, INT64_MAX)));
  case Kind::kInt:
    return value_of(be32(static_cast<int32_t>(parse_int(t, type, receiver, INT32_MIN, INT32_MAX))));
  case Kind::kSmallint:
    return value_of(be16(static_cast<int16_t>(parse_int(t, type, receiver, INT16_MIN, INT16_MAX))));
  case Kind::kTinyint:
    return value_of(Bytes(1, static_cast<char>(parse_int(t, type, receiver, INT8_MIN, INT8_MAX))));
  case Kind::kVarint:
    if (t.kind != Term::kInteger) mismatch(t, type, receiver);
    return value_of(varint_from_decimal(t.text));
  case Kind::kDecimal:
    if (t.kind != Term::kInteger && t.kind != Term::kFloat) mismatch(t, type, receiver);
    if (t.text.find("NaN") != std::string::npos || t.text.find("Infinity") != std::string::npos) {
      mismatch(t, type, receiver);
    }
    return value_of(decimal_from_text(t.text));
  case Kind::kDouble:
  case Kind::kFloat: {
    if (t.kind != Term::kInteger && t.kind != Term::kFloat) mismatch(t, type, receiver);
    double d;
    if (t.text == "NaN" || t.text == "-NaN")
      d = std::nan("");
    else if (t.text == "Infinity")
      d = HUGE_VAL;
    else if (t.text == "-Infinity")
      d = -HUGE_VAL;
    else
      d = std::strtod(t.text.c_str(), nullptr);
    if (type.kind == Kind::kDouble) {
      int64_t bits;
      std::memcpy(&bits, &d, 8);
      return value_of(be64(bits));
    }
    float f = static_cast<float>(d);
    int32_t bits;
    std::memcpy(&bits, &f, 4);
    return value_of(be32(bits));
  }
  case Kind::kBoolean:
    if (t.kind != Term::kBool) mismatch(t, type, receiver);
    return value_of(Bytes(1, t.text == "true" ? 1 : 0));
  default: return std::nullopt;
  }
}

// Texts, blobs, ids, addresses, times and durations; std::nullopt when `type` is of another kind.
std::optional<WireValue> encode_text_like(const Term& t, const Type& type,
                                          const std::string& receiver) {
  switch (type.kind) {
  case Kind::kAscii:
  case Kind::kVarchar:
    if (t.kind != Term::kString) mismatch(t, type, receiver);
    if (type.kind == Kind::kAscii) {
      for (unsigned char c : t.text) {
        if (c > 127) throw_invalid("Invalid ASCII character in string literal");
      }
    }
    return value_of(t.text);
  case Kind::kBlob:
  case Kind::kCustom: {
    if (t.kind == Term::kString && type.kind == Kind::kCustom) return value_of(t.text);
    if (t.kind != Term::kBlob) mismatch(t, type, receiver);
    Bytes b;
    if (!hex_decode(t.text, &b)) bad(receiver, "hex constant");
    return value_of(b);
  }
  case Kind::kUuid:
  case Kind::kTimeuuid: {
    if (t.kind != Term::kUuid && t.kind != Term::kString) mismatch(t, type, receiver);
    Bytes b = uuid_from_text(t.text);
    if (b.size() != 16) throw_invalid("Unable to make UUID from '" + t.text + "'");
    // The high half of byte 6 is the version. Ordering of timeuuid values reads a timestamp out of
    // the id, laid out as version 1 has it.
    if (type.kind == Kind::kTimeuuid && ((static_cast<uint8_t>(b[6]) >> 4) != 1)) {
      throw_invalid("Unsupported UUID type " + std::to_string(static_cast<uint8_t>(b[6]) >> 4) +
                    " for timeuuid");
    }
    return value_of(b);
  }
  case Kind::kInet: {
    if (t.kind != Term::kString) mismatch(t, type, receiver);
    unsigned char buf[16];
    if (inet_pton(AF_INET, t.text.c_str(), buf) == 1)
      return value_of(Bytes(reinterpret_cast<char*>(buf), 4));
    if (inet_pton(AF_INET6, t.text.c_str(), buf) == 1)
      return value_of(Bytes(reinterpret_cast<char*>(buf), 16));
    throw_invalid("Unable to make inet address from '" + t.text + "'");
  }
  case Kind::kTimestamp: {
    if (t.kind == Term::kInteger)
      return value_of(be64(parse_int(t, type, receiver, INT64_MIN, INT64_MAX)));
    if (t.kind != Term::kString) mismatch(t, type, receiver);
    int64_t ms;
    if (!parse_timestamp(t.text, &ms)) {
      throw_invalid("Unable to coerce '" + t.text + "' to a formatted date (long)");
    }
    return value_of(be64(ms));
  }
  case Kind::kDate: {
    // An integer is taken as the stored day number, with 1970-01-01 at 2147483648, and not as days
    // since 1970 as in the text branch.
    if (t.kind == Term::kInteger) {
      return value_of(be32(static_cast<int32_t>(
          static_cast<uint32_t>(parse_int(t, type, receiver, 0, UINT32_MAX)))));
    }
    if (t.kind != Term::kString) mismatch(t, type, receiver);
    int64_t ms;
    // Ten characters leave room for the date alone, so ms is an exact multiple of a day and the
    // division below is exact for dates before 1970 too. 1970-01-02 gives 0x80000001.
    if (t.text.size() != 10 || !parse_timestamp(t.text, &ms))
      throw_invalid("Unable to coerce '" + t.text + "' to a formatted date");
    int64_t days = ms / 86400000;
    return value_of(be32(static_cast<int32_t>(static_cast<uint32_t>(days + 0x80000000LL))));
  }
  case Kind::kTime: {
    if (t.kind == Term::kInteger)
      return value_of(be64(parse_int(t, type, receiver, 0, 86399999999999LL)));
    if (t.kind != Term::kString) mismatch(t, type, receiver);
    int64_t ns;
    if (!parse_time(t.text, &ns))
      throw_invalid("Unable to coerce '" + t.text + "' to a formatted time (long)");
    return value_of(be64(ns));
  }
  case Kind::kDuration:
    if (t.kind != Term::kDuration) mismatch(t, type, receiver);
    return value_of(duration_from_text(t.text, receiver));
  default: return std::nullopt;
  }
}

WireValue encode_map(const Term& t, const Type& type, const BoundValues& bound,
                     const std::string& receiver) {
  if (t.kind != Term::kMapOrUdt || !t.field_names.empty()) mismatch(t, type, receiver);
  std::vector<std::pair<Bytes, Bytes>> entries;
  for (const auto& e : t.entries) {
    Bytes k = require_value(encode_term(*e.first, *type.params[0], bound, receiver), receiver,
                            "null keys");
    Bytes v = require_value(encode_term(*e.second, *type.params[1], bound, receiver), receiver,
                            "null values");
    entries.emplace_back(k, v);
  }
  const Type& kt = *type.params[0];
  // Stable, so equal keys keep their written order and the loop below lets the last one win: {1:
  // 'a', 1: 'b'} stores 'b'.
  std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
    return compare_values(kt, a.first, b.first) < 0;
  });
  Bytes out;
  std::vector<std::pair<Bytes, Bytes>> uniq;
  for (auto& e : entries) {
    if (!uniq.empty() && compare_values(kt, uniq.back().first, e.first) == 0)
      uniq.back() = e;
    else
      uniq.push_back(e);
  }
  Writer w(&out);
  w.i32(static_cast<int32_t>(uniq.size()));
  for (const auto& e : uniq) {
    w.bytes(e.first);
    w.bytes(e.second);
  }
  return value_of(out);
}

WireValue encode_udt(const Term& t, const Type& type, const BoundValues& bound,
                     const std::string& receiver) {
  // An empty literal {} has neither names nor entries and passes as a value with all fields null;
  // entries without names are a map and are refused.
  if (t.kind != Term::kMapOrUdt || (t.field_names.empty() && !t.entries.empty()))
    mismatch(t, type, receiver);
  std::vector<std::optional<Bytes>> items(type.params.size());
  for (size_t e = 0; e < t.field_names.size(); ++e) {
    // Fields are placed by their position in the type, not in the literal, since the bytes carry
    // no names. With fields a, b, c the literal {b: 1} becomes null, 1, and c is cut off below.
    auto it = std::find(type.field_names.begin(), type.field_names.end(), t.field_names[e]);
    if (it == type.field_names.end()) {
      throw_invalid("Unknown field '" + t.field_names[e] + "' in value of user defined type " +
                    type.name);
    }
    size_t idx = static_cast<size_t>(it - type.field_names.begin());
    WireValue v = encode_term(*t.entries[e].second, *type.params[idx], bound, receiver);
    if (v.kind == WireValue::kValue) items[idx] = v.data;
  }
  // Trailing null fields are left out, as servers write them.
  while (!items.empty() && !items.back())
    items.pop_back();
  return value_of(join_elements(items, false));
}

// Lists, sets, maps, tuples and user types, their elements encoded for their own types.
WireValue encode_collection(const Term& t, const Type& type, const BoundValues& bound,
                            const std::string& receiver) {
  switch (type.kind) {
  case Kind::kList: {
    if (t.kind != Term::kList) mismatch(t, type, receiver);
    std::vector<std::optional<Bytes>> items;
    for (const auto& i : t.items)
      items.push_back(require_value(encode_term(*i, *type.params[0], bound, receiver), receiver,
                                    "null values"));
    return value_of(join_elements(items, true));
  }
  case Kind::kSet: {
    // A literal {} can arrive as an empty map, which is taken as the empty set.
    if (t.kind != Term::kSet && !(t.kind == Term::kMapOrUdt && t.entries.empty()))
      mismatch(t, type, receiver);
    std::vector<Bytes> items;
    for (const auto& i : t.items)
      items.push_back(require_value(encode_term(*i, *type.params[0], bound, receiver), receiver,
                                    "null values"));
    return value_of(sorted_unique(*type.params[0], items));
  }
  case Kind::kMap: return encode_map(t, type, bound, receiver);
  case Kind::kTuple: {
    // Clients write tuples as (a, b) and also as list literals [a, b].
    if (t.kind != Term::kTuple && t.kind != Term::kList) mismatch(t, type, receiver);
    // Fewer elements than the type has are allowed and the missing ones are simply not written;
    // more would have no type in params.
    if (t.items.size() > type.params.size())
      throw_invalid("Invalid tuple literal for " + receiver + ": too many elements");
    std::vector<std::optional<Bytes>> items;
    for (size_t i = 0; i < t.items.size(); ++i) {
      WireValue v = encode_term(*t.items[i], *type.params[i], bound, receiver);
      if (v.kind == WireValue::kValue)
        items.push_back(v.data);
      else
        items.push_back(std::nullopt);
    }
    return value_of(join_elements(items, false));
  }
  case Kind::kUdt: return encode_udt(t, type, bound, receiver);
  default: mismatch(t, type, receiver);
  }
}

} // namespace

WireValue encode_term(const Term& t, const Type& type, const BoundValues& bound,
                      const std::string& receiver) {
  if (t.kind == Term::kMarker) {
    if (t.marker < 0 || static_cast<size_t>(t.marker) >= bound.size()) {
      throw_invalid("There were " + std::to_string(t.marker) +
                    " markers(?) in CQL but fewer bound values");
    }
    // Bound bytes are checked against the type before use; a bound value that is not kValue skips
    // the check and is returned as it is.
    const WireValue& v = bound[static_cast<size_t>(t.marker)];
    if (v.kind == WireValue::kValue) validate_value(type, v.data, receiver);
    return v;
  }
  // Tested before the type is looked at, so null is accepted for any type at this level; places
  // that forbid it check the result with require_value.
  if (t.kind == Term::kNull) return WireValue{};
  if (t.kind == Term::kFunction) return encode_function(t, type);
  // At most one of the three encoders applies: nullopt means another kind of type, while a literal
  // that does not fit the type throws.
  if (auto v = encode_number(t, type, receiver)) return *v;
  if (auto v = encode_text_like(t, type, receiver)) return *v;
  return encode_collection(t, type, bound, receiver);
}

void validate_value(const Type& type, const Bytes& v, const std::string& receiver) {
  // Empty bytes pass for these fixed-width kinds, next to the full size; smallint and tinyint
  // below insist on their exact length.
  auto expect = [&](size_t n, const char* name) {
    if (v.size() != n && !v.empty()) {
      throw_invalid("Expected " + std::to_string(n) + " or 0 byte " + name + " (" +
                    std::to_string(v.size()) + ") for " + receiver);
    }
  };
  try {
    switch (type.kind) {
    case Kind::kBigint:
    case Kind::kCounter:
    case Kind::kTimestamp:
    case Kind::kTime: expect(8, "long"); break;
    case Kind::kDouble: expect(8, "double"); break;
    case Kind::kInt:
    case Kind::kDate: expect(4, "int"); break;
    case Kind::kFloat: expect(4, "float"); break;
    case Kind::kSmallint:
      if (v.size() != 2)
        throw_invalid("Expected 2 bytes for a smallint (" + std::to_string(v.size()) + ")");
      break;
    case Kind::kTinyint:
      if (v.size() != 1)
        throw_invalid("Expected 1 byte for a tinyint (" + std::to_string(v.size()) + ")");
      break;
    case Kind::kBoolean:
      if (v.size() > 1)
        throw_invalid("Expected 1 or 0 byte value (" + std::to_string(v.size()) + ")");
      break;
    case Kind::kUuid:
    case Kind::kTimeuuid:
      if (v.size() != 16 && !v.empty())
        throw_invalid("UUID should be 16 or 0 bytes (" + std::to_string(v.size()) + ")");
      break;
    case Kind::kInet:
      if (v.size() != 4 && v.size() != 16 && !v.empty())
        throw_invalid("Invalid inet address of " + std::to_string(v.size()) + " bytes");
      break;
    case Kind::kDecimal:
      if (!v.empty() && v.size() < 4)
        throw_invalid("Invalid decimal of " + std::to_string(v.size()) + " bytes");
      break;
    case Kind::kList:
    case Kind::kSet:
      for (const auto& e : split_elements(v, true)) {
        if (!e) throw_invalid("null is not supported inside collections");
        validate_value(*type.params[0], *e, receiver);
      }
      break;
    case Kind::kMap: {
      // a map value holds count key/value pairs
      Reader r(v);
      int32_t n = r.i32();
      for (int32_t i = 0; i < n; ++i) {
        auto k = r.bytes();
        auto val = r.bytes();
        if (!k || !val) throw_invalid("null is not supported inside collections");
        validate_value(*type.params[0], *k, receiver);
        validate_value(*type.params[1], *val, receiver);
      }
      if (!r.empty()) throw_invalid("Unexpected extraneous bytes after map value");
      break;
    }
    case Kind::kTuple:
    case Kind::kUdt: {
      auto items = split_elements(v, false);
      // Fewer fields are fine, since trailing ones may be left out, but more would index past
      // params. Null fields are skipped, as they have no bytes to check.
      if (items.size() > type.params.size())
        throw_invalid("Too many fields in value for " + receiver);
      for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]) validate_value(*type.params[i], *items[i], receiver);
      }
      break;
    }
    default: break;
    }
  } catch (const DecodeError& e) {
    // Malformed bytes show up as DecodeError while elements are read; they are reported through
    // throw_invalid like the other checks, with the receiver named.
    throw_invalid("Invalid value for " + receiver + ": " + e.message);
  }
}

namespace {

int compare_bytes(const Bytes& a, const Bytes& b) {
  int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int compare_varint(const Bytes& a, const Bytes& b) {
  bool na = !a.empty() && (a[0] & 0x80), nb = !b.empty() && (b[0] & 0x80);
  if (na != nb) return na ? -1 : 1;
  // same sign: strip sign padding and compare length, then bytes
  auto strip = [](const Bytes& x) {
    size_t i = 0;
    while (i + 1 < x.size() && ((x[i] == 0 && !(x[i + 1] & 0x80)) ||
                                (static_cast<uint8_t>(x[i]) == 0xFF && (x[i + 1] & 0x80))))
      ++i;
    return x.substr(i);
  };
  Bytes sa = strip(a), sb = strip(b);
  // With padding gone, more bytes mean a larger magnitude, so longer is greater for positives and
  // smaller for negatives. For -1 (FF) against -200 (FF 38) the first is shorter, but na flips the
  // answer to 1.
  if (sa.size() != sb.size()) return (sa.size() < sb.size()) != na ? -1 : 1;
  return compare_bytes(sa, sb);
}

} // namespace

int compare_values(const Type& type, const Bytes& a, const Bytes& b) {
  // Empty values sort before all others and equal each other, which also keeps zero-length input
  // away from the decoding below.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : a.empty() ? -1 : 1;
  switch (type.kind) {
  case Kind::kBigint:
  case Kind::kCounter:
  case Kind::kTimestamp:
  case Kind::kInt:
  case Kind::kSmallint:
  case Kind::kTinyint:
  case Kind::kTime: {
    int64_t x = read_be(a), y = read_be(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  case Kind::kDate: {
    // Compared unsigned, because 1970-01-01 is 0x80000000 and would come before 1969-12-31
    // (0x7FFFFFFF) as a signed number.
    uint32_t x = static_cast<uint32_t>(read_be(a)), y = static_cast<uint32_t>(read_be(b));
    return x < y ? -1 : x > y ? 1 : 0;
  }
  case Kind::kDouble:
  case Kind::kFloat: {
    double x, y;
    if (a.size() == 8 && b.size() == 8) {
      int64_t ia = read_be(a), ib = read_be(b);
      std::memcpy(&x, &ia, 8);
      std::memcpy(&y, &ib, 8);
    } else if (a.size() == 4 && b.size() == 4) {
      int32_t ia = static_cast<int32_t>(read_be(a)), ib = static_cast<int32_t>(read_be(b));
      float fx, fy;
      std::memcpy(&fx, &ia, 4);
      std::memcpy(&fy, &ib, 4);
      x = fx;
      y = fy;
    } else {
      return compare_bytes(a, b);
    }
    // A total order (NaN after every number, equal to itself) keeps sorting well defined.
    bool nx = std::isnan(x), ny = std::isnan(y);
    if (nx || ny) return nx == ny ? 0 : nx ? 1 : -1;
    return x < y ? -1 : x > y ? 1 : 0;
  }
  case Kind::kVarint: return compare_varint(a, b);
  case Kind::kTimeuuid:
    if (a.size() == 16 && b.size() == 16) {
      // Rebuilds the 60-bit time from its three parts, leaving out the version bits. Comparing the
      // raw bytes would start with the low 32 bits, which wrap about every seven minutes; ids of
      // equal time fall back on byte order.
      auto ts = [](const Bytes& u) {
        uint64_t hi = static_cast<uint64_t>(read_be(u.substr(6, 2))) & 0x0FFF;
        uint64_t mid = static_cast<uint64_t>(read_be(u.substr(4, 2))) & 0xFFFF;
        uint64_t lo = static_cast<uint64_t>(read_be(u.substr(0, 4))) & 0xFFFFFFFF;
        return (hi << 48) | (mid << 32) | lo;
      };
      uint64_t x = ts(a), y = ts(b);
      if (x != y) return x < y ? -1 : 1;
    }
    return compare_bytes(a, b);
  default: return compare_bytes(a, b);
  }
}

// The older form uses 16-bit counts and lengths where the newer one uses 32-bit, so the element
// count must fit in 16 bits. Element bytes are copied unchanged, nested collections included, and
// a null element becomes an empty one.
Bytes collection_to_v2(const Type& type, const Bytes& v3) {
  if (!type.is_collection()) return v3;
  Reader r(v3);
  Bytes out;
  Writer w(&out);
  int32_t n = r.i32();
  w.u16(static_cast<uint16_t>(n));
  int32_t per = type.kind == Kind::kMap ? 2 : 1;
  for (int32_t i = 0; i < n * per; ++i) {
    auto e = r.bytes();
    Bytes b = e ? *e : Bytes();
    w.short_bytes(b);
  }
  return out;
}

// Reverse of collection_to_v2; types that are no collections pass through. Leftover bytes throw
// DecodeError, which is not translated here, so the caller has to handle it.
Bytes collection_from_v2(const Type& type, const Bytes& v2) {
  if (!type.is_collection()) return v2;
  Reader r(v2);
  Bytes out;
  Writer w(&out);
  uint16_t n = r.u16();
  w.i32(n);
  int per = type.kind == Kind::kMap ? 2 : 1;
  for (int i = 0; i < n * per; ++i)
    w.bytes(r.short_bytes());
  if (!r.empty()) throw DecodeError{"Unexpected bytes after a collection"};
  return out;
}

} // namespace qorsim
