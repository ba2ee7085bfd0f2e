/*
 * Builds the request side of a graph query: options that mirror their settings into a custom
 * payload, and a statement that carries this payload with the query text. Each setter stores a
 * field and then writes the matching payload item; copying options replays the setters on a fresh
 * object. A statement takes its payload, timeout and graph source from the options when it is
 * constructed, and its values are bound afterwards from a finished JSON writer. The C functions
 * check handles and turn failed allocations into null or an error code.
 */
#include "graph/graph_statement.hpp"

#include "core/c_boundary.hpp"
#include "graph/graph_writer.hpp"

#include <cstring>
#include <new>

namespace qor {

namespace {

const char* const DEFAULT_GRAPH_LANGUAGE = "gremlin-groovy";
const char* const DEFAULT_GRAPH_SOURCE = "g";
// Marks a level that was never set. The copy constructor compares against it to decide whether
// there is an item to write.
const CassConsistency CONSISTENCY_UNSET = CASS_CONSISTENCY_UNKNOWN;

const char* const ITEM_LANGUAGE = "graph-language";
const char* const ITEM_SOURCE = "graph-source";
const char* const ITEM_NAME = "graph-name";
const char* const ITEM_READ_CONSISTENCY = "graph-read-consistency";
const char* const ITEM_WRITE_CONSISTENCY = "graph-write-consistency";
const char* const ITEM_REQUEST_TIMEOUT = "request-timeout";

// Turns a null payload into an exception, so a constructed GraphOptions holds a usable payload_
// and the setters need no test.
CassCustomPayload* new_payload() {
  CassCustomPayload* payload = cass_custom_payload_new();
  if (payload == nullptr) throw std::bad_alloc();
  return payload;
}

} // namespace

GraphOptions::GraphOptions()
    : payload_(new_payload()), graph_language_(DEFAULT_GRAPH_LANGUAGE),
      graph_source_(DEFAULT_GRAPH_SOURCE), read_consistency_(CONSISTENCY_UNSET),
      write_consistency_(CONSISTENCY_UNSET), request_timeout_ms_(0) {
  // The initialisers filled only the fields; these calls give the payload the same two values. The
  // other settings have no item until their setter runs.
  set_item(ITEM_LANGUAGE, graph_language_);
  set_item(ITEM_SOURCE, graph_source_);
}

// Delegating first means the object counts as constructed before the body starts, so a setter that
// throws here still leads to the destructor and payload_ is released. Replaying the setters,
// instead of copying the pointer, keeps later changes of one object out of the other.
GraphOptions::GraphOptions(const GraphOptions& other) : GraphOptions() {
  // Empty texts of the source keep the defaults.
  if (!other.graph_language_.empty()) {
    set_graph_language(other.graph_language_.data(), other.graph_language_.size());
  }
  if (!other.graph_source_.empty()) {
    set_graph_source(other.graph_source_.data(), other.graph_source_.size());
  }
  if (!other.graph_name_.empty()) {
    set_graph_name(other.graph_name_.data(), other.graph_name_.size());
  }
  // Without the test, copying an unset level would add an item with the text "UNKNOWN" that the
  // source does not have.
  if (other.read_consistency_ != CONSISTENCY_UNSET) set_read_consistency(other.read_consistency_);
  if (other.write_consistency_ != CONSISTENCY_UNSET) {
    set_write_consistency(other.write_consistency_);
  }
  // 0 is the state a new object already has, with no item to write.
  if (other.request_timeout_ms_ > 0) set_request_timeout(other.request_timeout_ms_);
}

GraphOptions::~GraphOptions() {
  // Gives up the reference of the options only; statements made from them keep the payload through
  // their own.
  cass_custom_payload_free(payload_);
}

// The value goes out with its size, not as a C string. The timeout item depends on this, as its
// bytes are mostly NUL.
void GraphOptions::set_item(const char* name, const std::string& value) {
  cass_custom_payload_set_n(payload_, name, std::strlen(name),
                            reinterpret_cast<const cass_byte_t*>(value.data()), value.size());
}

void GraphOptions::set_graph_language(const char* language, size_t length) {
  // The copy comes first: when it throws, the payload item has not been touched and still agrees
  // with the field. The other text setters keep the same order.
  graph_language_.assign(language, length);
  set_item(ITEM_LANGUAGE, graph_language_);
}

void GraphOptions::set_graph_source(const char* source, size_t length) {
  graph_source_.assign(source, length);
  set_item(ITEM_SOURCE, graph_source_);
}

void GraphOptions::set_graph_name(const char* name, size_t length) {
  graph_name_.assign(name, length);
  set_item(ITEM_NAME, graph_name_);
}

// The level's name; "UNKNOWN" for the unset level and an empty text for codes without a name.
void GraphOptions::set_read_consistency(CassConsistency consistency) {
  read_consistency_ = consistency;
  set_item(ITEM_READ_CONSISTENCY, cass_consistency_string(consistency));
}

void GraphOptions::set_write_consistency(CassConsistency consistency) {
  write_consistency_ = consistency;
  set_item(ITEM_WRITE_CONSISTENCY, cass_consistency_string(consistency));
}

CassError GraphOptions::set_request_timeout(int64_t timeout_ms) {
  // Refused before any change. The unsigned cast further down also relies on the value not being
  // negative.
  if (timeout_ms < 0) return CASS_ERROR_LIB_BAD_PARAMETERS;
  request_timeout_ms_ = timeout_ms;
  if (timeout_ms == 0) {
    // The item is taken out and not written as 0, so the payload looks as if no timeout had ever
    // been set.
    cass_custom_payload_remove_n(payload_, ITEM_REQUEST_TIMEOUT, std::strlen(ITEM_REQUEST_TIMEOUT));
    return CASS_OK;
  }
  // Eight bytes, big-endian.
  uint64_t value = static_cast<uint64_t>(timeout_ms);
  std::string bytes(8, '\0');
  // Fills from the last byte, taking the lowest eight bits each time. For 30000, which is 0x7530,
  // bytes[7] becomes 0x30, bytes[6] becomes 0x75 and the other six stay 0.
  for (int i = 7; i >= 0; --i, value >>= 8)
    bytes[i] = static_cast<char>(value & 0xFF);
  set_item(ITEM_REQUEST_TIMEOUT, bytes);
  return CASS_OK;
}

GraphStatement::GraphStatement(const char* query, size_t length, const GraphOptions* options)
    : query_(query, length), statement_(nullptr) {
  // Made from the member copy, so the caller's query buffer is not needed after the constructor.
  // The last argument is the number of values, none until bind_values.
  statement_ = cass_statement_new_n(query_.data(), query_.size(), 0);
  if (statement_ == nullptr) throw std::bad_alloc();
  // A constructor that throws does not run its own destructor, so from here on the statement has
  // to be released by hand on failure.
  try {
    // Without options the defaults apply: their payload stays with the statement.
    GraphOptions defaults;
    // May refer to the local defaults, which end with this block, so nothing may keep `from` or a
    // pointer to its fields.
    const GraphOptions& from = options != nullptr ? *options : defaults;
    cass_statement_set_custom_payload(statement_, from.payload());
    // 0 runs the request without a client-side timer.
    cass_statement_set_request_timeout(statement_,
                                       static_cast<cass_uint64_t>(from.request_timeout_ms()));
    // This copy can throw as well, which is why it stands inside the try block.
    graph_source_ = from.graph_source();
  } catch (...) {
    cass_statement_free(statement_);
    throw;
  }
}

GraphStatement::~GraphStatement() {
  cass_statement_free(statement_);
}

CassError GraphStatement::bind_values(const QorGraphObject* values) {
  // Shrinks the statement to zero values, which also drops a text bound earlier.
  if (values == nullptr) return cass_statement_reset_parameters(statement_, 0);
  const GraphWriter* writer = reinterpret_cast<const GraphWriter*>(values);
  // Tested before the statement is changed, so an unfinished object leaves the earlier binding in
  // place.
  if (!writer->is_finished()) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Resetting to exactly one value makes repeated calls work: the new text takes slot 0 whether
  // the statement had no value or one.
  CassError rc = cass_statement_reset_parameters(statement_, 1);
  if (rc != CASS_OK) return rc;
  return cass_statement_bind_string_n(statement_, 0, writer->text(), writer->length());
}

} // namespace qor

