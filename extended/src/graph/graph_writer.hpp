// The JSON writers of graph arguments: a compact writer (no whitespace) that holds exactly one
// container, an object or an array, opened when the writer is made. A nested container is built
// in a writer of its own, finished, and added to its parent as a copy of its text. Geometries
// are written as strings of their well-known text.
//
// Every adder returns CASS_OK, or CASS_ERROR_LIB_BAD_PARAMETERS and writes nothing when the
// writer is finished, a nested writer is not, a double is not finite or a text is longer than a
// JSON writer can take. A writer is used by one thread at a time.
#ifndef QOR_EXTENDED_GRAPH_GRAPH_WRITER_HPP
#define QOR_EXTENDED_GRAPH_GRAPH_WRITER_HPP

#include "qor.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>

namespace qor {

class GraphWriter {
public:
  enum Container { OBJECT, ARRAY };

  explicit GraphWriter(Container container);
  GraphWriter(const GraphWriter&) = delete;
  GraphWriter& operator=(const GraphWriter&) = delete;

  Container container() const { return container_; }
  // The writer's own container is closed.
  bool is_finished() const { return writer_.IsComplete(); }
  // An empty container again, open.
  void reset();
  // Closes the container; nothing when finished already.
  void finish();

  const char* text() const { return buffer_.GetString(); }
  size_t length() const { return buffer_.GetSize(); }

  // A member name in an object (name) and one value; in an array the name is null.
  CassError add_null(const char* name, size_t name_length);
  CassError add_bool(const char* name, size_t name_length, bool value);
  CassError add_int32(const char* name, size_t name_length, int32_t value);
  CassError add_int64(const char* name, size_t name_length, int64_t value);
  CassError add_double(const char* name, size_t name_length, double value);
  CassError add_string(const char* name, size_t name_length, const char* value, size_t length);
  CassError add_writer(const char* name, size_t name_length, const GraphWriter& nested);

private:
  // The checks every adder makes before it writes anything.
  CassError check(const char* name, size_t name_length) const;
  void write_name(const char* name, size_t name_length);
  void open();

  Container container_;
  rapidjson::StringBuffer buffer_;
  rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

// The text of a point as the extended server reads it in graph arguments: "POINT (x y)".
std::string point_wkt(double x, double y);

} // namespace qor

#endif
