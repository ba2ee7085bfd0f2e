// One TCP connection, optionally inside TLS, from the driver to one node, speaking the native
// protocol at one version. It multiplexes requests over the socket by stream id, collects encoded
// frames into pending writes that leave with one socket write per flush, reads into reused 64 KB
// buffers, decodes frames incrementally and hands each response to the request callback that
// owns its stream id. It starts up (TLS handshake, OPTIONS, STARTUP, authentication, REGISTER,
// USE), sends heartbeats when it has been quiet, closes itself when nothing arrives for too long,
// and on closing settles every request still in its hands.
//
// Ownership: the owner (a pool or the control connection) creates the connection and is told
// through its Listener; the connection destroys itself once its socket has closed and the
// owner's on_close has run, so the owner never deletes it. The connection holds one reference on
// each request callback from the moment the callback takes a stream id until it leaves.
//
// Threads: a connection and everything it owns are touched only on its event loop's thread.
//
// The start-up exchange is in connection_startup.cpp; the socket, reads, writes and timers in
// connection.cpp.
#ifndef QOR_CONNECTION_HPP
#define QOR_CONNECTION_HPP

#include "cass.h"
#include "core/block_pool.hpp"
#include "core/buffer.hpp"
#include "core/list.hpp"
#include "core/loop/timer.hpp"
#include "core/ref_counted.hpp"
#include "protocol/response_message.hpp"
#include "transport/host.hpp"
#include "transport/request_callback.hpp"
#include "transport/settings.hpp"
#include "transport/stream_manager.hpp"
#include "transport/tls/ssl.hpp"

#include <uv.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace cass {

class Authenticator;
class EventResponse;
class Metrics;

class Connection {
public:
  enum ConnectionState {
    CONNECTION_STATE_NEW = 0,
    CONNECTION_STATE_CONNECTING = 1,
    CONNECTION_STATE_CONNECTED = 2,
    CONNECTION_STATE_REGISTERING_EVENTS = 3,
    CONNECTION_STATE_READY = 4,
    CONNECTION_STATE_OVERWHELMED = 5,
    CONNECTION_STATE_CLOSE = 6,
    CONNECTION_STATE_CLOSE_DEFUNCT = 7
  };

  enum ConnectionError {
    CONNECTION_ERROR_NONE = 0,
    CONNECTION_ERROR_GENERIC = 1,
    CONNECTION_ERROR_TIMEOUT = 2,
    CONNECTION_ERROR_INVALID_PROTOCOL = 3,
    CONNECTION_ERROR_AUTH = 4,
    CONNECTION_ERROR_SSL = 5,
    CONNECTION_ERROR_KEYSPACE = 6
  };

  // The owner. All notifications run on the connection's loop thread.
  class Listener {
  public:
    // event_types: the REGISTER bits the owner wants (1 topology, 2 status, 4 schema); 0 for none.
    explicit Listener(int event_types = 0) : event_types_(event_types) {}
    virtual ~Listener() {}

    int event_types() const { return event_types_; }

    // The start-up exchange finished: the only success signal.
    virtual void on_ready(Connection* connection) = 0;
    // The socket has closed; error(), error_message() and ssl_error() say why. The connection is
    // destroyed right after this returns.
    virtual void on_close(Connection* connection) = 0;
    // The connection entered or left CONNECTION_STATE_READY.
    virtual void on_availability_change(Connection* connection) = 0;
    // A server event (a frame on a negative stream id).
    virtual void on_event(EventResponse* event) = 0;

  protected:
    int event_types_;
  };

  // A batch of frames sent with one socket write.
  class PendingWriteBase : public List<PendingWriteBase>::Node, public PooledObject {
  public:
    explicit PendingWriteBase(Connection* connection)
        : connection_(connection), is_flushed_(false), size_(0) {
      req_.data = this;
      // One request is a header, a body and often a payload: room for a few without regrowth.
      buffers_.reserve(8);
    }
    // Settles the callbacks still in the batch as a closing connection does.
    virtual ~PendingWriteBase();
    virtual void flush() = 0;

    bool is_flushed() const { return is_flushed_; }
    size_t size() const { return size_; }
    size_t buffer_count() const { return buffers_.size(); }

  protected:
    friend class Connection;
    static void on_write(uv_write_t* req, int status);