// ---- the C interface ----

namespace {

qor::GraphOptions* to_impl(QorGraphOptions* h) {
  return reinterpret_cast<qor::GraphOptions*>(h);
}
const qor::GraphOptions* to_impl(const QorGraphOptions* h) {
  return reinterpret_cast<const qor::GraphOptions*>(h);
}
qor::GraphStatement* to_impl(QorGraphStatement* h) {
  return reinterpret_cast<qor::GraphStatement*>(h);
}

// Texts are copied: a copy that cannot be made leaves no exception behind.
template <typename F>
CassError guarded(QorGraphOptions* options, const char* text, size_t length, F f) {
  // A null text is accepted only with length 0 and then means an empty text. The consistency
  // setters rely on this, as they pass null and 0.
  if (options == nullptr || (text == nullptr && length > 0)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  try {
    // The empty literal stands in for null, so the setters hand std::string a real pointer. A
    // value returned by f would be dropped, so this helper fits only setters without a result.
    f(to_impl(options), text != nullptr ? text : "", length);
    return CASS_OK;
  } catch (const std::bad_alloc&) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
}

size_t length_of(const char* text) {
  return text != nullptr ? std::strlen(text) : 0;
}

} // namespace

extern "C" {

CASS_EXPORT QorGraphOptions* qor_graph_options_new(void) {
  QOR_C_BEGIN
  try {
    // bad_alloc can come from the object itself, its strings or new_payload(); each of them ends
    // as a null handle.
    return reinterpret_cast<QorGraphOptions*>(new qor::GraphOptions());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  QOR_C_END(nullptr)
}

// The copy has its own payload, so it can be changed without reaching statements made from the
// original.
CASS_EXPORT QorGraphOptions* qor_graph_options_new_from_existing(const QorGraphOptions* options) {
  QOR_C_BEGIN
  if (options == nullptr) return nullptr;
  try {
    return reinterpret_cast<QorGraphOptions*>(new qor::GraphOptions(*to_impl(options)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  QOR_C_END(nullptr)
}

// Statements already made stay usable, as they hold their own payload reference and copies of the
// rest. A null handle is ignored by delete.
CASS_EXPORT void qor_graph_options_free(QorGraphOptions* options) {
  QOR_C_BEGIN
  delete to_impl(options);
  QOR_C_END()
}

CASS_EXPORT CassError qor_graph_options_set_graph_language(QorGraphOptions* options,
                                                           const char* language) {
  QOR_C_BEGIN
  if (language == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return qor_graph_options_set_graph_language_n(options, language, std::strlen(language));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_options_set_graph_language_n(QorGraphOptions* options,
                                                             const char* language,
                                                             size_t language_length) {
  QOR_C_BEGIN
  return guarded(
      options, language, language_length,
      [](qor::GraphOptions* o, const char* t, size_t n) { o->set_graph_language(t, n); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_options_set_graph_source(QorGraphOptions* options,
                                                         const char* source) {
  QOR_C_BEGIN
  if (source == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return qor_graph_options_set_graph_source_n(options, source, std::strlen(source));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_options_set_graph_source_n(QorGraphOptions* options,
                                                           const char* source,
                                                           size_t source_length) {
  QOR_C_BEGIN
  return guarded(options, source, source_length,
                 [](qor::GraphOptions* o, const char* t, size_t n) { o->set_graph_source(t, n); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_options_set_graph_name(QorGraphOptions* options, const char* name) {
  QOR_C_BEGIN
  if (name == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return qor_graph_options_set_graph_name_n(options, name, std::strlen(name));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_options_set_graph_name_n(QorGraphOptions* options, const char* name,
                                                         size_t name_length) {
  QOR_C_BEGIN
  return guarded(options, name, name_length,
                 [](qor::GraphOptions* o, const char* t, size_t n) { o->set_graph_name(t, n); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_options_set_read_consistency(QorGraphOptions* options,
                                                             CassConsistency consistency) {
  QOR_C_BEGIN
  return guarded(options, nullptr, 0, [consistency](qor::GraphOptions* o, const char*, size_t) {
    o->set_read_consistency(consistency);
  });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_options_set_write_consistency(QorGraphOptions* options,
                                                              CassConsistency consistency) {
  QOR_C_BEGIN
  return guarded(options, nullptr, 0, [consistency](qor::GraphOptions* o, const char*, size_t) {
    o->set_write_consistency(consistency);
  });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_options_set_request_timeout(QorGraphOptions* options,
                                                            cass_int64_t timeout_ms) {
  QOR_C_BEGIN
  if (options == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Does not use guarded(), which would lose the error code for a negative timeout. Building the
  // eight-byte item can allocate, hence the catch.
  try {
    return to_impl(options)->set_request_timeout(timeout_ms);
  } catch (const std::bad_alloc&) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT QorGraphStatement* qor_graph_statement_new(const char* query,
                                                       const QorGraphOptions* options) {
  QOR_C_BEGIN
  if (query == nullptr) return nullptr;
  return qor_graph_statement_new_n(query, length_of(query), options);
  QOR_C_END(nullptr)
}

// A null query is refused even with length 0, unlike the texts of the options. Null is also the
// answer when memory runs out, so the caller cannot tell the two apart.
CASS_EXPORT QorGraphStatement* qor_graph_statement_new_n(const char* query, size_t query_length,
                                                         const QorGraphOptions* options) {
  QOR_C_BEGIN
  if (query == nullptr) return nullptr;
  try {
    // Null options stay null through the cast, and the constructor then uses the defaults.
    return reinterpret_cast<QorGraphStatement*>(
        new qor::GraphStatement(query, query_length, to_impl(options)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  QOR_C_END(nullptr)
}

CASS_EXPORT void qor_graph_statement_free(QorGraphStatement* statement) {
  QOR_C_BEGIN
  delete to_impl(statement);
  QOR_C_END()
}

CASS_EXPORT CassError qor_graph_statement_bind_values(QorGraphStatement* statement,
                                                      const QorGraphObject* values) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Null values are passed on deliberately: they clear the binding and are not an error.
  return to_impl(statement)->bind_values(values);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_graph_statement_set_timestamp(QorGraphStatement* statement,
                                                        cass_int64_t timestamp) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // The timestamp is kept by the driver statement alone; the graph options and the payload have no
  // part in it.
  return cass_statement_set_timestamp(to_impl(statement)->statement(), timestamp);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
