// The wait for schema agreement after a statement changed the schema: the SCHEMA_CHANGE result
// is held back until every live node reports the schema version of the node that answered, or
// until the wait gives up. Each check reads the schema version of that node (system.local) and
// of its peers (system.peers) on the connection that carried the statement and, when they
// differ, schedules the next check on that connection after a pause. Whatever happens, the
// SCHEMA_CHANGE result is delivered in the end; the wait only delays it.
//
// Threads: runs on the loop of the IO worker that owns the connection.
#ifndef QOR_SCHEMA_CHANGE_CALLBACK_HPP
#define QOR_SCHEMA_CHANGE_CALLBACK_HPP

#include "core/address.hpp"
#include "core/ref_counted.hpp"
#include "protocol/response.hpp"
#include "transport/connection.hpp"
#include "transport/request_callback.hpp"

#include <cstdint>
#include <string>
#include <type_traits>

namespace cass {

// What the wait needs of the attempt that received the schema change.
class SchemaAgreementExecution : public RefCounted<SchemaAgreementExecution> {
public:
  using Ptr = SharedRefPtr<SchemaAgreementExecution>;
  virtual ~SchemaAgreementExecution() {}
  // The request was completed or timed out meanwhile: a finished check does nothing.
  virtual bool is_cancelled() const = 0;
  // The IO worker has a READY pool for the address (only such peers must agree).
  virtual bool is_host_up(const Address& address) const = 0;
  // Completes the request with the held-back result unless it was already completed.
  virtual void set_response(const Response::Ptr& response) = 0;
};

// The request handler's attempt (any request callback with is_host_up and set_response) seen
// through that interface; it keeps the attempt alive.
template <class T> class SchemaAgreementExecutionAdapter : public SchemaAgreementExecution {
public:
  explicit SchemaAgreementExecutionAdapter(const SharedRefPtr<T>& execution)
      : execution_(execution) {}
  bool is_cancelled() const override {
    RequestCallback::RequestState state = execution_->state();
    return state == RequestCallback::REQUEST_STATE_CANCELLED ||
           state == RequestCallback::REQUEST_STATE_CANCELLED_WRITING ||
           state == RequestCallback::REQUEST_STATE_CANCELLED_READING ||
           state == RequestCallback::REQUEST_STATE_CANCELLED_READ_BEFORE_WRITE;
  }
  bool is_host_up(const Address& address) const override { return execution_->is_host_up(address); }
  void set_response(const Response::Ptr& response) override { execution_->set_response(response); }

private:
  SharedRefPtr<T> execution_;
};

class SchemaChangeCallback : public MultipleRequestCallback {
public:
  using Ptr = SharedRefPtr<SchemaChangeCallback>;

  // The pause between checks and the limit after which the result is delivered anyway. Both are
  // fixed; tests may shorten them (set before any wait starts, on the thread that runs them).
  static uint64_t retry_wait_ms;
  static uint64_t max_wait_ms;

  SchemaChangeCallback(Connection* connection, const SchemaAgreementExecution::Ptr& execution,
                       const Response::Ptr& response, uint64_t elapsed_ms = 0);
  // The attempt of a request handler (a request callback), wrapped in the adapter above.
  template <class T, class = typename std::enable_if<
                         !std::is_base_of<SchemaAgreementExecution, T>::value>::type>
  SchemaChangeCallback(Connection* connection, const SharedRefPtr<T>& execution,
                       const Response::Ptr& response, uint64_t elapsed_ms = 0)
      : SchemaChangeCallback(
            connection,
            SchemaAgreementExecution::Ptr(new SchemaAgreementExecutionAdapter<T>(execution)),
            response, elapsed_ms) {}
  ~SchemaChangeCallback() override {}

  // Sends the two queries of one check on the connection.
  void execute();

  void on_set(const ResponseMap& responses) override;
  void on_error(CassError code, const std::string& message) override;
  void on_timeout() override;
  // The connection closed before a scheduled check ran.
  void on_closing();

private:
  bool has_schema_agreement(const ResponseMap& responses);
  void deliver();

  SchemaAgreementExecution::Ptr execution_;
  Response::Ptr response_;
  uint64_t start_ms_;
  uint64_t elapsed_ms_;
};

} // namespace cass

#endif
