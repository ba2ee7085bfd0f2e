// Speculative execution: whether, and how long after an attempt started, an idempotent request
// that has not answered yet is also sent to the next host of its query plan. The configuration
// holds one policy; each session takes its instance at connect and asks it for one plan per
// request (session loop thread); the request handler asks the plan for the delay of each further
// attempt (IO worker thread).
#ifndef QOR_SPECULATIVE_EXECUTION_HPP
#define QOR_SPECULATIVE_EXECUTION_HPP

#include "core/ref_counted.hpp"
#include "transport/host.hpp"

#include <cstdint>
#include <string>

namespace cass {

class Request;

// Owned and deleted by one request handler; used by one thread at a time.
class SpeculativeExecutionPlan {
public:
  virtual ~SpeculativeExecutionPlan() {}
  // Milliseconds to wait before the next attempt (0: at once), or -1 for no further attempt.
  virtual int64_t next_execution(const SharedRefPtr<Host>& current_host) = 0;
};

class SpeculativeExecutionPolicy : public RefCounted<SpeculativeExecutionPolicy> {
public:
  using Ptr = SharedRefPtr<SpeculativeExecutionPolicy>;

  virtual ~SpeculativeExecutionPolicy() {}

  // A new plan owned by the caller; null when the request gets no further attempts at all.
  virtual SpeculativeExecutionPlan* new_plan(const std::string& keyspace,
                                             const Request* request) = 0;
  // The policy a session uses.
  virtual Ptr new_instance() = 0;
};

// No request gets a further attempt, so no request needs a plan (nothing to allocate per
// request).
class NoSpeculativeExecutionPolicy : public SpeculativeExecutionPolicy {
public:
  SpeculativeExecutionPlan* new_plan(const std::string&, const Request*) override {
    return nullptr;
  }
  // Stateless, so every session shares this one.
  Ptr new_instance() override { return Ptr(this); }
};

// Allows max_speculative_executions further attempts, each constant_delay_ms after the previous
// attempt started.
class ConstantSpeculativeExecutionPlan : public SpeculativeExecutionPlan {
public:
  ConstantSpeculativeExecutionPlan(int64_t constant_delay_ms, int max_speculative_executions)
      : constant_delay_ms_(constant_delay_ms), remaining_(max_speculative_executions) {}

  int64_t next_execution(const SharedRefPtr<Host>&) override {
    // The count stops at -1, so however often the plan is asked it never wraps.
    if (remaining_ < 0) return -1;
    return --remaining_ < 0 ? -1 : constant_delay_ms_;
  }

private:
  const int64_t constant_delay_ms_;
  int remaining_;
};

class ConstantSpeculativeExecutionPolicy : public SpeculativeExecutionPolicy {
public:
  // Both values are at least 0 (the C setter refuses negative ones).
  ConstantSpeculativeExecutionPolicy(int64_t constant_delay_ms, int max_speculative_executions)
      : constant_delay_ms_(constant_delay_ms),
        max_speculative_executions_(max_speculative_executions) {}

  int64_t constant_delay_ms() const { return constant_delay_ms_; }
  int max_speculative_executions() const { return max_speculative_executions_; }

  SpeculativeExecutionPlan* new_plan(const std::string&, const Request*) override {
    return new ConstantSpeculativeExecutionPlan(constant_delay_ms_, max_speculative_executions_);
  }
  // Stateless, so every session shares this one.
  Ptr new_instance() override { return Ptr(this); }

private:
  const int64_t constant_delay_ms_;
  const int max_speculative_executions_;
};

} // namespace cass

#endif
