/*
 * Builds the JSON text of graph arguments, one container to a writer, behind a C interface of
 * opaque handles. An adder first runs its checks and only then writes the member name, when the
 * container is an object, and the value. The C functions hand their handle to guarded, which turns
 * it back into a GraphWriter and maps a null handle or a failed allocation to an error code. Array
 * functions share the same adders and pass no name. A container must be finished before it can go
 * into another, and reset makes a writer ready for new content.
 */
#include "graph/graph_writer.hpp"

#include "core/c_boundary.hpp"
#include "geometry/geometry.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace qor {

namespace {

// rapidjson counts the bytes of a string in 32 bits.
bool fits_json_length(size_t length) {
  // The adders cast lengths to SizeType after this test. With the 32-bit type an unchecked
  // 4294967296 would be cut to 0 and an empty text written without any error.
  return length <= std::numeric_limits<rapidjson::SizeType>::max();
}

} // namespace

// writer_ keeps the address of buffer_, so the class must declare buffer_ first for it to be
// constructed by then. It is also why copying is deleted: a copied writer would go on writing into
// the buffer of the first.
GraphWriter::GraphWriter(Container container) : container_(container), writer_(buffer_) {
  open();
}

// Needs a writer that has written nothing yet, as after construction or Reset, because rapidjson
// accepts a single root value.
void GraphWriter::open() {
  if (container_ == OBJECT) {
    writer_.StartObject();
  } else {
    writer_.StartArray();
  }
}

// Works on an open and on a finished writer, and keeps the container kind. Clearing the buffer
// drops only the text. Resetting the writer is what makes it forget the closed root; without that
// is_finished would still be true and open would start a second root.
void GraphWriter::reset() {
  buffer_.Clear();
  writer_.Reset(buffer_);
  open();
}

// An untouched object ends as {} and an untouched array as []. The early return matters because
// rapidjson asserts that a container is open when one is closed, so a second call must not reach
// EndObject or EndArray.
void GraphWriter::finish() {
  if (is_finished()) return;
  if (container_ == OBJECT) {
    writer_.EndObject();
  } else {
    writer_.EndArray();
  }
}

// An array ignores the name altogether. An object needs a non-null pointer, yet a length of 0 is
// accepted and gives an empty member name. Names already written are not remembered, so adding the
// same name twice writes two members.
CassError GraphWriter::check(const char* name, size_t name_length) const {
  if (is_finished()) return CASS_ERROR_LIB_BAD_PARAMETERS;
  if (container_ == OBJECT && (name == nullptr || !fits_json_length(name_length))) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  return CASS_OK;
}

// Must follow a successful check, which makes the cast lossless. In an object rapidjson counts
// names and values in turn, so exactly one value has to be written after this call. Commas and
// colons come from the writer itself.
void GraphWriter::write_name(const char* name, size_t name_length) {
  if (container_ == OBJECT) writer_.Key(name, static_cast<rapidjson::SizeType>(name_length));
}

// Shows the pattern of the simple adders. On a new object the name a takes the text from { to
// {"a":null and the closing brace comes with finish.
CassError GraphWriter::add_null(const char* name, size_t name_length) {
  CassError rc = check(name, name_length);
  if (rc != CASS_OK) return rc;
  write_name(name, name_length);
  writer_.Null();
  return CASS_OK;
}

CassError GraphWriter::add_bool(const char* name, size_t name_length, bool value) {
  CassError rc = check(name, name_length);
  if (rc != CASS_OK) return rc;
  write_name(name, name_length);
  writer_.Bool(value);
  return CASS_OK;
}

// The number is written as bare digits, so 5 gives the same text here as through add_int64.
CassError GraphWriter::add_int32(const char* name, size_t name_length, int32_t value) {
  CassError rc = check(name, name_length);
  if (rc != CASS_OK) return rc;
  write_name(name, name_length);
  writer_.Int(value);
  return CASS_OK;
}

// All 64 bits are kept in the digits, also for values that a double could not hold exactly.
CassError GraphWriter::add_int64(const char* name, size_t name_length, int64_t value) {
  CassError rc = check(name, name_length);
  if (rc != CASS_OK) return rc;
  write_name(name, name_length);
  writer_.Int64(value);
  return CASS_OK;
}

