// The base of every request message, and the frame writer that puts a native-protocol header in
// front of an encoded request. Requests are built on application threads and encoded on an IO
// worker thread; once queued they are only read.
#ifndef QOR_REQUEST_HPP
#define QOR_REQUEST_HPP

#include "cass.h"
#include "core/block_pool.hpp"
#include "core/buffer.hpp"
#include "core/ref_counted.hpp"
#include "protocol/custom_payload.hpp"
#include "protocol/protocol.hpp"
#include "values/abstract_data.hpp"

#include <cstdint>
#include <string>

namespace cass {

class Request;

// What the body encoders read besides the request itself: the consistency to send (a retry may
// have chosen another than the request's), the serial consistency (0 = none), the client
// timestamp (INT64_MIN = none) and the cache of collections already encoded for the request's
// routing key (null: none kept).
struct EncodeContext {
  // The request's own settings, no cache.
  explicit EncodeContext(const Request& request);
  EncodeContext(int32_t consistency, int32_t serial_consistency, int64_t timestamp,
                EncodingCache* encoding_cache)
      : consistency(consistency), serial_consistency(serial_consistency), timestamp(timestamp),
        encoding_cache(encoding_cache) {}

  int32_t consistency;
  int32_t serial_consistency;
  int64_t timestamp;
  EncodingCache* encoding_cache;
};

// What an encoder gives back: the number of bytes it appended, or the error that fails the
// request. On an error nothing appended may be sent; the caller removes it and reports the
// error to whoever waits for the request.
class EncodeResult {
public:
  static EncodeResult of_size(size_t size) {
    return EncodeResult(static_cast<int32_t>(size), CASS_OK, std::string());
  }
  static EncodeResult error(CassError code, const std::string& message) {
    return EncodeResult(-1, code, message);
  }
  // CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE "Operation unsupported by this protocol version".
  static EncodeResult unsupported_protocol();
  // CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE with the message.
  static EncodeResult unable_to_encode(const std::string& message) {
    return error(CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE, message);
  }

  bool ok() const { return code_ == CASS_OK; }
  // The bytes appended; -1 on an error.
  int32_t size() const { return size_; }
  CassError code() const { return code_; }
  const std::string& message() const { return message_; }

private:
  EncodeResult(int32_t size, CassError code, const std::string& message)
      : size_(size), code_(code), message_(message) {}

  int32_t size_;
  CassError code_;
  std::string message_;
};

// A request's own retry policy as the request sees it: something it keeps alive for the request
// path, which knows it as a RetryPolicy (every retry policy is one of these).
class RequestRetryPolicy : public RefCounted<RequestRetryPolicy> {
public:
  using Ptr = SharedRefPtr<RequestRetryPolicy>;

  virtual ~RequestRetryPolicy() {}
};

class Request : public RefCounted<Request>, public PooledObject {
public:
  using ConstPtr = SharedRefPtr<const Request>;

  // request_timeout_ms value that defers to the configured request timeout.
  static const uint64_t DEFAULT_REQUEST_TIMEOUT_MS = UINT64_MAX;

  explicit Request(uint8_t opcode)
      : opcode_(opcode), consistency_(CASS_CONSISTENCY_LOCAL_ONE), serial_consistency_(0),
        timestamp_(INT64_MIN), is_idempotent_(false),
        request_timeout_ms_(DEFAULT_REQUEST_TIMEOUT_MS) {}
  virtual ~Request() {}

  // Appends the body to bufs as one or more buffers and returns the number of body bytes
  // appended, or the error that fails the request (nothing the caller may send).
  virtual EncodeResult encode(int protocol_version, const EncodeContext& context,
                              BufferVec* bufs) const = 0;

  uint8_t opcode() const { return opcode_; }

  int32_t consistency() const { return consistency_; }
  void set_consistency(int32_t consistency) { consistency_ = consistency; }
  // 0 = not set.
  int32_t serial_consistency() const { return serial_consistency_; }
  void set_serial_consistency(int32_t serial_consistency) {
    serial_consistency_ = serial_consistency;
  }
  // Client timestamp in microseconds; INT64_MIN = not set.
  int64_t timestamp() const { return timestamp_; }
  void set_timestamp(int64_t timestamp) { timestamp_ = timestamp; }
  bool is_idempotent() const { return is_idempotent_; }
  void set_is_idempotent(bool is_idempotent) { is_idempotent_ = is_idempotent; }

  // The request's own timeout, or configured_timeout_ms when none was set.
  uint64_t request_timeout_ms(uint64_t configured_timeout_ms) const {
    return request_timeout_ms_ == DEFAULT_REQUEST_TIMEOUT_MS ? configured_timeout_ms
                                                             : request_timeout_ms_;
  }
  void set_request_timeout_ms(uint64_t timeout_ms) { request_timeout_ms_ = timeout_ms; }

  // Shared; null: the configuration's policy applies.
  const RequestRetryPolicy::Ptr& retry_policy() const { return retry_policy_; }
  void set_retry_policy(RequestRetryPolicy* policy) { retry_policy_.reset(policy); }

  // Shared, not copied: changes made through the payload handle reach later encodings.
  const CustomPayload::ConstPtr& custom_payload() const { return custom_payload_; }
  void set_custom_payload(const CustomPayload* payload) { custom_payload_.reset(payload); }

private:
  uint8_t opcode_;
  int32_t consistency_;
  int32_t serial_consistency_;
  int64_t timestamp_;
  bool is_idempotent_;
  uint64_t request_timeout_ms_;
  RequestRetryPolicy::Ptr retry_policy_;
  CustomPayload::ConstPtr custom_payload_;
};

// Writes one request frame into bufs: a header placeholder, the custom payload (protocol 4 and
// later, flag 0x04), then the body from request->encode; the header is filled in last. Returns
// the frame size (header plus body length), EncodeResult::unsupported_protocol() for a version
// outside 1..4 or a frame too long for its length field, or the error of the request's encode
// unchanged. On failure the caller removes whatever was appended.
EncodeResult encode_frame(int protocol_version, int flags, int16_t stream, const Request* request,
                          const EncodeContext& context, BufferVec* bufs);

} // namespace cass

#endif
