// Graph results: the extended server answers a graph query with rows whose "gremlin" column
// holds one JSON text each; the text's member "result" is one result of the traversal. The
// result set walks the rows and parses each row's text into a document of its own; the results
// handed out are borrowed values inside that document, valid until the next row is read or the
// result set is freed.
//
// Row texts come from the server: each is parsed from a NUL-terminated copy by the iterative
// parser (no recursion), and a text nested deeper than MAX_DEPTH containers is not parsed at all
// (its row gives no result), so nothing a server sends can drive a reader past the stack.
//
// A result set and its results are used by one thread at a time.
#ifndef QOR_EXTENDED_GRAPH_GRAPH_RESULT_HPP
#define QOR_EXTENDED_GRAPH_GRAPH_RESULT_HPP

#include "qor.h"

#include <rapidjson/document.h>

#include <memory>
#include <vector>

namespace qor {

using GraphResult = rapidjson::Value;

// One row's text and its document.
class GraphRow {
public:
  // Arrays and objects nested in one row text, the root's container included.
  static const size_t MAX_DEPTH = 1000;

  // Replaces the previous row (its results end here) and returns the new row's "result", or
  // null when it has none.
  const GraphResult* parse(const char* bytes, size_t size);

private:
  std::vector<char> text_;
  // A document per row, so the memory of earlier rows does not pile up in one pool.
  std::unique_ptr<rapidjson::Document> document_;
};

class GraphResultSet {
public:
  // Takes over one reference to the result and the iterator over its rows.
  GraphResultSet(const CassResult* result, CassIterator* rows);
  ~GraphResultSet();
  GraphResultSet(const GraphResultSet&) = delete;
  GraphResultSet& operator=(const GraphResultSet&) = delete;

  size_t count() const;
  // The next row's result; null at the end and for a row without one (a missing or null
  // "gremlin" value, text that is not JSON or nests too deep, a root that is not an object or
  // has no "result"). A null before the end does not end the iteration.
  const GraphResult* next();

private:
  const CassResult* result_;
  CassIterator* rows_;
  GraphRow row_;
};

// True when the JSON text holds arrays and objects nested deeper than `limit`. Brackets inside
// strings do not count. Text that is no JSON gives either answer; the parser refuses it anyway.
bool json_nesting_exceeds(const char* text, size_t length, size_t limit);

} // namespace qor

#endif
