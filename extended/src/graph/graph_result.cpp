/*
 * Turns the rows of a graph query's answer into JSON values that a C caller can walk, test and
 * read. A future's result becomes a set holding the driver result and its row iterator; each step
 * fetches a row, copies its text, checks it and parses it in place. The handles given to C callers
 * are plain casts of pointers into that parsed document, so they cost no allocation and are not
 * freed one by one. The set keeps a single row buffer, so a caller finishes with one row's handles
 * before asking for the next. Vertex, edge and path readers look up named members, while the
 * geometry readers pass a string value on to the WKT parsers.
 */
#include "graph/graph_result.hpp"

#include "core/c_boundary.hpp"

#include <cstring>
#include <new>

namespace {

// Member names are compared by length and bytes (they may hold a NUL).
bool has_name(const rapidjson::Value& name, const char* wanted, size_t length) {
  // The length test comes first, so memcmp never reads past a shorter name. A four-byte name that
  // starts with "id" and a NUL does not pass for "id".
  return name.GetStringLength() == length && std::memcmp(name.GetString(), wanted, length) == 0;
}

} // namespace

namespace qor {

namespace {

const char* const GREMLIN_COLUMN = "gremlin";
const char* const RESULT_MEMBER = "result";

// No full-precision number conversion: rapidjson 1.1 reads outside its table of powers for some
// long mantissas with large negative exponents on that path (server text must never do that).
const unsigned PARSE_FLAGS = rapidjson::kParseIterativeFlag;

} // namespace

// One pass with a counter instead of recursion, so the check itself uses constant stack. It does
// not match bracket kinds; with a limit of 2, "[[1]]" passes and "[[[" is reported at its third
// bracket.
bool json_nesting_exceeds(const char* text, size_t length, size_t limit) {
  size_t depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Without the skip, the quote in "a\"[" would end the string early and the bracket would
        // be counted. A backslash as the last byte only moves i past the length, which ends the
        // loop.
        ++i; // the escaped character, whatever it is
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // Depth is raised before the comparison, so exactly `limit` open containers are still
      // accepted and one more is not.
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth test in the condition keeps a stray closing bracket from wrapping the unsigned
      // counter to a huge value, which would make the next opening bracket look too deep.
      --depth;
    }
  }
  return false;
}

GraphResultSet::GraphResultSet(const CassResult* result, CassIterator* rows)
    : result_(result), rows_(rows) {}

GraphResultSet::~GraphResultSet() {
  // The iterator walks memory of the result, so it is released first.
  cass_iterator_free(rows_);
  cass_result_free(result_);
}

// Counts rows, not usable results: a row for which next() answers null is included, and the number
// does not shrink as rows are read.
size_t GraphResultSet::count() const {
  return cass_result_row_count(result_);
}

const GraphResult* GraphResultSet::next() {
  // The iterator moves before anything is checked, so a row that gives null below is used up and
  // the next call goes on with the row after it.
  if (!cass_iterator_next(rows_)) return nullptr;
  const CassRow* row = cass_iterator_get_row(rows_);
  if (row == nullptr) return nullptr;
  const CassValue* value = cass_row_get_column_by_name(row, GREMLIN_COLUMN);
  if (value == nullptr || cass_value_is_null(value)) return nullptr;
  const cass_byte_t* bytes = nullptr;
  size_t size = 0;
  // The bytes belong to the driver's result and carry a length, not a terminator, which is why
  // parse() makes its own copy.
  if (cass_value_get_bytes(value, &bytes, &size) != CASS_OK) return nullptr;
  return row_.parse(reinterpret_cast<const char*>(bytes), size);
}

