// One request in flight on one connection. A request callback knows the request it sends, holds
// the stream id its connection gave it, carries the consistency a retry decision chose, supplies
// the client timestamp and the per-request cache of encoded collections, and is told what became
// of the request: an answer (on_set), a failure (on_error), a connection that closed under it
// (on_retry) or a cancel that the connection finished (on_cancel).
//
// Its state machine lets a connection cope with answers that arrive before the socket confirms
// the write, with timers that give up on a request that is still being written or read, and with
// connections that close under it: a cancel never takes a callback away from a connection that
// still owns its stream id; the connection finishes the cancel when the write completes or the
// answer arrives.
//
// Threads: a callback is used only on its connection's loop thread; its reference count is
// atomic because request handlers and futures may drop references from other threads.
#ifndef QOR_REQUEST_CALLBACK_HPP
#define QOR_REQUEST_CALLBACK_HPP

#include "cass.h"
#include "core/block_pool.hpp"
#include "core/buffer.hpp"
#include "core/list.hpp"
#include "core/loop/timer.hpp"
#include "core/ref_counted.hpp"
#include "protocol/request.hpp"
#include "protocol/response.hpp"
#include "protocol/response_message.hpp"
#include "values/abstract_data.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace cass {

class ResultMetadata;

class Connection;
class ResultResponse;

class RequestCallback : public RefCounted<RequestCallback>,
                        public List<RequestCallback>::Node,
                        public PooledObject {
public:
  using Ptr = SharedRefPtr<RequestCallback>;

  enum RequestState {
    REQUEST_STATE_NEW = 0,
    REQUEST_STATE_WRITING = 1,
    REQUEST_STATE_READING = 2,
    REQUEST_STATE_READ_BEFORE_WRITE = 3,
    REQUEST_STATE_FINISHED = 4,
    REQUEST_STATE_CANCELLED = 5,
    REQUEST_STATE_CANCELLED_WRITING = 6,
    REQUEST_STATE_CANCELLED_READING = 7,
    REQUEST_STATE_CANCELLED_READ_BEFORE_WRITE = 8
  };

  RequestCallback()
      : connection_(nullptr), stream_(-1), state_(REQUEST_STATE_NEW),
        retry_consistency_(CASS_CONSISTENCY_UNKNOWN) {}
  virtual ~RequestCallback() {}
  RequestCallback(const RequestCallback&) = delete;
  RequestCallback& operator=(const RequestCallback&) = delete;

  // The connection closed while the request was in flight and the request is idempotent: send
  // it again (on the next host when asked).
  virtual void on_retry(bool /*use_next_host*/) {}
  // The answer. The message (and its response) belongs to the connection; keep a reference to
  // the response to use it later.
  virtual void on_set(ResponseMessage* /*response*/) {}
  // The request failed: it cannot be encoded (reported by the connection with the encoder's
  // error), it could not be written, or its connection closed.
  virtual void on_error(CassError code, const std::string& message) = 0;
  // A cancel has been completed by the connection (or the callback left it cancelled).
  virtual void on_cancel() {}
  // The client timestamp the request is sent with (INT64_MIN: none); by default the request's
  // own. A request handler answers the generator's value when the request has none.
  virtual int64_t timestamp() const { return request()->timestamp(); }
  // The request being sent; never null.
  virtual const Request* request() const = 0;
  // Collections already encoded for this request, shared by the routing key and the values
  // list; null when the callback keeps none.
  virtual EncodingCache* encoding_cache() = 0;
  // The connection has given the callback a stream id; called before encoding.
  virtual void on_start() {}
  // The columns of the rows the answer will carry without metadata (an EXECUTE that asked the
  // node to skip them), so that the rows are decoded once, as they arrive; null when unknown.
  virtual const ResultMetadata* expected_result_metadata() const { return nullptr; }

  // Stores the connection and stream, then on_start.
  void notify_write(Connection* connection, int stream) {
    connection_ = connection;
    stream_ = stream;
    on_start();
  }

  // Applies a state change under the transition rules; a change the rules do not list is
  // ignored.
  void set_state(RequestState next);
  RequestState state() const { return state_; }

  Connection* connection() const { return connection_; }

  // Stream id given by the connection before the request is encoded; -1 until then.
  int stream() const { return stream_; }
  void set_stream(int stream) { stream_ = stream; }

  // The consistency a retry decision chose, CASS_CONSISTENCY_UNKNOWN (0xFFFF) for none.
  int32_t retry_consistency() const { return retry_consistency_; }
  void set_retry_consistency(int32_t consistency) { retry_consistency_ = consistency; }
  // What the body encoders send: the retry consistency when there is one, else the request's.
  int32_t consistency() const {
    return retry_consistency_ != CASS_CONSISTENCY_UNKNOWN ? retry_consistency_
                                                          : request()->consistency();
  }

  // A complete answer that came before the write was confirmed; kept until it is delivered.
  ResponseMessage* read_before_write_response() const { return read_before_write_response_.get(); }
  void set_read_before_write_response(ResponseMessage* response) {
    read_before_write_response_.reset(response);
  }
  ResponseMessage* release_read_before_write_response() {
    return read_before_write_response_.release();
  }

  // What the encoders read of this callback: its consistency, the request's serial
  // consistency, its timestamp and its cache.
  EncodeContext encode_context() {
    return EncodeContext(consistency(), request()->serial_consistency(), timestamp(),
                         encoding_cache());
  }

  // The whole frame of the request at the end of bufs (header, the custom payload from protocol
  // 4, the body); the frame's size, or the error after which the caller removes whatever was
  // appended and reports it (the encoders never call on_error themselves).
  EncodeResult encode(int protocol_version, int flags, BufferVec* bufs) {
    return encode_frame(protocol_version, flags, static_cast<int16_t>(stream_), request(),
                        encode_context(), bufs);
  }

  // The state's name, for logs and test messages.
  static const char* state_name(RequestState state);

private:
  Connection* connection_;
  int stream_;
  RequestState state_;
  int32_t retry_consistency_;
  std::unique_ptr<ResponseMessage> read_before_write_response_;
};

