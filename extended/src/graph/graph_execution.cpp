// Graph execution. A statement whose graph source is "a" is an analytics query: it goes first to
// the analytics master, whose address a lookup query asks the cluster for. The two requests are
// chained by future callbacks: the lookup's completion (on the thread that completed it) starts
// the graph query with the master as preferred host, or without one when the master cannot be
// determined, and the graph query's completion sets the future the caller holds. A failed lookup
// never fails the graph query by itself.
#include "graph/graph_statement.hpp"

#include "core/address.hpp"
#include "core/c_boundary.hpp"
#include "core/logger.hpp"
#include "protocol/request.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/requests/statement.hpp"
#include "session/future.hpp"
#include "session/session.hpp"

#include <memory>
#include <new>
#include <string>

namespace qor {

namespace {

const char* const ANALYTICS_SOURCE = "a";
const char* const LOOKUP_QUERY = "CALL QorClientTool.getAnalyticsGraphServer()";

// One routed request, from the lookup to the graph query's completion. The callbacks of one
// state never run at the same time (the graph query starts in the lookup's callback), so it
// needs no lock.
struct GraphAnalyticsLookup {
  cass::Session* session; // not owned; a session outlives the requests it runs
  cass::ResponseFuture::Ptr future;
  cass::SharedRefPtr<const cass::Request> statement;
};

enum LookupOutcome { MASTER_FOUND, NO_ANSWER, BAD_RESULT_COLUMN, BAD_LOCATION };

bool is_text_type(CassValueType type) {
  return type == CASS_VALUE_TYPE_ASCII || type == CASS_VALUE_TYPE_TEXT ||
         type == CASS_VALUE_TYPE_VARCHAR;
}

// The location as the lookup gives it: a numeric address, "[v6]:port" or "host:port". The port
// after the host is the graph server's; the native protocol's port is the cluster's.
bool parse_location(const std::string& location, int port, cass::Address* address) {
  if (cass::Address::from_string(location, port, address)) return true;
  std::string host;
  if (!location.empty() && location[0] == '[') {
    size_t close = location.find(']');
    if (close == std::string::npos) return false;
    if (close + 1 != location.size() && location[close + 1] != ':') return false;
    host = location.substr(1, close - 1);
  } else {
    size_t colon = location.rfind(':');
    if (colon == std::string::npos) return false;
    host = location.substr(0, colon);
  }
  return !host.empty() && cass::Address::from_string(host, port, address);
}

// Reads the master's address from the lookup's answer: the first row's column "result", a map
// of texts, whose entry "location" names the master.
LookupOutcome find_master(CassFuture* lookup, int port, cass::Address* address) {
  std::unique_ptr<const CassResult, void (*)(const CassResult*)> result(
      cass_future_get_result(lookup), cass_result_free);
  if (!result || cass_result_row_count(result.get()) == 0) return NO_ANSWER;
  const CassRow* row = cass_result_first_row(result.get());
  const CassValue* column = row != nullptr ? cass_row_get_column_by_name(row, "result") : nullptr;
  if (column == nullptr || cass_value_type(column) != CASS_VALUE_TYPE_MAP ||
      !is_text_type(cass_value_primary_sub_type(column)) ||
      !is_text_type(cass_value_secondary_sub_type(column))) {
    return BAD_RESULT_COLUMN;
  }

  std::string location;
  std::unique_ptr<CassIterator, void (*)(CassIterator*)> entries(cass_iterator_from_map(column),
                                                                 cass_iterator_free);
  while (entries && cass_iterator_next(entries.get())) {
    const char* key = nullptr;
    size_t key_length = 0;
    if (cass_value_get_string(cass_iterator_get_map_key(entries.get()), &key, &key_length) !=
            CASS_OK ||
        std::string(key, key_length) != "location") {
      continue;
    }
    const char* value = nullptr;
    size_t value_length = 0;
    // A null value leaves the location empty.
    if (cass_value_get_string(cass_iterator_get_map_value(entries.get()), &value, &value_length) ==
        CASS_OK) {
      location.assign(value, value_length);
    }
    break;
  }
  return parse_location(location, port, address) ? MASTER_FOUND : BAD_LOCATION;
}

// The graph query's completion: the caller's future takes its answer and the address of the
// node that served it.
void graph_analytics_query_callback(CassFuture* future, void* data) {
  std::unique_ptr<GraphAnalyticsLookup> lookup(static_cast<GraphAnalyticsLookup*>(data));
  cass::ResponseFuture* routed = static_cast<cass::ResponseFuture*>(cass::to_future(future));
  cass::Address address = routed->address();
  const cass::Future::Error* error = routed->error();
  const cass::Response::Ptr& response = routed->response();
  if (error == nullptr) {
    lookup->future->set_response(address, response);
  } else if (response && response->opcode() == cass::CQL_OPCODE_ERROR) {
    // A server error keeps its ERROR response readable through the caller's future.
    lookup->future->set_error_with_response(address, response, error->code, error->message);
  } else {
    lookup->future->set_error_with_address(address, error->code, error->message);
  }
}

void graph_analytics_lookup_callback(CassFuture* future, void* data) {
  GraphAnalyticsLookup* lookup = static_cast<GraphAnalyticsLookup*>(data);
  try {
    cass::Address master;
    LookupOutcome outcome = find_master(future, lookup->session->config().port(), &master);
    if (outcome == BAD_RESULT_COLUMN) {
      LOG_ERROR("The 'result' column is either not present or is not the expected type "
                "'map<text, text>' in analytics master lookup response.");
    } else if (outcome == BAD_LOCATION) {
      LOG_ERROR("The 'location' map entry's value is not a valid address in analytics master "
                "lookup response.");
    }
    if (outcome != MASTER_FOUND) {
      LOG_INFO("Unable to determine the master node's address for the analytics query. Using a "
               "coordinator node to route request...");
    }
    cass::ResponseFuture::Ptr routed = lookup->session->execute(
        lookup->statement.get(), outcome == MASTER_FOUND ? &master : nullptr);
    // Runs at once when the request failed while being queued; the state is gone afterwards.
    routed->set_callback(graph_analytics_query_callback, lookup);
  } catch (const std::bad_alloc&) {
    lookup->future->set_error(CASS_ERROR_LIB_UNABLE_TO_INITIALIZE,
                              "Unable to start the analytics graph query: out of memory");
    delete lookup;
  }
}

} // namespace

} // namespace qor

