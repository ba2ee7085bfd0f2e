// Schema refresh: the schema tables read into the token map's replication and the schema
// metadata, all at once after a connection and one object at a time after a schema event.
#include "control/control_connection.hpp"

#include "control/control_callbacks.hpp"
#include "control/system_queries.hpp"
#include "core/logger.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/responses/event_response.hpp"
#include "protocol/responses/result_iterator.hpp"
#include "protocol/responses/result_response.hpp"
#include "protocol/responses/row.hpp"
#include "routing/token_map/token_map.hpp"
#include "schema/metadata.hpp"
#include "values/collection.hpp"
#include "values/iterator.hpp"
#include "values/value.hpp"

namespace cass {

namespace {

// Guards the replication columns read below. A null pointer, a null value or a type outside these
// three counts as absent, so to_string() is not called on, say, a map.
bool is_text_value(const Value* value) {
  if (value == nullptr || value->is_null()) return false;
  CassValueType type = value->value_type();
  return type == CASS_VALUE_TYPE_ASCII || type == CASS_VALUE_TYPE_TEXT ||
         type == CASS_VALUE_TYPE_VARCHAR;
}

// Accepts null because on_refresh_table_or_view leaves a null slot where a response is absent.
bool has_rows(const ResultResponse* result) {
  return result != nullptr && result->row_count() > 0;
}

// The replication columns of every keyspace row, for the token map.
KeyspaceReplicationRows keyspace_replication_rows(const ResultResponse* result) {
  // Rows of both schema layouts pass through the same loop. A column that is found sets its has_
  // flag next to the value, and an absent one leaves the flag untouched, so a reader must test the
  // flag before using the field.
  KeyspaceReplicationRows rows;
  // A null result gives an empty list, not an error.
  if (result == nullptr) return rows;
  ResultIterator iterator(result);
  while (iterator.next()) {
    const Row* row = iterator.row();
    KeyspaceReplicationRow out;
    const Value* value = row->get_by_name("keyspace_name");
    if (is_text_value(value)) {
      out.has_keyspace_name = true;
      out.keyspace_name = value->to_string();
    }
    value = row->get_by_name("strategy_class");
    if (is_text_value(value)) {
      out.has_strategy_class = true;
      out.strategy_class = value->to_string();
    }
    value = row->get_by_name("strategy_options");
    if (is_text_value(value)) {
      out.has_strategy_options = true;
      out.strategy_options = value->to_string();
    }
    value = row->get_by_name("replication");
    // The type is checked first because MapIterator walks the value as key and value pairs.
    if (value != nullptr && !value->is_null() && value->value_type() == CASS_VALUE_TYPE_MAP) {
      out.has_replication = true;
      MapIterator map(value);
      while (map.next()) {
        // A null map value becomes an empty string, so its key is still passed on. For example
        // {'class': 'SimpleStrategy', 'replication_factor': '3'} gives two pairs, in the order the
        // iterator yields them.
        out.replication.push_back(
            std::make_pair(map.key()->to_string(),
                           map.value()->is_null() ? std::string() : map.value()->to_string()));
      }
    }
    // Added even if no column was usable, so the list has one entry for each row of the result.
    rows.push_back(out);
  }
  return rows;
}

} // namespace

// Sends the full read as one group of queries, whose responses reach on_query_meta_schema keyed by
// query name. The names must match those looked up there: a response under another name would be
// passed over without an error.
void ControlConnection::query_meta_schema() {
  SharedRefPtr<ControlMultipleRequestCallback<UnusedData>> callback(
      new ControlMultipleRequestCallback<UnusedData>(this, &ControlConnection::on_query_meta_schema,
                                                     UnusedData()));
  // With use_schema_ off the group shrinks to the keyspaces query, which the token map still needs
  // for replication.
  for (const system_queries::NamedQuery& query :
       system_queries::full_schema(server_version_, use_schema_)) {
    callback->execute_query(query.name, query.text);
  }
}

void ControlConnection::on_query_meta_schema(
    const UnusedData&, const MultipleRequestCallback::ResponseMap& responses) {
  // The connection may be gone by the time the responses arrive, and the protocol version is read
  // from it next.
  if (connection_ == nullptr) return;

  const int protocol_version = connection_->protocol_version();
  // Taken before the session and the metadata are called, so the decision at the end rests on the
  // state at entry.
  const bool is_initial_connection = state_ == CONTROL_STATE_NEW;
  struct Named {
    const char* name;
    void (Metadata::*update)(int, const VersionNumber&, const ResultResponse*);
  };
  // Pairs each response name with the Metadata method that applies it. The loop below follows this
  // order, not that of the response map, so keyspaces are applied before the objects that belong
  // to them.
  static const Named updates[] = {
      {"keyspaces", &Metadata::update_keyspaces}, {"tables", &Metadata::update_tables},
      {"views", &Metadata::update_views},         {"columns", &Metadata::update_columns},
      {"indexes", &Metadata::update_indexes},     {"user_types", &Metadata::update_user_types},
      {"functions", &Metadata::update_functions}, {"aggregates", &Metadata::update_aggregates}};

  TokenMap* token_map = session_->token_map();
  if (token_map != nullptr) {
    MultipleRequestCallback::ResponseMap::const_iterator keyspaces = responses.find("keyspaces");
    // Without a keyspaces response the old strategies are not cleared, and build() runs on what
    // the token map already holds.
    if (keyspaces != responses.end()) {
      // Clearing first removes keyspaces that the server no longer returns. Adding rows alone
      // would leave a dropped keyspace in place.
      token_map->clear_replicas_and_strategies();
      token_map->add_keyspaces(
          server_version_,
          keyspace_replication_rows(static_cast<ResultResponse*>(keyspaces->second.get())));
    }
    // Publishing must follow build(), so that the session hands out the map with the new
    // replication applied.
    token_map->build();
    session_->publish_token_map();
  }

  if (use_schema_) {
    Metadata* metadata = session_->metadata();
    // Opens the metadata rebuild that swap_to_back_and_update_front() closes. The updates have to
    // stay between the two calls, after the clearing and before the swap.
    metadata->clear_and_update_back(server_version_);
    for (const Named& named : updates) {
      MultipleRequestCallback::ResponseMap::const_iterator it = responses.find(named.name);
      // Older releases lack some tables. A 2.0 server is asked for keyspaces, tables and columns,
      // so the other five entries are skipped here.
      if (it == responses.end()) continue;
      (metadata->*named.update)(protocol_version, server_version_,
                                static_cast<ResultResponse*>(it->second.get()));
    }
    metadata->swap_to_back_and_update_front();
  }

  // Runs for the first full read alone. The state becomes READY before the session is told, so
  // code called from on_control_connection_ready() already sees it, and the new query plan is
  // requested after that call.
  if (is_initial_connection) {
    state_ = CONTROL_STATE_READY;
    session_->on_control_connection_ready();
    query_plan_.reset(session_->new_query_plan());
  }
}

// Turns one schema event into a query for the object or, for a drop, into a direct edit of the
// metadata. Created and updated objects share a path because the event carries names, not
// definitions: the current rows are read again in both cases.
void ControlConnection::on_schema_event(EventResponse* response) {
  const int target = response->schema_change_target();
  // Keyspace events matter even without schema metadata, since replication feeds the token map.
  // Other targets would change nothing there.
  if (!use_schema_ && target != EventResponse::KEYSPACE) return;

  StringRef keyspace = response->keyspace();
  StringRef name = response->target();
  // The names are printed by length, so they need no terminating zero.
  LOG_DEBUG("Schema change (%d): %.*s %.*s\n", response->schema_change(),
            static_cast<int>(keyspace.size()), keyspace.data(), static_cast<int>(name.size()),
            name.data());

  switch (response->schema_change()) {
  case EventResponse::CREATED:
  case EventResponse::UPDATED:
    switch (target) {
    case EventResponse::KEYSPACE: refresh_keyspace(keyspace); break;
    case EventResponse::TABLE: refresh_table_or_view(keyspace, name); break;
    case EventResponse::TYPE: refresh_type(keyspace, name); break;
    // Argument types go along because functions and aggregates can be overloaded: keyspace and
    // name alone do not identify one.
    case EventResponse::FUNCTION:
    case EventResponse::AGGREGATE:
      refresh_function(keyspace, name, response->arg_types(), target == EventResponse::AGGREGATE);
      break;
    }
    break;
  // A drop needs no query, since the event names everything that has to be removed.
  case EventResponse::DROPPED: {
    if (!use_schema_) break; // a dropped keyspace stays in the token map until the next full read
    Metadata* metadata = session_->metadata();
    std::vector<std::string> arg_types;
    for (const StringRef& arg : response->arg_types())
      arg_types.push_back(arg.to_string());
    switch (target) {
    case EventResponse::KEYSPACE: metadata->drop_keyspace(keyspace.to_string()); break;
    // Views arrive under the TABLE target too, so the drop has to cover both kinds, as
    // refresh_table_or_view does.
    case EventResponse::TABLE:
      metadata->drop_table_or_view(keyspace.to_string(), name.to_string());
      break;
    case EventResponse::TYPE:
      metadata->drop_user_type(keyspace.to_string(), name.to_string());
      break;
    case EventResponse::FUNCTION:
      metadata->drop_function(keyspace.to_string(),
                              Metadata::full_function_name(name.to_string(), arg_types));
      break;
    case EventResponse::AGGREGATE:
      metadata->drop_aggregate(keyspace.to_string(),
                               Metadata::full_function_name(name.to_string(), arg_types));
      break;
    }
    break;
  }
  }
}

void ControlConnection::refresh_keyspace(const StringRef& keyspace_name) {
  // An owned copy, because the callback needs the name when the response arrives, after this call
  // has returned.
  std::string keyspace = keyspace_name.to_string();
  const std::string query = system_queries::keyspace(server_version_, keyspace);
  LOG_DEBUG("Refreshing keyspace %s", query.c_str());
  // The 0 is the count of bound values: the keyspace name is already part of the query text.
  RequestCallback::Ptr callback(new ControlCallback<std::string>(
      new QueryRequest(query, 0), this, &ControlConnection::on_refresh_keyspace, keyspace));
  // If the query cannot be written, the change announced by the event would be missed, so the
  // connection is given up instead of going on with outdated data.
  if (!write_query(callback.get())) {
    LOG_ERROR("No more stream available while attempting to refresh keyspace info");
    defunct_connection();
  }
}

void ControlConnection::on_refresh_keyspace(const std::string& keyspace_name,
                                            ResultResponse* result) {
  if (connection_ == nullptr) return;
  // The keyspace may have been dropped again between the event and this read. What is already
  // stored then stays as it is.
  if (result->row_count() == 0) {
    LOG_ERROR("No row found for keyspace %s in system schema table.", keyspace_name.c_str());
    return;
  }
  TokenMap* token_map = session_->token_map();
  if (token_map != nullptr) {
    // Unlike the full read, nothing is cleared first: the result holds one keyspace, and the
    // others must keep their replication.
    token_map->update_keyspaces_and_build(server_version_, keyspace_replication_rows(result));
    session_->publish_token_map();
  }
  if (use_schema_) {
    session_->metadata()->update_keyspaces(connection_->protocol_version(), server_version_,
                                           result);
  }
}

void ControlConnection::refresh_table_or_view(const StringRef& keyspace_name,
                                              const StringRef& table_name) {
  // The callback collects the group's responses and carries both names, which the handler needs
  // for its error message.
  SharedRefPtr<ControlMultipleRequestCallback<RefreshTableData>> callback(
      new ControlMultipleRequestCallback<RefreshTableData>(
          this, &ControlConnection::on_refresh_table_or_view,
          RefreshTableData(keyspace_name.to_string(), table_name.to_string())));

  const system_queries::NamedQueryVec queries = system_queries::table_or_view(
      server_version_, keyspace_name.to_string(), table_name.to_string());
  // There are four queries from 3.0 on and two before. The branch keeps the log from indexing past
  // the end of the shorter list.
  if (queries.size() == 4) {
    LOG_DEBUG("Refreshing table/view %s; %s; %s; %s", queries[0].text.c_str(),
              queries[1].text.c_str(), queries[2].text.c_str(), queries[3].text.c_str());
  } else {
    LOG_DEBUG("Refreshing table %s; %s", queries[0].text.c_str(), queries[1].text.c_str());
  }
  for (const system_queries::NamedQuery& query : queries) {
    callback->execute_query(query.name, query.text);
  }
}

void ControlConnection::on_refresh_table_or_view(
    const RefreshTableData& data, const MultipleRequestCallback::ResponseMap& responses) {
  if (connection_ == nullptr) return;
  // The slots follow the order of names below. On a release before 3.0 the views and indexes slots
  // stay null because those tables are not queried.
  ResultResponse* results[4] = {nullptr, nullptr, nullptr, nullptr};
  const char* names[4] = {"tables", "views", "columns", "indexes"};
  for (int i = 0; i < 4; ++i) {
    MultipleRequestCallback::ResponseMap::const_iterator it = responses.find(names[i]);
    if (it != responses.end()) results[i] = static_cast<ResultResponse*>(it->second.get());
  }
  ResultResponse* tables = has_rows(results[0]) ? results[0] : nullptr;
  // Views count only if the tables query found nothing, so at most one of the two pointers is set.
  // For an event about a view, tables has 0 rows and views has 1, which gives null and the views
  // result.
  ResultResponse* views = tables == nullptr && has_rows(results[1]) ? results[1] : nullptr;
  if (tables == nullptr && views == nullptr) {
    LOG_ERROR("No row found for table (or view) %s.%s in system schema tables.",
              data.keyspace_name.c_str(), data.table_or_view_name.c_str());
    return;
  }
  // One hold of the store's lock: no snapshot shows the table without its columns.
  session_->metadata()->update_table_or_view(connection_->protocol_version(), server_version_,
                                             tables, views, results[2], results[3]);
}

void ControlConnection::refresh_type(const StringRef& keyspace_name, const StringRef& type_name) {
  const std::string query =
      system_queries::user_type(server_version_, keyspace_name.to_string(), type_name.to_string());
  LOG_DEBUG("Refreshing type %s", query.c_str());
  // The pair of names is kept for the error message in on_refresh_type. The query text already
  // contains them.
  RequestCallback::Ptr callback(new ControlCallback<std::pair<std::string, std::string>>(
      new QueryRequest(query, 0), this, &ControlConnection::on_refresh_type,
      std::make_pair(keyspace_name.to_string(), type_name.to_string())));
  if (!write_query(callback.get())) {
    LOG_ERROR("No more stream available while attempting to refresh type info");
    defunct_connection();
  }
}

void ControlConnection::on_refresh_type(const std::pair<std::string, std::string>& data,
                                        ResultResponse* result) {
  if (connection_ == nullptr) return;
  // No row leaves the stored type unchanged, as in on_refresh_keyspace.
  if (result->row_count() == 0) {
    LOG_ERROR("No row found for keyspace %s and type %s in system schema.", data.first.c_str(),
              data.second.c_str());
    return;
  }
  session_->metadata()->update_user_types(connection_->protocol_version(), server_version_, result);
}

// Differs from the other refreshes in binding its values instead of embedding them, because the
// argument types have to be sent as a list.
void ControlConnection::refresh_function(const StringRef& keyspace_name,
                                         const StringRef& function_name,
                                         const StringRefVec& arg_types, bool is_aggregate) {
  const std::string query = system_queries::function(server_version_, is_aggregate);

  std::vector<std::string> args;
  for (const StringRef& arg : arg_types)
    args.push_back(arg.to_string());

  // The request must have room for three values, one for each marker in the query text.
  SharedRefPtr<QueryRequest> request(new QueryRequest(query, 3));
  // The list keeps the order of arg_types, which is part of the signature: (int, text) and (text,
  // int) are different overloads.
  SharedRefPtr<Collection> signature(new Collection(CASS_VALUE_TYPE_LIST, arg_types.size()));
  for (const StringRef& arg : arg_types)
    signature->append(arg);
  // The indexes follow the markers in system_queries::function: keyspace, name, argument types.
  request->set(0, keyspace_name);
  request->set(1, function_name);
  request->set(2, static_cast<const Collection*>(signature.get()));

  // Holds owned copies for the handler. is_aggregate must travel with them, since both kinds come
  // back to the same method.
  RefreshFunctionData data(keyspace_name.to_string(), function_name.to_string(), args,
                           is_aggregate);
  LOG_DEBUG("Refreshing %s %s in keyspace %s", is_aggregate ? "aggregate" : "function",
            Metadata::full_function_name(data.function, args).c_str(), data.keyspace.c_str());

  RequestCallback::Ptr callback(new ControlCallback<RefreshFunctionData>(
      request.get(), this, &ControlConnection::on_refresh_function, data));
  if (!write_query(callback.get())) {
    LOG_ERROR("No more stream available while attempting to refresh function info");
    defunct_connection();
  }
}

void ControlConnection::on_refresh_function(const RefreshFunctionData& data,
                                            ResultResponse* result) {
  if (connection_ == nullptr) return;
  if (result->row_count() == 0) {
    LOG_ERROR("No row found for keyspace %s and %s %s", data.keyspace.c_str(),
              data.is_aggregate ? "aggregate" : "function",
              Metadata::full_function_name(data.function, data.arg_types).c_str());
    return;
  }
  // The flag picks the update method, because the handler does not work out from the rows which
  // kind was queried.
  if (data.is_aggregate) {
    session_->metadata()->update_aggregates(connection_->protocol_version(), server_version_,
                                            result);
  } else {
    session_->metadata()->update_functions(connection_->protocol_version(), server_version_,
                                           result);
  }
}

} // namespace cass
