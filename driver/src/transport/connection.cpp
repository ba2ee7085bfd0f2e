/*
 * Runs one socket to a node on a libuv loop, from connect and TLS handshake to close. A request
 * gets a stream number, is encoded into the batch at the back of pending_writes_, moves to
 * pending_reads_ when that batch is written, and is settled when a frame with its stream number
 * has been decoded. The request's state records which of write, answer and cancellation came
 * first. Failures lead to an asynchronous close, and on_close settles what is left, tells the
 * listener and deletes the connection.
 */
#include "transport/connection.hpp"

#include "core/logger.hpp"
#include "core/metrics.hpp"
#include "protocol/requests/options_request.hpp"
#include "protocol/responses/event_response.hpp"
#include "protocol/responses/result_response.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace cass {

namespace {

const size_t READ_BUFFER_SIZE = 65536;
const size_t MAX_REUSED_BUFFERS = 8;

// Each loop thread reads into one buffer shared by all its connections: a read's bytes are
// consumed (copied into the frame being decoded) before the loop asks for the next buffer. A
// connection asking while it is out (it never is with one loop per thread) gets its own.
struct SharedReadBuffer {
  std::unique_ptr<char[]> data;
  bool is_lent = false;
};

thread_local SharedReadBuffer shared_read_buffer;

// Null means the buffer is lent out or could not be allocated; alloc_buffer then falls back to a
// buffer of the connection's own. The memory is allocated when a thread first needs it and kept
// for later reads.
char* borrow_shared_read_buffer() {
  SharedReadBuffer& shared = shared_read_buffer;
  if (shared.is_lent) return nullptr;
  if (!shared.data) shared.data.reset(new (std::nothrow) char[READ_BUFFER_SIZE]);
  if (!shared.data) return nullptr;
  shared.is_lent = true;
  return shared.data.get();
}

// True when base was the shared buffer, which is then free again.
bool return_shared_read_buffer(const char* base) {
  SharedReadBuffer& shared = shared_read_buffer;
  if (!shared.is_lent || base != shared.data.get()) return false;
  shared.is_lent = false;
  return true;
}
const size_t SSL_CHUNK_SIZE = 8192;
const char* const END_OF_STREAM_MESSAGE = "The node closed the connection";
// Requests that timed out while nothing at all arrived on the connection; this many in a row
// declare it defunct.
const unsigned MAX_TIMEOUTS_WITHOUT_ANSWER = 2;

std::string uv_error_text(int status) {
  return uv_strerror(status);
}

} // namespace

// The OPTIONS request a quiet connection sends to show it is alive.
class Connection::HeartbeatCallback : public SimpleRequestCallback {
public:
  HeartbeatCallback() : SimpleRequestCallback(new OptionsRequest()) {}

protected:
  void on_internal_set(ResponseMessage*) override {
    LOG_TRACE("Heartbeat completed on host %s", connection()->host()->address_text().c_str());
    connection()->heartbeat_outstanding_ = false;
  }
  void on_internal_error(CassError, const std::string& message) override {
    LOG_WARN("An error occurred on host %s during a heartbeat request: %s",
             connection()->host()->address_text().c_str(), message.c_str());
    connection()->heartbeat_outstanding_ = false;
  }
  void on_internal_timeout() override {
    LOG_WARN("Heartbeat request timed out on host %s",
             connection()->host()->address_text().c_str());
    connection()->heartbeat_outstanding_ = false;
    // An unanswered heartbeat counts like any request that timed out on the connection.
    connection()->note_request_timeout();
  }
};

// A socket write of TLS output that belongs to no pending write (handshake messages, alerts,
// key updates produced while reading).
struct Connection::SslRawWrite {
  uv_write_t req;
  Connection* connection;
  size_t size;
};

// Settles the requests still in the batch when on_close deletes it. It reads the connection's
// error message, so a batch must be deleted before its connection.
Connection::PendingWriteBase::~PendingWriteBase() {
  drain_callbacks(&callbacks_, connection_->error_message_);
}

void Connection::PendingWriteBase::on_write(uv_write_t* req, int status) {
  PendingWriteBase* pending_write = static_cast<PendingWriteBase*>(req->data);
  pending_write->connection_->on_write(pending_write, status);
}