extern "C" {

CASS_EXPORT CassFuture* cass_session_execute_qor_graph(CassSession* session,
                                                       const QorGraphStatement* statement) {
  QOR_C_BEGIN
  if (session == nullptr || statement == nullptr) return cass_session_execute(session, nullptr);
  const qor::GraphStatement* graph = reinterpret_cast<const qor::GraphStatement*>(statement);
  if (graph->graph_source() != qor::ANALYTICS_SOURCE) {
    return cass_session_execute(session, graph->statement());
  }

  try {
    cass::Session* impl = cass::to_session(session);
    cass::ResponseFuture::Ptr future(new cass::ResponseFuture());
    std::unique_ptr<qor::GraphAnalyticsLookup> lookup(new qor::GraphAnalyticsLookup{
        impl, future,
        cass::SharedRefPtr<const cass::Request>(cass::to_statement(graph->statement()))});
    // The request holds the lookup statement while it runs.
    cass::SharedRefPtr<const cass::Request> query(new cass::QueryRequest(qor::LOOKUP_QUERY, 0));
    cass::ResponseFuture::Ptr lookup_future = impl->execute(query.get());
    // When the lookup is already complete the callback runs here, at once.
    lookup_future->set_callback(qor::graph_analytics_lookup_callback, lookup.release());
    future->inc_ref();
    return cass::to_cass_future(future.get());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  QOR_C_END(cass::internal_error_future())
}

} // extern "C"