CassError GraphWriter::add_double(const char* name, size_t name_length, double value) {
  CassError rc = check(name, name_length);
  if (rc != CASS_OK) return rc;
  // NaN and the infinities have no JSON form.
  if (!std::isfinite(value)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // The name may go out only now that the value is known to be writable. Had it been written
  // before the finite test, a refusal would leave a name without a value in the buffer.
  write_name(name, name_length);
  // The writer would print a negative zero as "-0.0"; zero of either sign is written 0.0.
  writer_.Double(value == 0.0 ? 0.0 : value);
  return CASS_OK;
}

// The length decides where the text ends, so it needs no terminator and may contain zero bytes,
// which the writer escapes along with quotes and control characters.
CassError GraphWriter::add_string(const char* name, size_t name_length, const char* value,
                                  size_t length) {
  CassError rc = check(name, name_length);
  if (rc != CASS_OK) return rc;
  // A null value with length 0 counts as the empty text; a null value with any other length is
  // refused, since there would be bytes to read.
  if ((value == nullptr && length > 0) || !fits_json_length(length)) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  write_name(name, name_length);
  // rapidjson asserts that the pointer is not null, so a null value is replaced here. Its length
  // is 0 by the test above and no byte is read.
  writer_.String(value != nullptr ? value : "", static_cast<rapidjson::SizeType>(length));
  return CASS_OK;
}

// The nested text is copied, so the nested writer stays as it was and can be added again, reset or
// freed afterwards. A writer cannot be added to itself: check needs it open, and the next test
// needs it finished.
CassError GraphWriter::add_writer(const char* name, size_t name_length, const GraphWriter& nested) {
  CassError rc = check(name, name_length);
  if (rc != CASS_OK) return rc;
  if (!nested.is_finished()) return CASS_ERROR_LIB_BAD_PARAMETERS;
  write_name(name, name_length);
  // RawValue copies the bytes without escaping or parsing them, which is why only finished writers
  // get here. With [1 in the buffer and {"a":2} nested, the text becomes [1,{"a":2} with the comma
  // set by the writer.
  writer_.RawValue(nested.text(), nested.length(),
                   nested.container() == OBJECT ? rapidjson::kObjectType : rapidjson::kArrayType);
  return CASS_OK;
}

// Does not look at the numbers themselves; add_point refuses NaN and the infinities before it
// calls this.
std::string point_wkt(double x, double y) {
  std::string text = "POINT (";
  append_wkt_number(x, &text);
  text += ' ';
  append_wkt_number(y, &text);
  text += ')';
  return text;
}

} // namespace qor

// ---- the C interface ----