    Connection* connection_;
    uv_write_t req_;
    bool is_flushed_;
    size_t size_;
    BufferVec buffers_;
    List<RequestCallback> callbacks_;
  };

  class PendingWrite : public PendingWriteBase {
  public:
    explicit PendingWrite(Connection* connection) : PendingWriteBase(connection) {}
    void flush() override;
  };

  class PendingWriteSsl : public PendingWriteBase {
  public:
    explicit PendingWriteSsl(Connection* connection)
        : PendingWriteBase(connection), encrypted_size_(0) {}
    void flush() override;

  private:
    friend class Connection;
    size_t encrypted_size_;
  };

  // The settings are held by reference: their owner outlives the connection.
  Connection(uv_loop_t* loop, const ConnectionSettings& settings, Metrics* metrics,
             const HostPtr& host, const std::string& keyspace, int protocol_version,
             Listener* listener);

  // Starts the TCP connect and the start-up exchange; only from CONNECTION_STATE_NEW.
  void connect();

  // Writes a request and restarts the heartbeat timer. False only when no stream id was free;
  // every other failure has been reported to the callback (or it was already cancelled).
  bool write(RequestCallback* callback, bool flush = true);
  // Writes without touching the heartbeat timer. 1 written; -1 the request could not be
  // encoded (its callback has been told the encoder's error); -4 no free stream id (or the
  // connection is closing); -5 the callback was already cancelled.
  int32_t internal_write(RequestCallback* callback, bool flush = true);
  // Flushes the last pending write if it has not been flushed.
  void flush();

  void close();
  // Closes without error; requests still in flight fail with the reason in their message.
  void close(const std::string& reason);
  void defunct();
  // A request written on this connection timed out. Timeouts in a row with nothing arriving
  // in between declare the connection defunct (CONNECTION_ERROR_TIMEOUT), so that a node that
  // stopped answering on it does not keep taking requests.
  void note_request_timeout();
  // Records the failure (the first one only) and defuncts.
  void notify_error(const std::string& message, ConnectionError error = CONNECTION_ERROR_GENERIC);

  // Runs callback->execute() after wait_ms unless the connection closes first; then
  // callback->on_closing() runs instead. T is reference counted (the schema-change callback).
  template <class T>
  void schedule_schema_agreement(const SharedRefPtr<T>& callback, uint64_t wait_ms) {
    add_pending_schema_agreement(new PendingSchemaAgreement<T>(callback), wait_ms);
  }

  ConnectionState state() const { return state_; }
  bool is_ready() const { return state_ == CONNECTION_STATE_READY; }
  bool is_closing() const {
    return state_ == CONNECTION_STATE_CLOSE || state_ == CONNECTION_STATE_CLOSE_DEFUNCT;
  }
  bool is_defunct() const { return state_ == CONNECTION_STATE_CLOSE_DEFUNCT; }

  ConnectionError error() const { return error_; }
  const std::string& error_message() const { return error_message_; }
  CassError ssl_error() const { return ssl_error_; }

  const std::string& keyspace() const { return keyspace_; }
  int protocol_version() const { return protocol_version_; }
  const HostPtr& host() const { return host_; }
  uv_loop_t* loop() const { return loop_; }
  const ConnectionSettings& settings() const { return settings_; }
  Metrics* metrics() const { return metrics_; }
  Listener* listener() const { return listener_; }

  size_t in_flight() const { return stream_manager_.in_flight(); }
  size_t available_streams() const { return stream_manager_.available_streams(); }
  uint64_t pending_writes_size() const { return pending_writes_size_; }
  size_t pending_writes_count() const { return pending_writes_.size(); }
  size_t pending_reads_count() const { return pending_reads_.size(); }
  size_t buffer_reuse_count() const { return buffer_reuse_list_.size(); }

  // The keyspace of a USE query as sent: a quoted identifier with every double quote doubled,
  // so no keyspace text can change the statement.
  static std::string use_keyspace_query(const std::string& keyspace);

private:
  class PendingSchemaAgreementBase : public List<PendingSchemaAgreementBase>::Node {
  public:
    virtual ~PendingSchemaAgreementBase() {}
    virtual void execute() = 0;
    virtual void on_closing() = 0;
    Connection* connection;
    Timer timer;
  };

  template <class T> class PendingSchemaAgreement : public PendingSchemaAgreementBase {
  public:
    explicit PendingSchemaAgreement(const SharedRefPtr<T>& callback) : callback_(callback) {}
    void execute() override { callback_->execute(); }
    void on_closing() override { callback_->on_closing(); }

  private:
    SharedRefPtr<T> callback_;
  };