// Sends the batch in one write. The buffers stay in buffers_ until on_write deletes the batch,
// because libuv may read their bytes after this returns.
void Connection::PendingWrite::flush() {
  if (is_flushed_ || buffers_.empty()) return;
  // uv_write copies the descriptors, so a batch of a few requests describes them on the stack.
  const size_t STACK_BUFS = 16;
  uv_buf_t stack_bufs[STACK_BUFS];
  std::vector<uv_buf_t> heap_bufs;
  uv_buf_t* bufs = stack_bufs;
  if (buffers_.size() > STACK_BUFS) {
    heap_bufs.resize(buffers_.size());
    bufs = heap_bufs.data();
  }
  for (size_t i = 0; i < buffers_.size(); ++i) {
    bufs[i] = uv_buf_init(const_cast<char*>(buffers_[i].data()),
                          static_cast<unsigned>(buffers_[i].size()));
  }
  // Closes the batch to new requests: internal_write starts another once the back one is flushed,
  // so the buffers being sent no longer change.
  is_flushed_ = true;
  int rc = uv_write(&req_, reinterpret_cast<uv_stream_t*>(&connection_->socket_), bufs,
                    static_cast<unsigned>(buffers_.size()), on_write);
  if (rc != 0) {
    // Nothing was queued: the batch stays until the connection closes and settles it.
    connection_->notify_error("Write error '" + uv_error_text(rc) + "'");
  }
}

// Encrypts the batch through a stack chunk that joins small buffers, so the session is offered up
// to 8192 bytes a call. Buffers of 5000 and 6000 bytes fill one chunk with 5000 + 3192; the other
// 2808 are encrypted after the loop. The ciphertext gathers in the session's outgoing buffer and
// is sent from there.
void Connection::PendingWriteSsl::flush() {
  if (is_flushed_ || buffers_.empty()) return;
  SslSession* session = connection_->ssl_session_.get();
  is_flushed_ = true;

  LOG_TRACE("Copying %u bufs", static_cast<unsigned>(buffers_.size()));
  char chunk[SSL_CHUNK_SIZE];
  size_t chunk_size = 0;
  size_t copied = 0;
  bool failed = false;
  // Hands the chunk to the session; false when it refuses.
  auto encrypt_chunk = [&]() {
    size_t done = 0;
    while (done < chunk_size) {
      int rc = session->encrypt(chunk + done, chunk_size - done);
      if (rc <= 0) return false;
      done += static_cast<size_t>(rc);
    }
    copied += done;
    chunk_size = 0;
    return true;
  };
  for (BufferVec::const_iterator it = buffers_.begin(); it != buffers_.end() && !failed; ++it) {
    const char* data = it->data();
    size_t remaining = it->size();
    while (remaining > 0) {
      size_t n = std::min(remaining, SSL_CHUNK_SIZE - chunk_size);
      memcpy(chunk + chunk_size, data, n);
      chunk_size += n;
      data += n;
      remaining -= n;
      if (chunk_size == SSL_CHUNK_SIZE && !encrypt_chunk()) {
        failed = true;
        break;
      }
    }
  }
  if (!failed && chunk_size > 0 && !encrypt_chunk()) failed = true;
  if (failed) {
    connection_->notify_error("Unable to encrypt data: " + session->error_message(),
                              CONNECTION_ERROR_SSL);
    return;
  }
  LOG_TRACE("Copied %u bytes for encryption", static_cast<unsigned>(copied));

  int rc = connection_->send_ssl_outgoing(&req_, &encrypted_size_);
  LOG_TRACE("Sending %u encrypted bytes", static_cast<unsigned>(encrypted_size_));
  if (rc != 0) {
    connection_->notify_error("Write error '" + uv_error_text(rc) + "'");
  }
}

Connection::Connection(uv_loop_t* loop, const ConnectionSettings& settings, Metrics* metrics,
                       const HostPtr& host, const std::string& keyspace, int protocol_version,
                       Listener* listener)
    : state_(CONNECTION_STATE_NEW), error_(CONNECTION_ERROR_NONE), ssl_error_(CASS_OK),
      pending_writes_size_(0), loop_(loop), settings_(settings), metrics_(metrics), host_(host),
      keyspace_(keyspace), protocol_version_(protocol_version), listener_(listener),
      response_(new ResponseMessage()), stream_manager_(protocol_version), ssl_in_flight_(0),
      heartbeat_outstanding_(false), timeouts_without_answer_(0) {
  // Initialising a TCP handle without a socket cannot fail on a valid loop.
  uv_tcp_init(loop_, &socket_);
  socket_.data = this;
  connect_req_.data = this;
  if (uv_tcp_nodelay(&socket_, settings_.tcp_nodelay_enable ? 1 : 0) != 0) {
    LOG_WARN("Unable to set tcp nodelay");
  }
  if (uv_tcp_keepalive(&socket_, settings_.tcp_keepalive_enable ? 1 : 0,
                       settings_.tcp_keepalive_delay_secs) != 0) {
    LOG_WARN("Unable to set tcp keepalive");
  }
  if (settings_.ssl_context) {
    ssl_session_.reset(settings_.ssl_context->create_session(host_));
  }
}

Connection::~Connection() {
  while (!buffer_reuse_list_.empty()) {
    delete[] buffer_reuse_list_.back();
    buffer_reuse_list_.pop_back();
  }
}