namespace {

// The handle is the address of the GraphWriter itself, so this cast exactly undoes the one in
// qor_graph_object_new. The overloads let the templates below pick the right cast from the handle
// type.
qor::GraphWriter* to_impl(QorGraphObject* h) {
  return reinterpret_cast<qor::GraphWriter*>(h);
}
// The const forms serve nested containers, which are only read.
const qor::GraphWriter* to_impl(const QorGraphObject* h) {
  return reinterpret_cast<const qor::GraphWriter*>(h);
}
// Array handles lead to the same class as object handles; what tells them apart at run time is
// container_, set when the writer is made.
qor::GraphWriter* to_impl(QorGraphArray* h) {
  return reinterpret_cast<qor::GraphWriter*>(h);
}
const qor::GraphWriter* to_impl(const QorGraphArray* h) {
  return reinterpret_cast<const qor::GraphWriter*>(h);
}

// Keeps strlen away from a null pointer. The null name itself is passed on, and check refuses it
// for an object.
size_t length_of(const char* text) {
  return text != nullptr ? std::strlen(text) : 0;
}

// The writer's buffer can fail to grow: no exception crosses the C interface.
template <typename W, typename F> CassError guarded(W* writer, F f) {
  // Tested before the handle is converted, so the callbacks can use their writer without a test of
  // their own.
  if (writer == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  try {
    // The callback gets a GraphWriter whichever handle type came in, so object and array functions
    // can share the helpers below.
    return f(to_impl(writer));
  } catch (const std::bad_alloc&) {
    // Lack of memory is reported with the same code as a refused argument, so a caller cannot tell
    // the two apart by the result.
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
}

// The coordinates have to be tested here, because add_string sees only finished text and could not
// tell that a number in it was not finite.
CassError add_point(qor::GraphWriter* w, const char* name, size_t name_length, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  std::string text = qor::point_wkt(x, y);
  // add_string copies the bytes into the writer's buffer, so the local text may go away on return.
  return w->add_string(name, name_length, text.data(), text.size());
}

// Geometries are sent as their text; a builder changed since its last finish is refused, as
// the statement binders refuse it.
CassError add_line_string(qor::GraphWriter* w, const char* name, size_t name_length,
                          const QorLineString* line_string) {
  // Comes before the cast and the call on the object, which would otherwise go through a null
  // pointer.
  if (line_string == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const qor::LineString* impl = reinterpret_cast<const qor::LineString*>(line_string);
  if (!impl->is_finished()) return CASS_ERROR_LIB_BAD_PARAMETERS;
  std::string text = impl->to_wkt();
  return w->add_string(name, name_length, text.data(), text.size());
}

// Takes the same steps as add_line_string. The text is made at the time of the call, so later
// changes to the polygon do not reach the writer.
CassError add_polygon(qor::GraphWriter* w, const char* name, size_t name_length,
                      const QorPolygon* polygon) {
  if (polygon == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const qor::Polygon* impl = reinterpret_cast<const qor::Polygon*>(polygon);
  if (!impl->is_finished()) return CASS_ERROR_LIB_BAD_PARAMETERS;
  std::string text = impl->to_wkt();
  return w->add_string(name, name_length, text.data(), text.size());
}

// One template covers the four pairings of object and array, with to_impl chosen by the type of
// the nested handle. Null is refused here because add_writer takes a reference; an unfinished
// container is refused there.
template <typename H>
CassError add_nested(qor::GraphWriter* w, const char* name, size_t name_length, const H* nested) {
  if (nested == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return w->add_writer(name, name_length, *to_impl(nested));
}

} // namespace

extern "C" {

// ---- object writers ----

CASS_EXPORT QorGraphObject* qor_graph_object_new(void) {
  // The new writer already holds its opening brace. The caller owns the handle and gives it back
  // through qor_graph_object_free; null means that memory ran out.
  QOR_C_BEGIN
  try {
    return reinterpret_cast<QorGraphObject*>(new qor::GraphWriter(qor::GraphWriter::OBJECT));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  QOR_C_END(nullptr)
}

// Null is accepted, as delete does nothing with it. Containers that took this object as a member
// hold a copy of its text and are not affected.
CASS_EXPORT void qor_graph_object_free(QorGraphObject* object) {
  QOR_C_BEGIN
  delete to_impl(object);
  QOR_C_END()
}

// Allows one handle to serve for several arguments in turn; what was written so far is dropped,
// finished or not.
CASS_EXPORT void qor_graph_object_reset(QorGraphObject* object) {
  QOR_C_BEGIN
  if (object != nullptr) to_impl(object)->reset();
  QOR_C_END()
}

// Has to come before the object is added to another container. Afterwards the adders refuse the
// writer until it is reset.
CASS_EXPORT void qor_graph_object_finish(QorGraphObject* object) {
  QOR_C_BEGIN
  if (object != nullptr) to_impl(object)->finish();
  QOR_C_END()
}

// The forms without a name length measure the name and hand over to their _n twin, where the null
// handle and null name are caught.
CASS_EXPORT CassError qor_graph_object_add_null(QorGraphObject* object, const char* name) {
  QOR_C_BEGIN
  return qor_graph_object_add_null_n(object, name, length_of(name));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The name is taken by its length, so it can be a slice of a longer text without a terminator.
CASS_EXPORT CassError qor_graph_object_add_null_n(QorGraphObject* object, const char* name,
                                                  size_t name_length) {
  QOR_C_BEGIN
  return guarded(object, [&](qor::GraphWriter* w) { return w->add_null(name, name_length); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_bool(QorGraphObject* object, const char* name,
                                                cass_bool_t value) {
  QOR_C_BEGIN
  return qor_graph_object_add_bool_n(object, name, length_of(name), value);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Comparing with 0 turns the C value into a bool, so any non-zero value is written as true.
CASS_EXPORT CassError qor_graph_object_add_bool_n(QorGraphObject* object, const char* name,
                                                  size_t name_length, cass_bool_t value) {
  QOR_C_BEGIN
  return guarded(object,
                 [&](qor::GraphWriter* w) { return w->add_bool(name, name_length, value != 0); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_int32(QorGraphObject* object, const char* name,
                                                 cass_int32_t value) {
  QOR_C_BEGIN
  return qor_graph_object_add_int32_n(object, name, length_of(name), value);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_int32_n(QorGraphObject* object, const char* name,
                                                   size_t name_length, cass_int32_t value) {
  QOR_C_BEGIN
  return guarded(object,
                 [&](qor::GraphWriter* w) { return w->add_int32(name, name_length, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_int64(QorGraphObject* object, const char* name,
                                                 cass_int64_t value) {
  QOR_C_BEGIN
  return qor_graph_object_add_int64_n(object, name, length_of(name), value);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_int64_n(QorGraphObject* object, const char* name,
                                                   size_t name_length, cass_int64_t value) {
  QOR_C_BEGIN
  return guarded(object,
                 [&](qor::GraphWriter* w) { return w->add_int64(name, name_length, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// NaN and the infinities come back as CASS_ERROR_LIB_BAD_PARAMETERS from add_double, with the
// object unchanged.
CASS_EXPORT CassError qor_graph_object_add_double(QorGraphObject* object, const char* name,
                                                  cass_double_t value) {
  QOR_C_BEGIN
  return qor_graph_object_add_double_n(object, name, length_of(name), value);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_double_n(QorGraphObject* object, const char* name,
                                                    size_t name_length, cass_double_t value) {
  QOR_C_BEGIN
  return guarded(object,
                 [&](qor::GraphWriter* w) { return w->add_double(name, name_length, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// A null value is refused here, before strlen could read it. The _n form differs: it takes null
// with length 0 as an empty text.
CASS_EXPORT CassError qor_graph_object_add_string(QorGraphObject* object, const char* name,
                                                  const char* value) {
  QOR_C_BEGIN
  if (value == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return qor_graph_object_add_string_n(object, name, length_of(name), value, std::strlen(value));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_string_n(QorGraphObject* object, const char* name,
                                                    size_t name_length, const char* value,
                                                    size_t value_length) {
  QOR_C_BEGIN
  return guarded(object, [&](qor::GraphWriter* w) {
    return w->add_string(name, name_length, value, value_length);
  });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The value must have been finished; its text is copied, so the caller still owns it and must free
// it.
CASS_EXPORT CassError qor_graph_object_add_object(QorGraphObject* object, const char* name,
                                                  const QorGraphObject* value) {
  QOR_C_BEGIN
  return qor_graph_object_add_object_n(object, name, length_of(name), value);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_object_n(QorGraphObject* object, const char* name,
                                                    size_t name_length,
                                                    const QorGraphObject* value) {
  QOR_C_BEGIN
  return guarded(object,
                 [&](qor::GraphWriter* w) { return add_nested(w, name, name_length, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// An array becomes a member under the same rules as a nested object, with its own finish called
// first.
CASS_EXPORT CassError qor_graph_object_add_array(QorGraphObject* object, const char* name,
                                                 const QorGraphArray* value) {
  QOR_C_BEGIN
  return qor_graph_object_add_array_n(object, name, length_of(name), value);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_array_n(QorGraphObject* object, const char* name,
                                                   size_t name_length, const QorGraphArray* value) {
  QOR_C_BEGIN
  return guarded(object,
                 [&](qor::GraphWriter* w) { return add_nested(w, name, name_length, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The point becomes one JSON string, not a pair of numbers.
CASS_EXPORT CassError qor_graph_object_add_point(QorGraphObject* object, const char* name,
                                                 cass_double_t x, cass_double_t y) {
  QOR_C_BEGIN
  return qor_graph_object_add_point_n(object, name, length_of(name), x, y);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_point_n(QorGraphObject* object, const char* name,
                                                   size_t name_length, cass_double_t x,
                                                   cass_double_t y) {
  QOR_C_BEGIN
  return guarded(object,
                 [&](qor::GraphWriter* w) { return add_point(w, name, name_length, x, y); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Only reads the line string, and the caller keeps it.
CASS_EXPORT CassError qor_graph_object_add_line_string(QorGraphObject* object, const char* name,
                                                       const QorLineString* value) {
  QOR_C_BEGIN
  return qor_graph_object_add_line_string_n(object, name, length_of(name), value);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_line_string_n(QorGraphObject* object, const char* name,
                                                         size_t name_length,
                                                         const QorLineString* value) {
  QOR_C_BEGIN
  return guarded(object,
                 [&](qor::GraphWriter* w) { return add_line_string(w, name, name_length, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_object_add_polygon(QorGraphObject* object, const char* name,
                                                   const QorPolygon* value) {
  QOR_C_BEGIN
  return qor_graph_object_add_polygon_n(object, name, length_of(name), value);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// A null or unfinished polygon is refused in add_polygon before anything is written.
CASS_EXPORT CassError qor_graph_object_add_polygon_n(QorGraphObject* object, const char* name,
                                                     size_t name_length, const QorPolygon* value) {
  QOR_C_BEGIN
  return guarded(object,
                 [&](qor::GraphWriter* w) { return add_polygon(w, name, name_length, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// ---- array writers ----

CASS_EXPORT QorGraphArray* qor_graph_array_new(void) {
  QOR_C_BEGIN
  try {
    return reinterpret_cast<QorGraphArray*>(new qor::GraphWriter(qor::GraphWriter::ARRAY));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  QOR_C_END(nullptr)
}

// Takes null as well. The handle must come from qor_graph_array_new and cannot be used after this.
CASS_EXPORT void qor_graph_array_free(QorGraphArray* array) {
  QOR_C_BEGIN
  delete to_impl(array);
  QOR_C_END()
}

CASS_EXPORT void qor_graph_array_reset(QorGraphArray* array) {
  QOR_C_BEGIN
  if (array != nullptr) to_impl(array)->reset();
  QOR_C_END()
}

// A second call changes nothing, since the writer sees that its bracket is closed.
CASS_EXPORT void qor_graph_array_finish(QorGraphArray* array) {
  QOR_C_BEGIN
  if (array != nullptr) to_impl(array)->finish();
  QOR_C_END()
}

// Elements have no name. The null passed here is accepted because check looks at names only when
// the container is an object.
CASS_EXPORT CassError qor_graph_array_add_null(QorGraphArray* array) {
  QOR_C_BEGIN
  return guarded(array, [](qor::GraphWriter* w) { return w->add_null(nullptr, 0); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_array_add_bool(QorGraphArray* array, cass_bool_t value) {
  QOR_C_BEGIN
  return guarded(array, [&](qor::GraphWriter* w) { return w->add_bool(nullptr, 0, value != 0); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_array_add_int32(QorGraphArray* array, cass_int32_t value) {
  QOR_C_BEGIN
  return guarded(array, [&](qor::GraphWriter* w) { return w->add_int32(nullptr, 0, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_array_add_int64(QorGraphArray* array, cass_int64_t value) {
  QOR_C_BEGIN
  return guarded(array, [&](qor::GraphWriter* w) { return w->add_int64(nullptr, 0, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Elements follow the same number rules as members: a value that is not finite is refused and
// leaves the array as it was.
CASS_EXPORT CassError qor_graph_array_add_double(QorGraphArray* array, cass_double_t value) {
  QOR_C_BEGIN
  return guarded(array, [&](qor::GraphWriter* w) { return w->add_double(nullptr, 0, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Null is not turned into a JSON null but refused; qor_graph_array_add_null writes that element.
CASS_EXPORT CassError qor_graph_array_add_string(QorGraphArray* array, const char* value) {
  QOR_C_BEGIN
  if (value == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return qor_graph_array_add_string_n(array, value, std::strlen(value));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_array_add_string_n(QorGraphArray* array, const char* value,
                                                   size_t value_length) {
  QOR_C_BEGIN
  return guarded(
      array, [&](qor::GraphWriter* w) { return w->add_string(nullptr, 0, value, value_length); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The object is copied as one element, so one finished object can be added several times, also to
// different arrays.
CASS_EXPORT CassError qor_graph_array_add_object(QorGraphArray* array,
                                                 const QorGraphObject* value) {
  QOR_C_BEGIN
  return guarded(array, [&](qor::GraphWriter* w) { return add_nested(w, nullptr, 0, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Makes arrays of arrays. Passing the same handle twice is refused, as it would have to be open
// and finished at once.
CASS_EXPORT CassError qor_graph_array_add_array(QorGraphArray* array, const QorGraphArray* value) {
  QOR_C_BEGIN
  return guarded(array, [&](qor::GraphWriter* w) { return add_nested(w, nullptr, 0, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// x comes before y in the text, and both must be finite.
CASS_EXPORT CassError qor_graph_array_add_point(QorGraphArray* array, cass_double_t x,
                                                cass_double_t y) {
  QOR_C_BEGIN
  return guarded(array, [&](qor::GraphWriter* w) { return add_point(w, nullptr, 0, x, y); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_array_add_line_string(QorGraphArray* array,
                                                      const QorLineString* value) {
  QOR_C_BEGIN
  return guarded(array, [&](qor::GraphWriter* w) { return add_line_string(w, nullptr, 0, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Like the other geometries, the polygon becomes a single string element.
CASS_EXPORT CassError qor_graph_array_add_polygon(QorGraphArray* array, const QorPolygon* value) {
  QOR_C_BEGIN
  return guarded(array, [&](qor::GraphWriter* w) { return add_polygon(w, nullptr, 0, value); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