  class StartupCallback;
  class HeartbeatCallback;
  friend class StartupCallback;
  friend class HeartbeatCallback;
  struct SslRawWrite;

  // Destroyed only from the socket's close callback.
  ~Connection();

  void set_state(ConnectionState next);
  void internal_close(ConnectionState close_state);
  void add_pending_schema_agreement(PendingSchemaAgreementBase* record, uint64_t wait_ms);

  // Socket.
  static void on_connect(uv_connect_t* req, int status);
  void handle_connect(int status);
  static void on_connect_timeout(Timer* timer);
  static void on_close(uv_handle_t* handle);
  static void alloc_buffer(uv_handle_t* handle, size_t suggested_size, uv_buf_t* buf);
  static void on_read(uv_stream_t* stream, ssize_t nread, const uv_buf_t* buf);
  static void alloc_buffer_ssl(uv_handle_t* handle, size_t suggested_size, uv_buf_t* buf);
  static void on_read_ssl(uv_stream_t* stream, ssize_t nread, const uv_buf_t* buf);
  void handle_read_error(ssize_t nread);
  void consume(const char* input, size_t size);
  // The frame being read is complete: hands it to its request (or the event listener) and
  // starts the next.
  void on_message_complete();
  // The header of a RESULT is in and its body is still coming: asks the request it answers for
  // the columns of rows sent without metadata.
  void offer_result_metadata_hint();
  void maybe_set_keyspace(ResponseMessage* response);

  // Writes.
  void on_write(PendingWriteBase* pending_write, int status);
  int send_ssl_outgoing(uv_write_t* req, size_t* sent);
  static void on_ssl_raw_write(uv_write_t* req, int status);
  bool send_ssl_pending_output();

  // Settles callbacks when the connection closes or a pending write is destroyed.
  // reason: the connection's error message, given to the requests that fail with it.
  static void drain_callbacks(List<RequestCallback>* callbacks, const std::string& reason);

  // Timers.
  void restart_heartbeat_timer();
  void restart_terminate_timer();
  static void on_heartbeat(Timer* timer);
  static void on_terminate(Timer* timer);
  static void on_schema_agreement_timer(Timer* timer);

  // Start-up.
  void ssl_handshake();
  void on_connected();
  // auth: the authenticator that produced an AUTH_RESPONSE's token (null for the others).
  void write_startup_request(Request* request, Authenticator* auth = nullptr);
  void on_supported();
  void on_startup_ready();
  void send_credentials(const std::string& class_name);
  void on_authenticate(const std::string& class_name);
  // auth is taken by value: it must outlive the callback that hands it over.
  void on_auth_challenge(SharedRefPtr<Authenticator> auth, StringRef token);
  void on_auth_success(SharedRefPtr<Authenticator> auth, StringRef token);
  void on_ready();

  ConnectionState state_;
  ConnectionError error_;
  std::string error_message_;
  CassError ssl_error_;
  uint64_t pending_writes_size_;
  List<PendingWriteBase> pending_writes_;
  List<RequestCallback> pending_reads_;
  List<PendingSchemaAgreementBase> pending_schema_agreements_;
  uv_loop_t* loop_;
  const ConnectionSettings& settings_;
  Metrics* metrics_;
  HostPtr host_;
  std::string keyspace_;
  const int protocol_version_;
  Listener* listener_;
  std::unique_ptr<ResponseMessage> response_;
  // The buffer of the read in progress is response_'s body (set by alloc_buffer, cleared by
  // on_read).
  bool is_reading_into_body_ = false;
  StreamManager<RequestCallback> stream_manager_;
  uv_tcp_t socket_;
  uv_connect_t connect_req_;
  Timer connect_timer_;
  std::unique_ptr<SslSession> ssl_session_;
  // Bytes at the front of the TLS session's outgoing ring handed to socket writes that have not
  // completed; everything after them is still to be sent.
  size_t ssl_in_flight_;
  bool heartbeat_outstanding_;
  // Requests that timed out since the last complete frame arrived.
  unsigned timeouts_without_answer_;
  Timer heartbeat_timer_;
  Timer terminate_timer_;
  std::deque<char*> buffer_reuse_list_;
};

} // namespace cass

#endif