// Starts a new connection once; later calls do nothing. The timer is started before the connect
// call because handle_connect ignores a result when the timer is not running, so an immediate
// failure would otherwise be lost.
void Connection::connect() {
  if (state_ != CONNECTION_STATE_NEW) return;
  set_state(CONNECTION_STATE_CONNECTING);
  connect_timer_.start(loop_, settings_.connect_timeout_ms, this, on_connect_timeout);
  int rc = uv_tcp_connect(&connect_req_, &socket_, host_->address().addr(), on_connect);
  if (rc != 0) handle_connect(rc);
}

void Connection::on_connect(uv_connect_t* req, int status) {
  static_cast<Connection*>(req->data)->handle_connect(status);
}

void Connection::handle_connect(int status) {
  // The connect timeout (or a close) has already failed the connection.
  if (!connect_timer_.is_running()) return;
  if (status != 0) {
    notify_error("Connect error '" + uv_error_text(status) + "'");
    return;
  }
  LOG_DEBUG("Connected to host %s on connection(%p)", host_->address_text().c_str(),
            static_cast<void*>(this));
  uv_stream_t* stream = reinterpret_cast<uv_stream_t*>(&socket_);
  int rc = ssl_session_ ? uv_read_start(stream, alloc_buffer_ssl, on_read_ssl)
                        : uv_read_start(stream, alloc_buffer, on_read);
  if (rc != 0) {
    notify_error("Read error '" + uv_error_text(rc) + "'");
    return;
  }
  set_state(CONNECTION_STATE_CONNECTED);
  if (ssl_session_) {
    ssl_handshake();
  } else {
    on_connected();
  }
}

void Connection::on_connect_timeout(Timer* timer) {
  Connection* connection = static_cast<Connection*>(timer->data());
  connection->notify_error("Connection timeout", CONNECTION_ERROR_TIMEOUT);
  // The connection still exists here: notify_error only starts the close, and the delete comes
  // later from on_close.
  if (connection->metrics_ != nullptr) connection->metrics_->connection_timeouts.inc();
}

// False means the connection did not take the request and left its callback untouched. An encoding
// failure gives true, since the callback has already had its error, and so does a request
// cancelled beforehand. A queued request also pushes the next heartbeat back, so a busy connection
// sends none.
bool Connection::write(RequestCallback* callback, bool flush) {
  int32_t result = internal_write(callback, flush);
  if (result > 0) restart_heartbeat_timer();
  return result != -4;
}

// Queues one request and returns 1, or a negative code: -1 when encoding failed and the callback
// was told, -4 when the connection is closing or has no free stream, -5 when the request was
// already cancelled.
int32_t Connection::internal_write(RequestCallback* callback, bool flush) {
  if (callback->state() == RequestCallback::REQUEST_STATE_CANCELLED) return -5;
  // A closing connection takes nothing more: it could never settle it.
  if (is_closing()) return -4;

  int stream = stream_manager_.acquire();
  if (stream < 0) return -4;

  stream_manager_.set_pending(stream, callback);
  // The connection's own reference, dropped where the request is settled or its encoding fails.
  callback->inc_ref();
  callback->notify_write(this, stream);

  // Requests share the back batch until it is flushed, so only the back batch can still be open.
  if (pending_writes_.is_empty() || pending_writes_.back()->is_flushed()) {
    if (ssl_session_) {
      pending_writes_.add_to_back(new PendingWriteSsl(this));
    } else {
      pending_writes_.add_to_back(new PendingWrite(this));
    }
  }
  PendingWriteBase* pending_write = pending_writes_.back();

  // The batch may already hold other requests. If it has 4 buffers and this encoding adds 2 before
  // failing, the resize cuts it back to 4.
  size_t previous_count = pending_write->buffers_.size();
  EncodeResult encoded = callback->encode(protocol_version_, 0, &pending_write->buffers_);
  if (!encoded.ok()) {
    // The stream and the buffers are given back before the callback hears of it, so whatever it
    // writes next starts from a clean pending write.
    pending_write->buffers_.resize(previous_count);
    stream_manager_.release(stream);
    callback->on_error(encoded.code(), encoded.message());
    callback->dec_ref();
    return -1;
  }
  size_t size = static_cast<size_t>(encoded.size());
  pending_write->size_ += size;
  pending_write->callbacks_.add_to_back(callback);

  pending_writes_size_ += size;
  // Two water marks keep the state from flapping: with a high mark of 100 and a low mark of 50,
  // 120 queued bytes make the connection overwhelmed, 60 left keep it so, and 40 left make it
  // ready again in on_write.
  if (pending_writes_size_ > settings_.write_bytes_high_water_mark) {
    LOG_WARN("Exceeded write bytes water mark (current: %u water mark: %u) on connection to host "
             "%s",
             static_cast<unsigned>(pending_writes_size_), settings_.write_bytes_high_water_mark,
             host_->address_text().c_str());
    if (metrics_ != nullptr) metrics_->exceeded_write_bytes_water_mark.inc();
    set_state(CONNECTION_STATE_OVERWHELMED);
  }

  LOG_TRACE("Sending message type %s with stream %d on host %s",
            opcode_to_string(callback->request()->opcode()), stream, host_->address_text().c_str());

  callback->set_state(RequestCallback::REQUEST_STATE_WRITING);
  if (flush) this->flush();
  return 1;
}

