/*
 * Compares the schema versions reported by the connected node and its live peers, and hands over
 * the held-back result once they match or time runs out. execute sends both queries and on_set
 * judges the answers together. A retry is a new callback with the same execution and response plus
 * the time spent so far, so the limit spans the whole chain of checks. Errors, timeouts and a
 * closing connection end the wait at once by delivering; only a cancelled request ends it without
 * delivery.
 */
#include "control/schema_change_callback.hpp"

#include "control/control_connection.hpp"
#include "control/system_queries.hpp"
#include "core/logger.hpp"
#include "core/loop/get_time.hpp"
#include "protocol/responses/error_response.hpp"
#include "protocol/responses/result_iterator.hpp"
#include "protocol/responses/result_response.hpp"
#include "protocol/responses/row.hpp"
#include "transport/connection.hpp"
#include "values/value.hpp"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace cass {

uint64_t SchemaChangeCallback::retry_wait_ms = 200;
uint64_t SchemaChangeCallback::max_wait_ms = 10000;

namespace {

// Null stands for both a missing answer and one that is not a RESULT, which keeps the cast below
// valid.
ResultResponse* result_of(const MultipleRequestCallback::ResponseMap& responses, const char* name) {
  MultipleRequestCallback::ResponseMap::const_iterator it = responses.find(name);
  if (it == responses.end() || it->second->opcode() != CQL_OPCODE_RESULT) return nullptr;
  return static_cast<ResultResponse*>(it->second.get());
}

} // namespace

// The clock starts at construction, before the scheduled pause, so the pause counts towards the
// limit too.
SchemaChangeCallback::SchemaChangeCallback(Connection* connection,
                                           const SchemaAgreementExecution::Ptr& execution,
                                           const Response::Ptr& response, uint64_t elapsed_ms)
    : MultipleRequestCallback(connection), execution_(execution), response_(response),
      start_ms_(get_time_since_epoch_ms()), elapsed_ms_(elapsed_ms) {}

void SchemaChangeCallback::execute() {
  execute_query("local", system_queries::local_schema_version());
  execute_query("peers", system_queries::peers_schema_version());
}

void SchemaChangeCallback::deliver() {
  execution_->set_response(response_);
}

bool SchemaChangeCallback::has_schema_agreement(const ResponseMap& responses) {
  // Stays empty when there is no usable local row; a live peer with a non-empty version then
  // counts as disagreement.
  StringRef local_version;
  ResultResponse* local = result_of(responses, "local");
  if (local != nullptr && local->row_count() > 0) {
    const Value* value = local->first_row().get_by_name("schema_version");
    if (value != nullptr && !value->is_null()) local_version = value->to_string_ref();
  } else {
    LOG_DEBUG("No row found in %s's local system table",
              connection()->host()->address_text().c_str());
  }

  ResultResponse* peers = result_of(responses, "peers");
  if (peers == nullptr) return true;

  const Address& connected_address = connection()->host()->address();
  ResultIterator rows(peers);
  while (rows.next()) {
    const Row* row = rows.row();
    const Value* rpc_value = row->get_by_name("rpc_address");
    Address address;
    // The order matters: is_host_up needs the address that the first call fills in. Peers that are
    // not up are skipped, as they could hold up agreement until the limit.
    if (!ControlConnection::determine_address_for_peer_host(
            connected_address, row->get_by_name("peer"), rpc_value, &address) ||
        !execution_->is_host_up(address)) {
      continue;
    }
    const Value* version = row->get_by_name("schema_version");
    if (rpc_value == nullptr || rpc_value->is_null() || version == nullptr || version->is_null()) {
      continue;
    }
    StringRef peer_version = version->to_string_ref();
    // Comparing sizes first keeps memcmp within both buffers. One differing peer settles the
    // check.
    if (peer_version.size() != local_version.size() ||
        (peer_version.size() > 0 &&
         std::memcmp(peer_version.data(), local_version.data(), peer_version.size()) != 0)) {
      return false;
    }
  }
  return true;
}

void SchemaChangeCallback::on_set(const ResponseMap& responses) {
  if (execution_->is_cancelled()) return;

  // A wall clock set back meanwhile counts as no time spent rather than wrapping around.
  const uint64_t now_ms = get_time_since_epoch_ms();
  if (now_ms > start_ms_) elapsed_ms_ += now_ms - start_ms_;

  bool has_error = false;
  // A failed answer counts as no agreement, so the check is repeated rather than the wait ended.
  for (ResponseMap::const_iterator it = responses.begin(); it != responses.end(); ++it) {
    if (check_error_or_invalid_response("SchemaChangeCallback", CQL_OPCODE_RESULT,
                                        it->second.get())) {
      has_error = true;
    }
  }

  if (!has_error && has_schema_agreement(responses)) {
    LOG_DEBUG("Found schema agreement in %llu ms", static_cast<unsigned long long>(elapsed_ms_));
    deliver();
  } else if (elapsed_ms_ < max_wait_ms) {
    LOG_DEBUG("Schema still not up-to-date on some live nodes. Trying again in %d ms",
              static_cast<int>(retry_wait_ms));
    Ptr callback(new SchemaChangeCallback(connection(), execution_, response_, elapsed_ms_));
    connection()->schedule_schema_agreement(callback, retry_wait_ms);
  } else {
    LOG_WARN("No schema agreement on live nodes after %llu ms. Schema may not be up-to-date on "
             "some nodes.",
             static_cast<unsigned long long>(elapsed_ms_));
    deliver();
  }
}

void SchemaChangeCallback::on_error(CassError code, const std::string& message) {
  char code_text[16];
  // Eight hex digits and the terminator fit easily in the 16 bytes.
  snprintf(code_text, sizeof(code_text), "%08X", static_cast<unsigned int>(code));
  std::string text =
      "An error occurred waiting for schema agreement: '" + message + "' (0x" + code_text + ")";
  LOG_ERROR("%s", text.c_str());
  deliver();
}

void SchemaChangeCallback::on_timeout() {
  LOG_ERROR("A timeout occurred waiting for schema agreement");
  deliver();
}

void SchemaChangeCallback::on_closing() {
  LOG_WARN("Connection closed while waiting for schema agreement");
  deliver();
}

} // namespace cass
