// Retry policies: what the request path does with a read time-out, a write time-out, an
// unavailable error or another request error from a node. A statement or batch may carry its own
// policy; otherwise the configuration's is used.
//
// Policies hold no mutable state once made, so one policy may be called at the same time from
// every IO worker thread of every session that shares it.
#ifndef QOR_RETRY_POLICY_HPP
#define QOR_RETRY_POLICY_HPP

#include "cass.h"
#include "core/ref_counted.hpp"
#include "protocol/request.hpp"

namespace cass {

class ErrorResponse;

class RetryPolicy : public RequestRetryPolicy {
public:
  using Ptr = SharedRefPtr<RetryPolicy>;

  enum Type { DEFAULT = 0, DOWNGRADING = 1, FALLTHROUGH = 2, LOGGING = 3 };

  class RetryDecision {
  public:
    enum Type { RETURN_ERROR = 0, RETRY = 1, IGNORE = 2 };

    static RetryDecision return_error() {
      return RetryDecision(RETURN_ERROR, CASS_CONSISTENCY_UNKNOWN, false);
    }
    // current_host: retry on the host that answered; false moves to the plan's next host.
    static RetryDecision retry(CassConsistency consistency, bool current_host) {
      return RetryDecision(RETRY, consistency, current_host);
    }
    static RetryDecision ignore() { return RetryDecision(IGNORE, CASS_CONSISTENCY_UNKNOWN, false); }

    Type type() const { return type_; }
    // CASS_CONSISTENCY_UNKNOWN unless the decision is RETRY.
    CassConsistency retry_consistency() const { return retry_consistency_; }
    bool retry_current_host() const { return retry_current_host_; }

  private:
    RetryDecision(Type type, CassConsistency consistency, bool current_host)
        : type_(type), retry_consistency_(consistency), retry_current_host_(current_host) {}

    Type type_;
    CassConsistency retry_consistency_;
    bool retry_current_host_;
  };

  explicit RetryPolicy(Type type) : type_(type) {}
  ~RetryPolicy() override {}

  // The request's own policy; null when it has none.
  static RetryPolicy* of(const Request& request) {
    return static_cast<RetryPolicy*>(request.retry_policy().get());
  }

  RetryPolicy(const RetryPolicy&) = delete;
  RetryPolicy& operator=(const RetryPolicy&) = delete;

  Type type() const { return type_; }

  // The consistency is the one the request was sent with; the counts are the ERROR response's
  // and num_retries is how often the request path has retried this request so far.
  virtual RetryDecision on_read_timeout(const Request* request, CassConsistency consistency,
                                        int received, int required, bool data_received,
                                        int num_retries) const = 0;
  virtual RetryDecision on_write_timeout(const Request* request, CassConsistency consistency,
                                         int received, int required, CassWriteType write_type,
                                         int num_retries) const = 0;
  virtual RetryDecision on_unavailable(const Request* request, CassConsistency consistency,
                                       int required, int alive, int num_retries) const = 0;
  // Other request errors (server errors, overloaded nodes and the like).
  virtual RetryDecision on_request_error(const Request* request, CassConsistency consistency,
                                         const ErrorResponse* error, int num_retries) const = 0;

private:
  const Type type_;
};

// Retries once at the same consistency where a retry is likely to succeed: a read whose replicas
// answered without the data (same host), a batch-log write (same host), an unavailable error
// (next host). Request errors move to the next host every time.
class DefaultRetryPolicy : public RetryPolicy {
public:
  DefaultRetryPolicy() : RetryPolicy(DEFAULT) {}

  RetryDecision on_read_timeout(const Request* request, CassConsistency consistency, int received,
                                int required, bool data_received, int num_retries) const override;
  RetryDecision on_write_timeout(const Request* request, CassConsistency consistency, int received,
                                 int required, CassWriteType write_type,
                                 int num_retries) const override;
  RetryDecision on_unavailable(const Request* request, CassConsistency consistency, int required,
                               int alive, int num_retries) const override;
  RetryDecision on_request_error(const Request* request, CassConsistency consistency,
                                 const ErrorResponse* error, int num_retries) const override;

protected:
  explicit DefaultRetryPolicy(Type type) : RetryPolicy(type) {}
};

// Like the default policy, but retries once at a lower consistency (THREE, TWO or ONE) that the
// replicas that answered or are alive can still satisfy, and ignores write time-outs of simple
// and logged batch writes that reached at least one replica.
class DowngradingConsistencyRetryPolicy : public DefaultRetryPolicy {
public:
  DowngradingConsistencyRetryPolicy() : DefaultRetryPolicy(DOWNGRADING) {}

  RetryDecision on_read_timeout(const Request* request, CassConsistency consistency, int received,
                                int required, bool data_received, int num_retries) const override;
  RetryDecision on_write_timeout(const Request* request, CassConsistency consistency, int received,
                                 int required, CassWriteType write_type,
                                 int num_retries) const override;
  RetryDecision on_unavailable(const Request* request, CassConsistency consistency, int required,
                               int alive, int num_retries) const override;
  // on_request_error is the default policy's.

  // RETRY on the current host at THREE, TWO or ONE for n >= 3, 2, 1; RETURN_ERROR for n <= 0.
  static RetryDecision max_likely_to_work(int n);
};

// Never retries: every error goes to the application.
class FallthroughRetryPolicy : public RetryPolicy {
public:
  FallthroughRetryPolicy() : RetryPolicy(FALLTHROUGH) {}

  RetryDecision on_read_timeout(const Request* request, CassConsistency consistency, int received,
                                int required, bool data_received, int num_retries) const override;
  RetryDecision on_write_timeout(const Request* request, CassConsistency consistency, int received,
                                 int required, CassWriteType write_type,
                                 int num_retries) const override;
  RetryDecision on_unavailable(const Request* request, CassConsistency consistency, int required,
                               int alive, int num_retries) const override;
  RetryDecision on_request_error(const Request* request, CassConsistency consistency,
                                 const ErrorResponse* error, int num_retries) const override;
};

// Returns its child's decisions unchanged and logs every RETRY and IGNORE decision at INFO. The
// child is never itself a logging policy.
class LoggingRetryPolicy : public RetryPolicy {
public:
  explicit LoggingRetryPolicy(RetryPolicy* child) : RetryPolicy(LOGGING), child_(child) {}

  const RetryPolicy::Ptr& child() const { return child_; }

  RetryDecision on_read_timeout(const Request* request, CassConsistency consistency, int received,
                                int required, bool data_received, int num_retries) const override;
  RetryDecision on_write_timeout(const Request* request, CassConsistency consistency, int received,
                                 int required, CassWriteType write_type,
                                 int num_retries) const override;
  RetryDecision on_unavailable(const Request* request, CassConsistency consistency, int required,
                               int alive, int num_retries) const override;
  RetryDecision on_request_error(const Request* request, CassConsistency consistency,
                                 const ErrorResponse* error, int num_retries) const override;

private:
  const RetryPolicy::Ptr child_;
};

inline RetryPolicy* to_retry_policy(CassRetryPolicy* policy) {
  return reinterpret_cast<RetryPolicy*>(policy);
}
inline CassRetryPolicy* to_cass_retry_policy(RetryPolicy* policy) {
  return reinterpret_cast<CassRetryPolicy*>(policy);
}

} // namespace cass

#endif