void Connection::flush() {
  if (is_closing() || pending_writes_.is_empty()) return;
  pending_writes_.back()->flush();
}

// Completes one batch and moves its requests on according to their state. libuv also reports here,
// with an error status, the writes it cancels when the socket closes, so this can run on a closing
// connection.
void Connection::on_write(PendingWriteBase* pending_write, int status) {
  if (ssl_session_) {
    // Writes complete in the order they were issued, so this batch's ciphertext is at the front.
    PendingWriteSsl* ssl_write = static_cast<PendingWriteSsl*>(pending_write);
    ssl_session_->outgoing().read(nullptr, ssl_write->encrypted_size_);
    ssl_in_flight_ -= ssl_write->encrypted_size_;
  }

  pending_writes_size_ -= pending_write->size_;
  if (pending_writes_size_ < settings_.write_bytes_low_water_mark &&
      state_ == CONNECTION_STATE_OVERWHELMED) {
    set_state(CONNECTION_STATE_READY);
  }

  while (RequestCallback* callback = pending_write->callbacks_.pop_front()) {
    switch (callback->state()) {
    case RequestCallback::REQUEST_STATE_WRITING:
      if (status != 0) {
        if (!is_closing()) notify_error("Write error '" + uv_error_text(status) + "'");
        stream_manager_.release(callback->stream());
        callback->set_state(RequestCallback::REQUEST_STATE_FINISHED);
        callback->on_error(CASS_ERROR_LIB_WRITE_ERROR, "Unable to write to socket");
        callback->dec_ref();
      } else {
        callback->set_state(RequestCallback::REQUEST_STATE_READING);
        pending_reads_.add_to_back(callback);
      }
      break;
    // The node answered before libuv reported the write done. on_message_complete parked the
    // response in the callback and released the stream, so only the delivery remains.
    case RequestCallback::REQUEST_STATE_READ_BEFORE_WRITE: {
      callback->set_state(RequestCallback::REQUEST_STATE_FINISHED);
      std::unique_ptr<ResponseMessage> message(callback->release_read_before_write_response());
      maybe_set_keyspace(message.get());
      callback->on_set(message.get());
      callback->dec_ref();
      break;
    }
    // A cancelled request still waits for its answer: its stream must stay taken, or a late answer
    // could be handed to the next request using that number.
    case RequestCallback::REQUEST_STATE_CANCELLED_WRITING:
      callback->set_state(RequestCallback::REQUEST_STATE_CANCELLED_READING);
      pending_reads_.add_to_back(callback);
      break;
    case RequestCallback::REQUEST_STATE_CANCELLED_READ_BEFORE_WRITE:
      callback->set_state(RequestCallback::REQUEST_STATE_CANCELLED);
      callback->set_read_before_write_response(nullptr);
      callback->on_cancel();
      callback->dec_ref();
      break;
    default: callback->dec_ref(); break;
    }
  }

  pending_writes_.remove(pending_write);
  delete pending_write;
  // Sends a batch that gathered without a flush while this one was being written.
  if (!pending_writes_.is_empty()) flush();
}

// Sends the ciphertext that is not yet with libuv. The outgoing buffer keeps bytes until their
// write completes, and ssl_in_flight_ counts those at its front: with 300 bytes held and 200 in
// flight, this sends the last 100 and raises the count to 300. When the first write ends, its 200
// bytes are dropped from both, leaving 100. On failure the size sent is 0 and the count is
// unchanged.
int Connection::send_ssl_outgoing(uv_write_t* req, size_t* sent) {
  std::vector<uv_buf_t> views;
  size_t size = ssl_session_->outgoing().peek_views(ssl_in_flight_, &views);
  *sent = 0;
  if (size == 0) return 0;
  int rc = uv_write(req, reinterpret_cast<uv_stream_t*>(&socket_), views.data(),
                    static_cast<unsigned>(views.size()), PendingWriteBase::on_write);
  if (rc == 0) {
    ssl_in_flight_ += size;
    *sent = size;
  }
  return rc;
}