const GraphResult* GraphRow::parse(const char* bytes, size_t size) {
  // Strings of the old document point into text_, so the document goes before the buffer is
  // overwritten.
  document_.reset();
  text_.assign(bytes, bytes + size);
  // The parser stops at a NUL, not at a length. The search below covers only the first `size`
  // bytes and so does not find this one.
  text_.push_back('\0');
  // A NUL inside the text would end the parse early and hide what follows it.
  if (std::memchr(text_.data(), '\0', size) != nullptr) return nullptr;
  // Has to run before the parse, which rewrites the buffer while it decodes strings.
  if (json_nesting_exceeds(text_.data(), size, MAX_DEPTH)) return nullptr;

  document_.reset(new rapidjson::Document());
  // Escapes are decoded inside text_ and string values point there, so text_ must stay unchanged
  // for as long as document_ lives.
  document_->ParseInsitu<PARSE_FLAGS>(text_.data());
  // Empty text and extra text after the root value both count as parse errors and end here.
  if (document_->HasParseError() || !document_->IsObject()) return nullptr;
  for (rapidjson::Value::ConstMemberIterator it = document_->MemberBegin();
       it != document_->MemberEnd(); ++it) {
    // With duplicate names the first "result" wins. The address points into document_, so the
    // caller gets a borrowed value.
    if (has_name(it->name, RESULT_MEMBER, std::strlen(RESULT_MEMBER))) return &it->value;
  }
  return nullptr;
}

} // namespace qor

// ---- the C interface ----
//
// Every getter of rapidjson asserts the kind it reads and the index it is given; the functions
// below test both first and answer null, false or 0 instead.

