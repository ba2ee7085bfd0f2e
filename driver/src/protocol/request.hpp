// The base of every request message, and the frame writer that puts a native-protocol header in
// front of an encoded request. Requests are built on application threads and encoded on an IO
// worker thread; once queued they are only read.
#ifndef QOR_REQUEST_HPP
#define QOR_REQUEST_HPP

#include "cass.h"
#include "core/buffer.hpp"
#include "core/ref_counted.hpp"
#include "policies/retry_policy.hpp"
#include "protocol/custom_payload.hpp"
#include "protocol/protocol.hpp"

#include <cstdint>

namespace cass {

// Results of Request::encode and encode_frame besides a size. -2 and -3 mean that the encoder has
// already failed the request through its callback (-2 for any such failure, a batch of statements
// with named values among them), so the caller only discards what was appended.
enum {
  ENCODE_ERROR_UNSUPPORTED_PROTOCOL = -1,    // not supported by the protocol version
  ENCODE_ERROR_BATCH_WITH_NAMED_VALUES = -2, // the encoder already failed the request
  ENCODE_ERROR_PARAMETER_UNSET = -3          // an unset value; already failed by the encoder
};

class RequestCallback;

class Request : public RefCounted<Request> {
public:
  typedef SharedRefPtr<const Request> ConstPtr;

  // request_timeout_ms value that defers to the configured request timeout.
  static const uint64_t DEFAULT_REQUEST_TIMEOUT_MS = UINT64_MAX;

  explicit Request(uint8_t opcode)
      : opcode_(opcode), consistency_(CASS_CONSISTENCY_LOCAL_ONE), serial_consistency_(0),
        timestamp_(INT64_MIN), is_idempotent_(false),
        request_timeout_ms_(DEFAULT_REQUEST_TIMEOUT_MS) {}
  virtual ~Request() {}

  // Appends the body to bufs as one or more buffers and returns the number of body bytes
  // appended, or a negative ENCODE_ERROR_* result (nothing the caller may send).
  virtual int32_t encode(int protocol_version, RequestCallback* callback,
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
  const RetryPolicy::Ptr& retry_policy() const { return retry_policy_; }
  void set_retry_policy(RetryPolicy* policy) { retry_policy_.reset(policy); }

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
  RetryPolicy::Ptr retry_policy_;
  CustomPayload::ConstPtr custom_payload_;
};

// Writes one request frame into bufs: a header placeholder, the custom payload (protocol 4 and
// later, flag 0x04), then the body from request->encode; the header is filled in last. Returns
// the frame size (header plus body length), ENCODE_ERROR_UNSUPPORTED_PROTOCOL for a version
// outside 1..4 or a frame too long for its length field, or the negative result of the
// request's encode unchanged. On failure the caller removes whatever was appended.
int32_t encode_frame(int protocol_version, int flags, int16_t stream, const Request* request,
                     RequestCallback* callback, BufferVec* bufs);

} // namespace cass

#endif