// Sends ciphertext that no request waits for, with a write record of its own. Having nothing
// beyond the bytes in flight counts as success; false means libuv refused the write.
bool Connection::send_ssl_pending_output() {
  if (ssl_session_->outgoing().length() <= ssl_in_flight_) return true;
  SslRawWrite* raw = new SslRawWrite;
  raw->connection = this;
  raw->req.data = raw;
  std::vector<uv_buf_t> views;
  raw->size = ssl_session_->outgoing().peek_views(ssl_in_flight_, &views);
  int rc = uv_write(&raw->req, reinterpret_cast<uv_stream_t*>(&socket_), views.data(),
                    static_cast<unsigned>(views.size()), on_ssl_raw_write);
  if (rc != 0) {
    delete raw;
    return false;
  }
  ssl_in_flight_ += raw->size;
  return true;
}

void Connection::on_ssl_raw_write(uv_write_t* req, int status) {
  SslRawWrite* raw = static_cast<SslRawWrite*>(req->data);
  Connection* connection = raw->connection;
  // The written bytes are dropped before the status is looked at, since libuv is done with them
  // either way and the next completion expects its own bytes at the front.
  connection->ssl_session_->outgoing().read(nullptr, raw->size);
  connection->ssl_in_flight_ -= raw->size;
  delete raw;
  if (status != 0 && !connection->is_closing()) {
    connection->notify_error("Write error '" + uv_error_text(status) + "'");
  }
}

// Chooses where the next read lands: in the body of a large message, in the thread's shared
// buffer, in a spare buffer of this connection, or in a new one. on_read undoes the choice, so the
// two must be changed together.
void Connection::alloc_buffer(uv_handle_t* handle, size_t suggested_size, uv_buf_t* buf) {
  Connection* connection = static_cast<Connection*>(handle->data);
  // The rest of a large body is read straight into its buffer: no copy, and as much of it per
  // read as the socket holds. The end of a body (less than a buffer) and small frames still come
  // through the shared buffer, many to a read.
  if (connection->response_->body_remaining() >= READ_BUFFER_SIZE) {
    size_t room = 0;
    char* tail = connection->response_->body_tail(&room);
    if (tail != nullptr) {
      connection->is_reading_into_body_ = true;
      *buf = uv_buf_init(tail, static_cast<unsigned>(std::min<size_t>(room, UINT_MAX)));
      return;
    }
    // Without the memory the message is refused: the next bytes read report it.
  }
  if (suggested_size <= READ_BUFFER_SIZE) {
    char* base = borrow_shared_read_buffer();
    if (base == nullptr && !connection->buffer_reuse_list_.empty()) {
      base = connection->buffer_reuse_list_.back();
      connection->buffer_reuse_list_.pop_back();
    }
    if (base == nullptr) base = new char[READ_BUFFER_SIZE];
    *buf = uv_buf_init(base, READ_BUFFER_SIZE);
  } else {
    *buf = uv_buf_init(new char[suggested_size], static_cast<unsigned>(suggested_size));
  }
}

// A negative nread is an error or the end of the stream, and 0 means there was nothing to read;
// the buffer is given back in those cases too.
void Connection::on_read(uv_stream_t* stream, ssize_t nread, const uv_buf_t* buf) {
  Connection* connection = static_cast<Connection*>(stream->data);
  if (connection->is_reading_into_body_) {
    // buf is the message's own body: nothing to give back.
    connection->is_reading_into_body_ = false;
    if (nread < 0) {
      connection->handle_read_error(nread);
    } else if (nread > 0 && !connection->is_closing()) {
      if (connection->response_->commit_body(static_cast<size_t>(nread)) < 0) {
        connection->notify_error("Error consuming message");
      } else if (connection->response_->is_body_ready()) {
        connection->on_message_complete();
      }
    }
    return;
  }
  if (nread < 0) {
    connection->handle_read_error(nread);
  } else if (nread > 0) {
    connection->consume(buf->base, static_cast<size_t>(nread));
  }
  if (buf->base != nullptr && !return_shared_read_buffer(buf->base)) {
    // The length tells a standard buffer from one allocated for a larger suggested size. Only
    // standard ones are kept, since alloc_buffer hands out spares as 65536 bytes.
    if (buf->len == READ_BUFFER_SIZE &&
        connection->buffer_reuse_list_.size() < MAX_REUSED_BUFFERS) {
      connection->buffer_reuse_list_.push_back(buf->base);
    } else {
      delete[] buf->base;
    }
  }
}

// The read lands in the session's own incoming buffer, so on_read_ssl has nothing to free.
void Connection::alloc_buffer_ssl(uv_handle_t* handle, size_t suggested_size, uv_buf_t* buf) {
  Connection* connection = static_cast<Connection*>(handle->data);
  size_t size = 0;
  char* base = connection->ssl_session_->incoming().reserve(suggested_size, &size);
  *buf = uv_buf_init(base, static_cast<unsigned>(size));
}

