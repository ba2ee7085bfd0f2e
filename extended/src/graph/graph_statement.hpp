// Graph options and graph statements. A graph query is an ordinary QUERY whose graph settings
// travel as custom payload items and whose named arguments are one JSON text bound as the single
// value. The options keep every setting twice: in a field and as its payload item, written in
// the same call. Statements made from options share the options' payload object (later changes
// of the options reach them) but copy the request timeout and the graph source.
//
// Both objects are used by one thread at a time.
#ifndef QOR_EXTENDED_GRAPH_GRAPH_STATEMENT_HPP
#define QOR_EXTENDED_GRAPH_GRAPH_STATEMENT_HPP

#include "qor.h"

#include <cstdint>
#include <string>

namespace qor {

class GraphOptions {
public:
  // "graph-language" = "gremlin-groovy" and "graph-source" = "g"; nothing else.
  GraphOptions();
  // A copy with a payload of its own.
  explicit GraphOptions(const GraphOptions& other);
  ~GraphOptions();
  GraphOptions& operator=(const GraphOptions&) = delete;

  void set_graph_language(const char* language, size_t length);
  void set_graph_source(const char* source, size_t length);
  void set_graph_name(const char* name, size_t length);
  void set_read_consistency(CassConsistency consistency);
  void set_write_consistency(CassConsistency consistency);
  // Negative: CASS_ERROR_LIB_BAD_PARAMETERS and nothing changes; 0 removes "request-timeout".
  CassError set_request_timeout(int64_t timeout_ms);

  const std::string& graph_language() const { return graph_language_; }
  const std::string& graph_name() const { return graph_name_; }
  const std::string& graph_source() const { return graph_source_; }
  CassConsistency read_consistency() const { return read_consistency_; }
  CassConsistency write_consistency() const { return write_consistency_; }
  int64_t request_timeout_ms() const { return request_timeout_ms_; }
  // Owned by the options (one reference); statements take their own.
  CassCustomPayload* payload() const { return payload_; }

private:
  void set_item(const char* name, const std::string& value);

  CassCustomPayload* payload_;
  std::string graph_language_;
  std::string graph_name_;
  std::string graph_source_;
  CassConsistency read_consistency_;
  CassConsistency write_consistency_;
  int64_t request_timeout_ms_;
};

class GraphStatement {
public:
  // A simple statement of the query without values, with the options' payload and request
  // timeout (the defaults without options). Throws std::bad_alloc when the statement cannot be
  // made.
  GraphStatement(const char* query, size_t length, const GraphOptions* options);
  ~GraphStatement();
  GraphStatement(const GraphStatement&) = delete;
  GraphStatement& operator=(const GraphStatement&) = delete;

  // Null: no values. Otherwise the finished object's JSON text as the one text value.
  CassError bind_values(const QorGraphObject* values);

  const std::string& query() const { return query_; }
  const std::string& graph_source() const { return graph_source_; }
  // Owned by the graph statement; a request in flight holds its own reference.
  CassStatement* statement() const { return statement_; }

private:
  std::string query_;
  std::string graph_source_;
  CassStatement* statement_;
};

} // namespace qor

#endif