namespace {

// These casts change only the static type. Null stays null, so a missing result from next()
// reaches the C caller as a null handle.
const qor::GraphResult* to_impl(const QorGraphResult* h) {
  return reinterpret_cast<const qor::GraphResult*>(h);
}
const QorGraphResult* to_handle(const qor::GraphResult* v) {
  return reinterpret_cast<const QorGraphResult*>(v);
}
qor::GraphResultSet* to_impl(QorGraphResultSet* h) {
  return reinterpret_cast<qor::GraphResultSet*>(h);
}
const qor::GraphResultSet* to_impl(const QorGraphResultSet* h) {
  return reinterpret_cast<const qor::GraphResultSet*>(h);
}

// Joins the null test and the kind test, so callers need only one check before they use member
// functions.
const qor::GraphResult* object_of(const QorGraphResult* result) {
  if (result == nullptr || !to_impl(result)->IsObject()) return nullptr;
  return to_impl(result);
}

const qor::GraphResult* array_of(const QorGraphResult* result) {
  if (result == nullptr || !to_impl(result)->IsArray()) return nullptr;
  return to_impl(result);
}

// The member of that name: the one at the expected position when its name matches, else the
// first of that name.
const QorGraphResult* find_member(const qor::GraphResult& object, const char* name,
                                  rapidjson::SizeType expected) {
  // For {"label":"a","id":1} and the name "id" expected at 0, the first test meets "label" and
  // fails; the scan then finds "id" at position 1.
  size_t length = std::strlen(name);
  rapidjson::Value::ConstMemberIterator begin = object.MemberBegin();
  // The bound is tested before the indexing, since an object may have fewer members than the
  // caller's table has entries.
  if (expected < object.MemberCount() && has_name(begin[expected].name, name, length)) {
    return to_handle(&begin[expected].value);
  }
  for (rapidjson::Value::ConstMemberIterator it = begin; it != object.MemberEnd(); ++it) {
    if (has_name(it->name, name, length)) return to_handle(&it->value);
  }
  return nullptr;
}

struct Lookup {
  // The name is a plain C string whose length is taken with strlen; the field is the address of
  // the caller's struct member that receives the handle.
  const char* name;
  const QorGraphResult** field;
};

// Fills the fields one after the other; the first missing member stops with
// CASS_ERROR_LIB_BAD_PARAMETERS and leaves the fields filled until then.
template <size_t N> CassError read_shape(const QorGraphResult* result, const Lookup (&lookups)[N]) {
  const qor::GraphResult* object = object_of(result);
  if (object == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  for (size_t i = 0; i < N; ++i) {
    // The entry's place in the table doubles as the expected position, so an object written in
    // table order needs one comparison per member. Another order costs a scan but gives the same
    // fields.
    const QorGraphResult* member =
        find_member(*object, lookups[i].name, static_cast<rapidjson::SizeType>(i));
    // Only presence is tested: {"id":null} still fills the id field, with a handle for which
    // qor_graph_result_is_null is true. Members outside the table are ignored.
    if (member == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
    *lookups[i].field = member;
  }
  return CASS_OK;
}

} // namespace

extern "C" {

// ---- result sets ----

CASS_EXPORT QorGraphResultSet* cass_future_get_qor_graph_resultset(CassFuture* future) {
  QOR_C_BEGIN
  const CassResult* result = cass_future_get_result(future);
  // cass_future_get_result waits for a future that is not set yet and gives null when the request
  // failed.
  if (result == nullptr) return nullptr;
  CassIterator* rows = cass_iterator_from_result(result);
  // The nothrow form turns a failed allocation into null, so it shares the cleanup below with a
  // missing iterator.
  qor::GraphResultSet* resultset =
      rows != nullptr ? new (std::nothrow) qor::GraphResultSet(result, rows) : nullptr;
  // Ownership passes only to a set that was really made; until then the result is still this
  // function's to release.
  if (resultset == nullptr) {
    cass_iterator_free(rows);
    cass_result_free(result);
  }
  return reinterpret_cast<QorGraphResultSet*>(resultset);
  QOR_C_END(nullptr)
}

CASS_EXPORT size_t qor_graph_resultset_count(const QorGraphResultSet* resultset) {
  QOR_C_BEGIN
  return resultset != nullptr ? to_impl(resultset)->count() : 0;
  QOR_C_END(0)
}

// Null stands for the end as well as for a row without a result, so a caller that must see every
// row loops by qor_graph_resultset_count and not until the first null.
CASS_EXPORT const QorGraphResult* qor_graph_resultset_next(QorGraphResultSet* resultset) {
  QOR_C_BEGIN
  if (resultset == nullptr) return nullptr;
  // Copying the row text can run out of memory. The iterator has already moved by then, so the row
  // is lost to the caller and not tried again.
  try {
    return to_handle(to_impl(resultset)->next());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  QOR_C_END(nullptr)
}

// The current row's document goes with the set, and with it the handles taken from it. Null is
// accepted, as delete ignores it.
CASS_EXPORT void qor_graph_resultset_free(QorGraphResultSet* resultset) {
  QOR_C_BEGIN
  delete to_impl(resultset);
  QOR_C_END()
}

// ---- results ----

CASS_EXPORT QorGraphResultType qor_graph_result_type(const QorGraphResult* result) {
  QOR_C_BEGIN
  if (result == nullptr) return QOR_GRAPH_RESULT_TYPE_NULL;
  // The JSON library has separate kinds for true and false; both map to the one bool type, and the
  // value is read with qor_graph_result_get_bool.
  switch (to_impl(result)->GetType()) {
  case rapidjson::kFalseType:
  case rapidjson::kTrueType: return QOR_GRAPH_RESULT_TYPE_BOOL;
  case rapidjson::kNumberType: return QOR_GRAPH_RESULT_TYPE_NUMBER;
  case rapidjson::kStringType: return QOR_GRAPH_RESULT_TYPE_STRING;
  case rapidjson::kObjectType: return QOR_GRAPH_RESULT_TYPE_OBJECT;
  case rapidjson::kArrayType: return QOR_GRAPH_RESULT_TYPE_ARRAY;
  case rapidjson::kNullType: break;
  }
  return QOR_GRAPH_RESULT_TYPE_NULL;
  QOR_C_END(QOR_GRAPH_RESULT_TYPE_NULL)
}

// A null handle answers false here although qor_graph_result_type reports it as NULL: this test is
// true only for a real JSON null.
CASS_EXPORT cass_bool_t qor_graph_result_is_null(const QorGraphResult* result) {
  QOR_C_BEGIN
  return result != nullptr && to_impl(result)->IsNull() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

CASS_EXPORT cass_bool_t qor_graph_result_is_bool(const QorGraphResult* result) {
  QOR_C_BEGIN
  return result != nullptr && to_impl(result)->IsBool() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

// Tests the range as well as the kind: 2147483647 passes, while 2147483648 and 1.0 do not.
CASS_EXPORT cass_bool_t qor_graph_result_is_int32(const QorGraphResult* result) {
  QOR_C_BEGIN
  return result != nullptr && to_impl(result)->IsInt() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

// Values that fit 32 bits pass too, so a number can be both int32 and int64.
CASS_EXPORT cass_bool_t qor_graph_result_is_int64(const QorGraphResult* result) {
  QOR_C_BEGIN
  return result != nullptr && to_impl(result)->IsInt64() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

// True only for numbers held as floating point: 1.0 passes, 1 does not, though
// qor_graph_result_get_double reads both.
CASS_EXPORT cass_bool_t qor_graph_result_is_double(const QorGraphResult* result) {
  QOR_C_BEGIN
  return result != nullptr && to_impl(result)->IsDouble() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

CASS_EXPORT cass_bool_t qor_graph_result_is_string(const QorGraphResult* result) {
  QOR_C_BEGIN
  return result != nullptr && to_impl(result)->IsString() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

CASS_EXPORT cass_bool_t qor_graph_result_is_object(const QorGraphResult* result) {
  QOR_C_BEGIN
  return result != nullptr && to_impl(result)->IsObject() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

CASS_EXPORT cass_bool_t qor_graph_result_is_array(const QorGraphResult* result) {
  QOR_C_BEGIN
  return result != nullptr && to_impl(result)->IsArray() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

CASS_EXPORT cass_bool_t qor_graph_result_get_bool(const QorGraphResult* result) {
  QOR_C_BEGIN
  return result != nullptr && to_impl(result)->IsTrue() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

// 0 is also the answer for a wrong kind or an integer out of range, so qor_graph_result_is_int32
// is what tells a real 0 apart.
CASS_EXPORT cass_int32_t qor_graph_result_get_int32(const QorGraphResult* result) {
  QOR_C_BEGIN
  if (result == nullptr || !to_impl(result)->IsInt()) return 0;
  return to_impl(result)->GetInt();
  QOR_C_END(0)
}

CASS_EXPORT cass_int64_t qor_graph_result_get_int64(const QorGraphResult* result) {
  QOR_C_BEGIN
  if (result == nullptr || !to_impl(result)->IsInt64()) return 0;
  return to_impl(result)->GetInt64();
  QOR_C_END(0)
}

// Accepts integers as well: 5 reads as 5.0. Above 2^53 the conversion can round, so
// 9007199254740993 reads as 9007199254740992.
CASS_EXPORT cass_double_t qor_graph_result_get_double(const QorGraphResult* result) {
  QOR_C_BEGIN
  if (result == nullptr || !to_impl(result)->IsNumber()) return 0.0;
  return to_impl(result)->GetDouble();
  QOR_C_END(0)
}

CASS_EXPORT const char* qor_graph_result_get_string(const QorGraphResult* result, size_t* length) {
  QOR_C_BEGIN
  const bool is_string = result != nullptr && to_impl(result)->IsString();
  // The length is written in both cases, so a caller never reads a stale one. It matters because a
  // decoded string may hold a NUL; an empty string gives length 0 with a non-null pointer.
  if (length != nullptr) *length = is_string ? to_impl(result)->GetStringLength() : 0;
  return is_string ? to_impl(result)->GetString() : nullptr;
  QOR_C_END(nullptr)
}

CASS_EXPORT size_t qor_graph_result_element_count(const QorGraphResult* result) {
  QOR_C_BEGIN
  const qor::GraphResult* array = array_of(result);
  return array != nullptr ? array->Size() : 0;
  QOR_C_END(0)
}

CASS_EXPORT const QorGraphResult* qor_graph_result_element(const QorGraphResult* result,
                                                           size_t index) {
  QOR_C_BEGIN
  const qor::GraphResult* array = array_of(result);
  // Compared at full size_t width before the cast below. With the library's default 32-bit
  // SizeType, index 4294967296 would otherwise become 0 and return the first element.
  if (array == nullptr || index >= array->Size()) return nullptr;
  return to_handle(&(*array)[static_cast<rapidjson::SizeType>(index)]);
  QOR_C_END(nullptr)
}

CASS_EXPORT size_t qor_graph_result_member_count(const QorGraphResult* result) {
  QOR_C_BEGIN
  const qor::GraphResult* object = object_of(result);
  return object != nullptr ? object->MemberCount() : 0;
  QOR_C_END(0)
}

// Members keep the order of the text and duplicate names stay separate entries, so an index names
// the same member here and in qor_graph_result_member_value.
CASS_EXPORT const char* qor_graph_result_member_key(const QorGraphResult* result, size_t index,
                                                    size_t* length) {
  QOR_C_BEGIN
  const qor::GraphResult* object = object_of(result);
  if (object == nullptr || index >= object->MemberCount()) {
    if (length != nullptr) *length = 0;
    return nullptr;
  }
  const rapidjson::Value& name = object->MemberBegin()[index].name;
  if (length != nullptr) *length = name.GetStringLength();
  return name.GetString();
  QOR_C_END(nullptr)
}

CASS_EXPORT const QorGraphResult* qor_graph_result_member_value(const QorGraphResult* result,
                                                                size_t index) {
  QOR_C_BEGIN
  const qor::GraphResult* object = object_of(result);
  if (object == nullptr || index >= object->MemberCount()) return nullptr;
  return to_handle(&object->MemberBegin()[index].value);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassError qor_graph_result_as_vertex(const QorGraphResult* result,
                                                 QorGraphVertex* vertex) {
  QOR_C_BEGIN
  if (vertex == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // The table order is the member order that is tried first; see read_shape.
  const Lookup lookups[] = {{"id", &vertex->id},
                            {"label", &vertex->label},
                            {"type", &vertex->type},
                            {"properties", &vertex->properties}};
  return read_shape(result, lookups);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_result_as_edge(const QorGraphResult* result, QorGraphEdge* edge) {
  QOR_C_BEGIN
  if (edge == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const Lookup lookups[] = {{"id", &edge->id},
                            {"label", &edge->label},
                            {"type", &edge->type},
                            {"inVLabel", &edge->in_vertex_label},
                            {"outVLabel", &edge->out_vertex_label},
                            {"inV", &edge->in_vertex},
                            {"outV", &edge->out_vertex},
                            {"properties", &edge->properties}};
  return read_shape(result, lookups);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_result_as_path(const QorGraphResult* result, QorGraphPath* path) {
  QOR_C_BEGIN
  if (path == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const Lookup lookups[] = {{"labels", &path->labels}, {"objects", &path->objects}};
  return read_shape(result, lookups);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_result_as_point(const QorGraphResult* result, cass_double_t* x,
                                                cass_double_t* y) {
  QOR_C_BEGIN
  size_t length = 0;
  // A null result or another kind comes back as a null text, so this one test covers both. An
  // empty string is not null and goes on to the WKT parser, whose code is returned as it is.
  const char* text = qor_graph_result_get_string(result, &length);
  if (text == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return qor_point_from_wkt_n(text, length, x, y);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_result_as_line_string(const QorGraphResult* result,
                                                      QorLineStringIterator* line_string) {
  QOR_C_BEGIN
  size_t length = 0;
  const char* text = qor_graph_result_get_string(result, &length);
  if (text == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return qor_line_string_iterator_reset_with_wkt_n(line_string, text, length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_result_as_polygon(const QorGraphResult* result,
                                                  QorPolygonIterator* polygon) {
  QOR_C_BEGIN
  size_t length = 0;
  const char* text = qor_graph_result_get_string(result, &length);
  if (text == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return qor_polygon_iterator_reset_with_wkt_n(polygon, text, length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