void Connection::on_read_ssl(uv_stream_t* stream, ssize_t nread, const uv_buf_t*) {
  Connection* connection = static_cast<Connection*>(stream->data);
  if (nread < 0) {
    connection->handle_read_error(nread);
    return;
  }
  if (nread == 0) return;
  SslSession* session = connection->ssl_session_.get();
  session->incoming().commit(static_cast<size_t>(nread));
  if (!session->is_handshake_done()) {
    connection->ssl_handshake();
    return;
  }
  char block[SSL_CHUNK_SIZE];
  // Runs until the session gives no more plaintext, because bytes already taken from the socket
  // cause no further read event. A message handled on the way can close the connection, which ends
  // the loop.
  while (!connection->is_closing()) {
    int rc = session->decrypt(block, sizeof(block));
    if (rc <= 0) break;
    connection->consume(block, static_cast<size_t>(rc));
  }
  if (connection->is_closing()) return;
  if (session->has_error()) {
    connection->notify_error("Unable to decrypt data: " + session->error_message(),
                             CONNECTION_ERROR_SSL);
    return;
  }
  // Reading can make the library answer (key updates, alerts): send whatever it wrote.
  if (!connection->send_ssl_pending_output()) {
    connection->notify_error("Write error '" + uv_error_text(UV_EIO) + "'");
  }
}

void Connection::handle_read_error(ssize_t nread) {
  if (nread == UV_EOF) {
    // The kind stays as it was; the message says why, for the owner's log and the requests
    // still in flight.
    if (!is_closing()) {
      LOG_DEBUG("Lost connection(%p) to host %s with the following error: %s",
                static_cast<void*>(this), host_->address_text().c_str(), END_OF_STREAM_MESSAGE);
      if (error_message_.empty()) error_message_ = END_OF_STREAM_MESSAGE;
    }
    defunct();
  } else {
    notify_error("Read error '" + uv_error_text(static_cast<int>(nread)) + "'");
  }
}

// Splits the input into frames, which may begin and end anywhere in a read. If 100 bytes arrive
// and the current frame needs 40, decode takes 40, the message is dispatched, and a new
// ResponseMessage gets the other 60. A partial frame stays in response_ until the next read.
void Connection::consume(const char* input, size_t size) {
  const char* pos = input;
  size_t remaining = size;
  while (remaining > 0 && !is_closing()) {
    int64_t consumed = response_->decode(pos, remaining);
    // Zero is refused as well, or the loop would never advance.
    if (consumed <= 0) {
      notify_error("Error consuming message");
      break;
    }
    if (response_->wants_result_metadata_hint()) offer_result_metadata_hint();
    if (response_->is_body_ready()) on_message_complete();
    pos += consumed;
    remaining -= static_cast<size_t>(consumed);
  }
}

void Connection::offer_result_metadata_hint() {
  // A large page is read over several turns: the request it answers may know its columns.
  RequestCallback* callback = stream_manager_.get_pending(response_->stream());
  const ResultMetadata* hint = nullptr;
  // A cancelled or unknown request gives a null hint, which is offered all the same. The lookup
  // leaves the stream taken; on_message_complete releases it.
  if (callback != nullptr && (callback->state() == RequestCallback::REQUEST_STATE_READING ||
                              callback->state() == RequestCallback::REQUEST_STATE_WRITING)) {
    hint = callback->expected_result_metadata();
  }
  response_->offer_result_metadata_hint(hint);
}

void Connection::on_message_complete() {
  // Only a complete frame shows the node is alive: bytes of a frame that never completes (a
  // header announcing a body that does not come) must not hold the idle timer off.
  restart_terminate_timer();
  timeouts_without_answer_ = 0;
  // response_ gets a fresh message before dispatch, so it is ready for the next frame whatever the
  // callbacks do. The old one is freed on return unless its callback takes it over.
  std::unique_ptr<ResponseMessage> message(response_.release());
  response_.reset(new ResponseMessage());
  LOG_TRACE("Consumed message type %s with stream %d, %u bytes on host %s",
            opcode_to_string(message->opcode()), static_cast<int>(message->stream()),
            static_cast<unsigned>(message->received()), host_->address_text().c_str());

  // Negative stream numbers belong to messages the node sends on its own, and only events are
  // accepted there.
  if (message->stream() < 0) {
    if (message->opcode() != CQL_OPCODE_EVENT) {
      notify_error(std::string("Invalid response opcode for event stream: ") +
                   opcode_to_string(message->opcode()));
    } else {
      listener_->on_event(static_cast<EventResponse*>(message->response().get()));
    }
  } else {
    RequestCallback* callback = nullptr;
    // The stream is freed before the callback runs, so a request written from inside on_set can
    // take it. An answer on a stream that no request holds cannot be matched, and the connection
    // is closed.
    if (!stream_manager_.get_pending_and_release(message->stream(), &callback)) {
      notify_error("Invalid stream ID");
    } else {
      switch (callback->state()) {
      // The write has not been reported yet and the callback is still linked in its batch, so the
      // response is kept in the callback until on_write delivers it.
      case RequestCallback::REQUEST_STATE_WRITING:
        callback->set_state(RequestCallback::REQUEST_STATE_READ_BEFORE_WRITE);
        callback->set_read_before_write_response(message.release());
        break;
      case RequestCallback::REQUEST_STATE_READING:
        pending_reads_.remove(callback);
        callback->set_state(RequestCallback::REQUEST_STATE_FINISHED);
        maybe_set_keyspace(message.get());
        callback->on_set(message.get());
        callback->dec_ref();
        break;
      case RequestCallback::REQUEST_STATE_CANCELLED_WRITING:
        callback->set_state(RequestCallback::REQUEST_STATE_CANCELLED_READ_BEFORE_WRITE);
        break;
      case RequestCallback::REQUEST_STATE_CANCELLED_READING:
        pending_reads_.remove(callback);
        callback->set_state(RequestCallback::REQUEST_STATE_CANCELLED);
        callback->on_cancel();
        callback->dec_ref();
        break;
      default: break;
      }
    }
  }
}

