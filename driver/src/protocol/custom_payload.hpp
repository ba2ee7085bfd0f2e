// Outgoing custom payloads (protocol 4): names mapped to byte strings, each item kept in its wire
// form so that encoding a request only appends shared buffers. Statements and batches hold a
// payload by reference, so changes made through the handle reach every request encoded later.
#ifndef QOR_CUSTOM_PAYLOAD_HPP
#define QOR_CUSTOM_PAYLOAD_HPP

#include "core/buffer.hpp"
#include "core/ref_counted.hpp"
#include "core/string_ref.hpp"

#include <map>
#include <string>

namespace cass {

class CustomPayload : public RefCounted<CustomPayload> {
public:
  using ConstPtr = SharedRefPtr<const CustomPayload>;

  // Stores the item under name, replacing one of the same name. An item whose name does not fit
  // the [short] length, whose value does not fit the [int] size, or that would take the item
  // count past the [short] count is not stored; the refusal is logged at ERROR because the C
  // setters have no error result.
  void set(StringRef name, const char* value, size_t value_size);
  void remove(StringRef name);

  size_t item_count() const { return items_.size(); }
  // The wire form of the item named name, or null.
  const Buffer* item(StringRef name) const;

  // Appends the [bytes map]: a 2-byte count buffer, then each item's buffer (shared, not
  // copied) in ascending name order. Returns the number of bytes appended.
  size_t encode(BufferVec* bufs) const;

private:
  // Names compare bytewise.
  std::map<std::string, Buffer> items_;
};

} // namespace cass

#endif
