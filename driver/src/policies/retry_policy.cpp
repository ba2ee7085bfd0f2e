/*
 * Decides what becomes of a request after a read time-out, a write time-out, an unavailable error
 * or another request error, and defines the C functions that create, free and attach the policies.
 * Each hook turns the error's counts and the number of earlier retries into a RetryDecision and
 * changes nothing in the policy. The downgrading policy inherits its request-error rule from the
 * default one, and the logging policy asks its child first and passes the answer on. To C callers
 * a policy is an opaque handle that carries one reference.
 */
#include "policies/retry_policy.hpp"

#include "core/c_boundary.hpp"
#include "core/logger.hpp"
#include "protocol/requests/batch_request.hpp"
#include "protocol/requests/statement.hpp"
#include "protocol/responses/error_response.hpp"

#include <climits>

namespace cass {

namespace {

typedef RetryPolicy::RetryDecision RetryDecision;

const char* bool_text(bool value) {
  return value ? "true" : "false";
}

// Error messages come from the server; they are printed as data, never as a format.
int error_text_length(const ErrorResponse* error) {
  // Length 0 pairs with the empty text that error_text gives for a null error, so the log shows
  // nothing in its place.
  if (error == nullptr) return 0;
  size_t size = error->message().size();
  // The precision of %.*s is an int, so a longer message is cut at INT_MAX instead of becoming a
  // negative number in the cast.
  return size > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

// Callers must pass error_text_length along with this pointer: that length, not a terminator,
// bounds what is printed.
const char* error_text(const ErrorResponse* error) {
  return error != nullptr ? error->message().data() : "";
}

} // namespace

// Default rules.

RetryDecision DefaultRetryPolicy::on_read_timeout(const Request*, CassConsistency consistency,
                                                  int received, int required, bool data_received,
                                                  int num_retries) const {
  if (num_retries != 0) return RetryDecision::return_error();
  // Enough replicas answered but the one holding the data did not: one more try is likely to
  // succeed on the same coordinator.
  if (received >= required && !data_received) return RetryDecision::retry(consistency, true);
  // With 2 of 2 answers and no data the read was retried above; 1 of 2 answers, or 2 of 2 with the
  // data, ends here.
  return RetryDecision::return_error();
}

// Only a batch-log time-out is retried, because the coordinator writes the batch log before it
// applies the batch itself. Other writes may already have reached some replicas, and repeating a
// counter update could count it twice.
RetryDecision DefaultRetryPolicy::on_write_timeout(const Request*, CassConsistency consistency, int,
                                                   int, CassWriteType write_type,
                                                   int num_retries) const {
  if (num_retries != 0 || write_type != CASS_WRITE_TYPE_BATCH_LOG) {
    return RetryDecision::return_error();
  }
  return RetryDecision::retry(consistency, true);
}

RetryDecision DefaultRetryPolicy::on_unavailable(const Request*, CassConsistency consistency, int,
                                                 int, int num_retries) const {
  if (num_retries != 0) return RetryDecision::return_error();
  // The next host is tried because another coordinator may see more live replicas; the consistency
  // stays as the application asked.
  return RetryDecision::retry(consistency, false);
}

// Unlike the other three hooks, this one ignores num_retries, so a tenth error is answered just
// like the first. The downgrading policy inherits this behaviour.
RetryDecision DefaultRetryPolicy::on_request_error(const Request*, CassConsistency consistency,
                                                   const ErrorResponse*, int) const {
  // The request path ends the retries when the query plan has no host left.
  return RetryDecision::retry(consistency, false);
}

// Downgrading rules.

RetryDecision DowngradingConsistencyRetryPolicy::max_likely_to_work(int n) {
  // n counts replicas, and the level chosen never needs more than n of them: 5 gives THREE, 2
  // gives TWO. With 0 no level can be met, so the error is returned.
  if (n >= 3) return RetryDecision::retry(CASS_CONSISTENCY_THREE, true);
  if (n == 2) return RetryDecision::retry(CASS_CONSISTENCY_TWO, true);
  if (n == 1) return RetryDecision::retry(CASS_CONSISTENCY_ONE, true);
  return RetryDecision::return_error();
}

RetryDecision DowngradingConsistencyRetryPolicy::on_read_timeout(const Request*,
                                                                 CassConsistency consistency,
                                                                 int received, int required,
                                                                 bool data_received,
                                                                 int num_retries) const {
  // This limit also stops a chain of downgrades: a read lowered to TWO that times out again is not
  // lowered further to ONE.
  if (num_retries != 0) return RetryDecision::return_error();
  // A serial read cannot be downgraded.
  if (consistency == CASS_CONSISTENCY_SERIAL || consistency == CASS_CONSISTENCY_LOCAL_SERIAL) {
    return RetryDecision::return_error();
  }
  // A read that required 3 answers and received 2 is repeated at TWO; with 0 received the error is
  // returned.
  if (received < required) return max_likely_to_work(received);
  // From here on enough replicas answered, so a lower consistency would gain nothing. Only missing
  // data is a reason to read again, at the same level.
  if (data_received) return RetryDecision::return_error();
  return RetryDecision::retry(consistency, true);
}

RetryDecision DowngradingConsistencyRetryPolicy::on_write_timeout(const Request*,
                                                                  CassConsistency consistency,
                                                                  int received, int,
                                                                  CassWriteType write_type,
                                                                  int num_retries) const {
  if (num_retries != 0) return RetryDecision::return_error();
  switch (write_type) {
  case CASS_WRITE_TYPE_SIMPLE:
  case CASS_WRITE_TYPE_BATCH:
    // At least one replica has the write; it will reach the others in time.
    return received > 0 ? RetryDecision::ignore() : RetryDecision::return_error();
  // An unlogged batch has no batch log from which the rest could be replayed, so it is sent again
  // at a level the received count can meet: 2 acknowledgments give TWO, 0 give the error.
  case CASS_WRITE_TYPE_UNLOGGED_BATCH: return max_likely_to_work(received);
  // The received count plays no part here: the batch log write is repeated at the original
  // consistency.
  case CASS_WRITE_TYPE_BATCH_LOG: return RetryDecision::retry(consistency, true);
  // Counter writes end up here, since an update that was in fact applied would be counted again by
  // a retry.
  default: return RetryDecision::return_error();
  }
}

RetryDecision DowngradingConsistencyRetryPolicy::on_unavailable(const Request*, CassConsistency,
                                                                int, int alive,
                                                                int num_retries) const {
  if (num_retries != 0) return RetryDecision::return_error();
  // The live replicas take the place of received answers: with 2 required and 1 alive the request
  // is repeated at ONE on the same host, where the default policy would keep the level and move to
  // the next host.
  return max_likely_to_work(alive);
}

// Fallthrough.

RetryDecision FallthroughRetryPolicy::on_read_timeout(const Request*, CassConsistency, int, int,
                                                      bool, int) const {
  return RetryDecision::return_error();
}

RetryDecision FallthroughRetryPolicy::on_write_timeout(const Request*, CassConsistency, int, int,
                                                       CassWriteType, int) const {
  return RetryDecision::return_error();
}

RetryDecision FallthroughRetryPolicy::on_unavailable(const Request*, CassConsistency, int, int,
                                                     int) const {
  return RetryDecision::return_error();
}

// Request errors are returned too, although the default policy sends them on to the next host.
// This class derives from RetryPolicy directly, so it has no default rule to fall back on.
RetryDecision FallthroughRetryPolicy::on_request_error(const Request*, CassConsistency,
                                                       const ErrorResponse*, int) const {
  return RetryDecision::return_error();
}

// Logging.

RetryDecision LoggingRetryPolicy::on_read_timeout(const Request* request,
                                                  CassConsistency consistency, int received,
                                                  int required, bool data_received,
                                                  int num_retries) const {
  // The child decides before anything is logged. Its decision is returned whole, including the
  // choice of host, which the log line does not show.
  RetryDecision decision =
      child_->on_read_timeout(request, consistency, received, required, data_received, num_retries);
  switch (decision.type()) {
  case RetryDecision::RETRY:
    // Both levels are printed because a downgrading child may change the consistency. The format
    // names required before received, the reverse of the parameter order, so the arguments must
    // keep the order of the text.
    LOG_INFO("Retrying on read timeout at consistency %s (initial consistency: %s, required "
             "responses: %d, received responses: %d, data retrieved: %s, retries: %d)",
             cass_consistency_string(decision.retry_consistency()),
             cass_consistency_string(consistency), required, received, bool_text(data_received),
             num_retries);
    break;
  case RetryDecision::IGNORE:
    // An IGNORE decision carries CASS_CONSISTENCY_UNKNOWN, so only the initial consistency is
    // worth printing.
    LOG_INFO("Ignoring read timeout (initial consistency: %s, required responses: %d, received "
             "responses: %d, data retrieved: %s, retries: %d)",
             cass_consistency_string(consistency), required, received, bool_text(data_received),
             num_retries);
    break;
  case RetryDecision::RETURN_ERROR: break;
  }
  return decision;
}

RetryDecision LoggingRetryPolicy::on_write_timeout(const Request* request,
                                                   CassConsistency consistency, int received,
                                                   int required, CassWriteType write_type,
                                                   int num_retries) const {
  RetryDecision decision =
      child_->on_write_timeout(request, consistency, received, required, write_type, num_retries);
  switch (decision.type()) {
  case RetryDecision::RETRY:
    LOG_INFO("Retrying on write timeout at consistency %s (initial consistency: %s, required "
             "acknowledgments: %d, received acknowledgments: %d, write type: %s, retries: %d)",
             cass_consistency_string(decision.retry_consistency()),
             cass_consistency_string(consistency), required, received,
             cass_write_type_string(write_type), num_retries);
    break;
  case RetryDecision::IGNORE:
    LOG_INFO("Ignoring write timeout (initial consistency: %s, required acknowledgments: %d, "
             "received acknowledgments: %d, write type: %s, retries: %d)",
             cass_consistency_string(consistency), required, received,
             cass_write_type_string(write_type), num_retries);
    break;
  case RetryDecision::RETURN_ERROR: break;
  }
  return decision;
}

RetryDecision LoggingRetryPolicy::on_unavailable(const Request* request,
                                                 CassConsistency consistency, int required,
                                                 int alive, int num_retries) const {
  // Here required comes before alive, while the time-out hooks take received before required. All
  // are int, so the compiler would not notice a swap.
  RetryDecision decision =
      child_->on_unavailable(request, consistency, required, alive, num_retries);
  switch (decision.type()) {
  case RetryDecision::RETRY:
    LOG_INFO("Retrying on unavailable error at consistency %s (initial consistency: %s, "
             "required replica: %d, alive replica: %d, retries: %d)",
             cass_consistency_string(decision.retry_consistency()),
             cass_consistency_string(consistency), required, alive, num_retries);
    break;
  case RetryDecision::IGNORE:
    LOG_INFO("Ignoring unavailable error (initial consistency: %s, required replica: %d, alive "
             "replica: %d, retries: %d)",
             cass_consistency_string(consistency), required, alive, num_retries);
    break;
  case RetryDecision::RETURN_ERROR: break;
  }
  return decision;
}

RetryDecision LoggingRetryPolicy::on_request_error(const Request* request,
                                                   CassConsistency consistency,
                                                   const ErrorResponse* error,
                                                   int num_retries) const {
  RetryDecision decision = child_->on_request_error(request, consistency, error, num_retries);
  switch (decision.type()) {
  case RetryDecision::RETRY:
    // %.*s consumes two arguments, the int length and then the pointer, so error_text_length must
    // stay directly before error_text.
    LOG_INFO("Retrying on request error at consistency %s (initial consistency: %s, error: "
             "%.*s, retries: %d)",
             cass_consistency_string(decision.retry_consistency()),
             cass_consistency_string(consistency), error_text_length(error), error_text(error),
             num_retries);
    break;
  case RetryDecision::IGNORE:
    LOG_INFO("Ignoring request error (initial consistency: %s, error: %.*s, retries: %d)",
             cass_consistency_string(consistency), error_text_length(error), error_text(error),
             num_retries);
    break;
  case RetryDecision::RETURN_ERROR: break;
  }
  return decision;
}

} // namespace cass

using namespace cass;

extern "C" {

CASS_EXPORT CassRetryPolicy* cass_retry_policy_default_new(void) {
  QOR_C_BEGIN
  RetryPolicy* policy = new DefaultRetryPolicy();
  // This reference belongs to the application's handle and lasts until cass_retry_policy_free
  // gives it back.
  policy->inc_ref();
  return to_cass_retry_policy(policy);
  QOR_C_END(nullptr)
}

// This policy trades consistency for availability: a read sent at QUORUM may be answered at ONE
// without the application getting an error.
CASS_EXPORT CassRetryPolicy* cass_retry_policy_downgrading_consistency_new(void) {
  QOR_C_BEGIN
  RetryPolicy* policy = new DowngradingConsistencyRetryPolicy();
  policy->inc_ref();
  return to_cass_retry_policy(policy);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassRetryPolicy* cass_retry_policy_fallthrough_new(void) {
  QOR_C_BEGIN
  RetryPolicy* policy = new FallthroughRetryPolicy();
  policy->inc_ref();
  return to_cass_retry_policy(policy);
  QOR_C_END(nullptr)
}

// Callers must be ready for a null result, which is what a null child or a logging child gives.
CASS_EXPORT CassRetryPolicy* cass_retry_policy_logging_new(CassRetryPolicy* child_retry_policy) {
  QOR_C_BEGIN
  RetryPolicy* child = to_retry_policy(child_retry_policy);
  // A logging policy around a logging policy would log every decision twice.
  if (child == nullptr || child->type() == RetryPolicy::LOGGING) return nullptr;
  // The new policy holds its child through a reference-counted pointer, so the application may
  // free its own child handle afterwards.
  RetryPolicy* policy = new LoggingRetryPolicy(child);
  policy->inc_ref();
  return to_cass_retry_policy(policy);
  QOR_C_END(nullptr)
}

// Drops only the application's reference; a policy that still has another holder, such as a
// logging parent, lives on.
CASS_EXPORT void cass_retry_policy_free(CassRetryPolicy* policy) {
  QOR_C_BEGIN
  if (policy != nullptr) to_retry_policy(policy)->dec_ref();
  QOR_C_END()
}

// A statement or batch keeps its own policy only as a RequestRetryPolicy; the handle is turned
// into one here, where the policy's type is known.
CassError cass_statement_set_retry_policy(CassStatement* statement, CassRetryPolicy* retry_policy) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // A null retry_policy is not refused as a bad parameter; it passes through the cast and reaches
  // the statement as null.
  to_statement(statement)->set_retry_policy(to_retry_policy(retry_policy));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// As with a statement, only a null batch is a bad parameter. The call does not use up the
// application's reference, so the handle must still be freed.
CassError cass_batch_set_retry_policy(CassBatch* batch, CassRetryPolicy* retry_policy) {
  QOR_C_BEGIN
  if (batch == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_batch(batch)->set_retry_policy(to_retry_policy(retry_policy));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