// A callback with its own request timer, used for every internal request (start-up messages,
// heartbeats, keyspace switches, prepares, control queries). The timer runs on the connection's
// loop from the moment the callback gets a stream id until it is answered, fails or is
// cancelled; when it expires the callback is cancelled and told on_internal_timeout.
class SimpleRequestCallback : public RequestCallback {
public:
  explicit SimpleRequestCallback(const Request* request) : request_(request) {}
  ~SimpleRequestCallback() override {}

  void on_retry(bool use_next_host) final;
  void on_set(ResponseMessage* response) final;
  void on_error(CassError code, const std::string& message) final;
  void on_cancel() final;
  const Request* request() const final { return request_.get(); }
  EncodingCache* encoding_cache() final { return &encoding_cache_; }
  void on_start() override;

  bool is_timer_running() const { return timer_.is_running(); }

protected:
  virtual void on_internal_set(ResponseMessage* response) = 0;
  virtual void on_internal_error(CassError code, const std::string& message) = 0;
  virtual void on_internal_timeout() = 0;

private:
  static void on_timeout(Timer* timer);

  Timer timer_;
  SharedRefPtr<const Request> request_;
  EncodingCache encoding_cache_;
};

// Several named queries on one connection, answered together: on_set with every response once
// all have answered, or at most one of on_error / on_timeout when any fails; never both, and
// never more than once (a write that fails counts as the failure).
class MultipleRequestCallback : public RefCounted<MultipleRequestCallback> {
public:
  using Ptr = SharedRefPtr<MultipleRequestCallback>;
  using ResponseMap = std::map<std::string, Response::Ptr>;

  explicit MultipleRequestCallback(Connection* connection)
      : connection_(connection), has_errors_or_timeouts_(false), remaining_(0) {}
  virtual ~MultipleRequestCallback() {}
  MultipleRequestCallback(const MultipleRequestCallback&) = delete;
  MultipleRequestCallback& operator=(const MultipleRequestCallback&) = delete;

  virtual void on_set(const ResponseMap& responses) = 0;
  virtual void on_error(CassError code, const std::string& message) = 0;
  virtual void on_timeout() = 0;

  // Sends a QUERY of `query` (no values) on the connection, its answer to be stored under
  // `name`. Nothing once a query has failed.
  void execute_query(const std::string& name, const std::string& query);

  // The RESULT stored under name, or null when the name is absent or its answer was not a
  // RESULT.
  ResultResponse* get_result_response(const std::string& name) const;

  Connection* connection() const { return connection_; }
  bool has_errors_or_timeouts() const { return has_errors_or_timeouts_; }
  int remaining() const { return remaining_; }
  const ResponseMap& responses() const { return responses_; }

  class InternalCallback : public SimpleRequestCallback {
  public:
    InternalCallback(const MultipleRequestCallback::Ptr& parent, const Request* request,
                     const std::string& name)
        : SimpleRequestCallback(request), parent_(parent), name_(name) {}

  protected:
    void on_internal_set(ResponseMessage* response) override;
    void on_internal_error(CassError code, const std::string& message) override;
    void on_internal_timeout() override;

  private:
    MultipleRequestCallback::Ptr parent_;
    std::string name_;
  };

private:
  // The first failure is reported; later ones and any later on_set are not.
  void fail(CassError code, const std::string& message);
  void time_out();

  Connection* connection_;
  bool has_errors_or_timeouts_;
  int remaining_;
  ResponseMap responses_;
};

} // namespace cass

#endif