// A node answers a USE statement with a set-keyspace result. The name is copied out because the
// message is freed after dispatch.
void Connection::maybe_set_keyspace(ResponseMessage* response) {
  if (response == nullptr || response->opcode() != CQL_OPCODE_RESULT) return;
  ResultResponse* result = static_cast<ResultResponse*>(response->response().get());
  if (result->kind() == CASS_RESULT_KIND_SET_KEYSPACE) {
    keyspace_ = result->keyspace().to_string();
  }
}

// Moves to a new state unless closing has begun, which makes a close state final. The listener
// hears only of steps into or out of ready: connecting to connected is silent, ready to
// overwhelmed is reported. state_ is set first, so the listener finds the new value.
void Connection::set_state(ConnectionState next) {
  if (next == state_ || is_closing()) return;
  ConnectionState previous = state_;
  state_ = next;
  if (previous == CONNECTION_STATE_READY || next == CONNECTION_STATE_READY) {
    listener_->on_availability_change(this);
  }
}

void Connection::close() {
  internal_close(CONNECTION_STATE_CLOSE);
}

void Connection::close(const std::string& reason) {
  if (!is_closing() && error_message_.empty()) error_message_ = reason;
  internal_close(CONNECTION_STATE_CLOSE);
}

void Connection::defunct() {
  internal_close(CONNECTION_STATE_CLOSE_DEFUNCT);
}

// Begins the close once; repeated calls return early. Stopping connect_timer_ also makes a connect
// result that arrives later return at once from handle_connect. The object lives on until libuv
// calls on_close.
void Connection::internal_close(ConnectionState close_state) {
  if (is_closing()) return;
  uv_handle_t* handle = reinterpret_cast<uv_handle_t*>(&socket_);
  if (uv_is_closing(handle)) return;
  heartbeat_timer_.stop();
  terminate_timer_.stop();
  connect_timer_.stop();
  set_state(close_state);
  uv_close(handle, on_close);
}

// Called by libuv once the socket is closed. Requests waiting for an answer are settled first,
// then those in unfinished batches through the batch destructors, then the schema agreement
// records. The listener is told while the connection still exists, and the delete comes last
// because the socket handle is part of the object.
void Connection::on_close(uv_handle_t* handle) {
  Connection* connection = static_cast<Connection*>(handle->data);
  LOG_DEBUG("Connection(%p) to host %s closed", static_cast<void*>(connection),
            connection->host_->address_text().c_str());

  drain_callbacks(&connection->pending_reads_, connection->error_message_);
  while (PendingWriteBase* pending_write = connection->pending_writes_.pop_front()) {
    delete pending_write;
  }
  while (PendingSchemaAgreementBase* record = connection->pending_schema_agreements_.pop_front()) {
    record->timer.stop();
    record->on_closing();
    delete record;
  }
  connection->listener_->on_close(connection);
  delete connection;
}

