// Hand-built native-protocol bodies and frames for the response reader's tests and fuzz corpora.
// The builder remembers where every length and count field sits, so robustness tests can corrupt
// each one in turn.
#ifndef QOR_TESTS_FRAME_BUILDER_HPP
#define QOR_TESTS_FRAME_BUILDER_HPP

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace qor_test {

using Bytes = std::vector<uint8_t>;

class BodyBuilder {
public:
  // A length or count field: where it is, how wide (1, 2 or 4 bytes), and whether a negative
  // value is a legal null ([bytes] sizes) rather than a broken body.
  struct Field {
    size_t offset;
    int width;
    bool negative_is_null;
  };

  BodyBuilder& byte(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  BodyBuilder& short_(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  BodyBuilder& int_(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes_.push_back(static_cast<uint8_t>(u >> shift));
    return *this;
  }
  BodyBuilder& raw(const std::string& data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
  }
  BodyBuilder& raw(const Bytes& data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
  }

  // Fields with a length or count, recorded for corruption.
  BodyBuilder& count_short(uint16_t v) { return mark(2, false).short_(v); }
  BodyBuilder& count_int(int32_t v) { return mark(4, false).int_(v); }
  BodyBuilder& string(const std::string& s) {
    return count_short(static_cast<uint16_t>(s.size())).raw(s);
  }
  BodyBuilder& short_bytes(const std::string& s) { return string(s); }
  BodyBuilder& bytes(const std::string& s) {
    return mark(4, true).int_(static_cast<int32_t>(s.size())).raw(s);
  }
  BodyBuilder& bytes(const Bytes& b) {
    return mark(4, true).int_(static_cast<int32_t>(b.size())).raw(b);
  }
  BodyBuilder& null_bytes() { return mark(4, true).int_(-1); }
  BodyBuilder& string_list(std::initializer_list<std::string> items) {
    count_short(static_cast<uint16_t>(items.size()));
    for (const std::string& item : items)
      string(item);
    return *this;
  }
  BodyBuilder& inet(const Bytes& address, int32_t port) {
    mark(1, false).byte(static_cast<uint8_t>(address.size()));
    raw(address);
    return int_(port);
  }

  const Bytes& bytes() const { return bytes_; }
  const std::vector<Field>& fields() const { return fields_; }
  size_t size() const { return bytes_.size(); }

private:
  BodyBuilder& mark(int width, bool negative_is_null) {
    fields_.push_back(Field{bytes_.size(), width, negative_is_null});
    return *this;
  }

  Bytes bytes_;
  std::vector<Field> fields_;
};

// A response frame: the version byte carries the response bit.
inline Bytes response_frame(int version, int flags, int16_t stream, int opcode, const Bytes& body) {
  Bytes frame;
  frame.push_back(static_cast<uint8_t>(0x80 | version));
  frame.push_back(static_cast<uint8_t>(flags));
  if (version >= 3) {
    frame.push_back(static_cast<uint8_t>(static_cast<uint16_t>(stream) >> 8));
  }
  frame.push_back(static_cast<uint8_t>(stream));
  frame.push_back(static_cast<uint8_t>(opcode));
  uint32_t length = static_cast<uint32_t>(body.size());
  for (int shift = 24; shift >= 0; shift -= 8)
    frame.push_back(static_cast<uint8_t>(length >> shift));
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

} // namespace qor_test

#endif