void Connection::drain_callbacks(List<RequestCallback>* callbacks, const std::string& reason) {
  // Every finished batch of writes comes here: an empty list needs no message.
  if (callbacks->is_empty()) return;
  // The request's error says why its connection went (a frame that could not be read, the node
  // closing it, ...); the code stays the one of a request lost with its connection.
  std::string message = reason.empty()
                            ? std::string("Request timed out")
                            : "Request timed out: the connection closed with the request in "
                              "flight (" +
                                  reason + ")";
  while (RequestCallback* callback = callbacks->pop_front()) {
    switch (callback->state()) {
    case RequestCallback::REQUEST_STATE_WRITING:
    case RequestCallback::REQUEST_STATE_READING:
      callback->set_state(RequestCallback::REQUEST_STATE_FINISHED);
      // An idempotent request can be sent again without changing the outcome. For others the node
      // may have carried out the request before the connection went, so the callback gets an error
      // instead.
      if (callback->request()->is_idempotent()) {
        callback->on_retry(true);
      } else {
        callback->on_error(CASS_ERROR_LIB_REQUEST_TIMED_OUT, message);
      }
      break;
    case RequestCallback::REQUEST_STATE_READ_BEFORE_WRITE: {
      callback->set_state(RequestCallback::REQUEST_STATE_FINISHED);
      std::unique_ptr<ResponseMessage> message(callback->release_read_before_write_response());
      callback->on_set(message.get());
      break;
    }
    case RequestCallback::REQUEST_STATE_CANCELLED_WRITING:
    case RequestCallback::REQUEST_STATE_CANCELLED_READING:
    case RequestCallback::REQUEST_STATE_CANCELLED_READ_BEFORE_WRITE:
      callback->set_state(RequestCallback::REQUEST_STATE_CANCELLED);
      callback->set_read_before_write_response(nullptr);
      callback->on_cancel();
      break;
    default: break;
    }
    callback->dec_ref();
  }
}

void Connection::notify_error(const std::string& message, ConnectionError error) {
  // The first failure is the cause the owner reads; later ones only follow from it.
  if (is_closing()) return;
  LOG_DEBUG("Lost connection(%p) to host %s with the following error: %s", static_cast<void*>(this),
            host_->address_text().c_str(), message.c_str());
  error_message_ = message;
  error_ = error;
  if (error == CONNECTION_ERROR_SSL && ssl_session_) ssl_error_ = ssl_session_->error_code();
  defunct();
}

// Takes ownership of the record, which is deleted after one of two calls: execute when the wait
// ends, or on_closing when the connection closes first.
void Connection::add_pending_schema_agreement(PendingSchemaAgreementBase* record,
                                              uint64_t wait_ms) {
  if (is_closing()) {
    record->on_closing();
    delete record;
    return;
  }
  record->connection = this;
  pending_schema_agreements_.add_to_back(record);
  record->timer.start(loop_, wait_ms, record, on_schema_agreement_timer);
}

void Connection::on_schema_agreement_timer(Timer* timer) {
  PendingSchemaAgreementBase* record = static_cast<PendingSchemaAgreementBase*>(timer->data());
  // Unlinked before execute, so that on_close cannot find a record that is deleted here.
  record->connection->pending_schema_agreements_.remove(record);
  record->execute();
  delete record;
}

void Connection::restart_heartbeat_timer() {
  unsigned interval = settings_.connection_heartbeat_interval_secs;
  if (interval == 0 || is_closing()) return;
  // Widened before multiplying: 5,000,000 seconds make 5,000,000,000 ms, more than 32 bits hold.
  heartbeat_timer_.start(loop_, static_cast<uint64_t>(interval) * 1000, this, on_heartbeat);
}

// Restarted by each complete message. It needs heartbeats, because without them silence from the
// node is normal. With a heartbeat after 30 seconds and an idle limit of 60, a quiet but live node
// answers near second 30 and the 60 seconds begin again; a dead one lets them run out.
void Connection::restart_terminate_timer() {
  unsigned idle = settings_.connection_idle_timeout_secs;
  if (settings_.connection_heartbeat_interval_secs == 0 || idle == 0 || is_closing()) return;
  terminate_timer_.start(loop_, static_cast<uint64_t>(idle) * 1000, this, on_terminate);
}

void Connection::on_heartbeat(Timer* timer) {
  Connection* connection = static_cast<Connection*>(timer->data());
  if (!connection->heartbeat_outstanding_) {
    SharedRefPtr<HeartbeatCallback> callback(new HeartbeatCallback());
    // internal_write takes its own reference, so the local one may end here. While a heartbeat is
    // unanswered no second one is sent; the timer just restarts.
    if (connection->internal_write(callback.get(), true) != 1) {
      connection->notify_error(
          "No streams IDs available for heartbeat request. Terminating connection...",
          CONNECTION_ERROR_TIMEOUT);
      return;
    }
    connection->heartbeat_outstanding_ = true;
  }
  connection->restart_heartbeat_timer();
}

// Counts requests that timed out since the last complete message. The first makes 1, the second
// makes 2 and closes the connection; a message in between sets the count back to 0.
void Connection::note_request_timeout() {
  if (is_closing()) return;
  if (++timeouts_without_answer_ >= MAX_TIMEOUTS_WITHOUT_ANSWER) {
    notify_error("Requests timed out while the node sent no answer. Terminating connection...",
                 CONNECTION_ERROR_TIMEOUT);
  }
}

// Fires when no complete message has restarted the timer within the idle limit.
void Connection::on_terminate(Timer* timer) {
  static_cast<Connection*>(timer->data())
      ->notify_error("Failed to send a heartbeat within connection idle interval. Terminating "
                     "connection...",
                     CONNECTION_ERROR_TIMEOUT);
}

} // namespace cass
