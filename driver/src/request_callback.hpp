// One request in flight on one connection, as the request encoders see it. A request callback
// knows the request it sends, holds the stream id its connection gave it, carries the
// consistency a retry decision chose, supplies the client timestamp and the per-request cache
// of encoded collections, and is told when the request cannot be sent (on_error).
//
// This is the seam between the request bodies and the connection layer: it holds what encoding
// a frame needs. The connection's state machine (writing, reading, cancelling), the response
// and retry notifications and the intrusive list link are added with the connection.
//
// Threads: a callback is used only on its connection's loop thread; its reference count is
// atomic because request handlers and futures may drop references from other threads.
#ifndef QOR_REQUEST_CALLBACK_HPP
#define QOR_REQUEST_CALLBACK_HPP

#include "abstract_data.hpp"
#include "buffer.hpp"
#include "cass.h"
#include "ref_counted.hpp"
#include "request.hpp"

#include <cstdint>
#include <string>

namespace cass {

// What an encoder returns after it has failed the request itself through the callback's
// on_error (an unset value gives ENCODE_ERROR_PARAMETER_UNSET instead).
const int32_t ENCODE_ERROR_REPORTED = ENCODE_ERROR_BATCH_WITH_NAMED_VALUES;

class RequestCallback : public RefCounted<RequestCallback> {
public:
  typedef SharedRefPtr<RequestCallback> Ptr;

  RequestCallback() : stream_(-1), retry_consistency_(CASS_CONSISTENCY_UNKNOWN) {}
  virtual ~RequestCallback() {}
  RequestCallback(const RequestCallback&) = delete;
  RequestCallback& operator=(const RequestCallback&) = delete;

  // The request fails before it is sent: an encoder found it cannot be encoded (an unset value
  // below protocol 4, a batch holding named values) and reports why before it returns -2 or -3.
  virtual void on_error(CassError code, const std::string& message) = 0;
  // The client timestamp the request is sent with (INT64_MIN: none); by default the request's
  // own. A request handler answers the generator's value when the request has none.
  virtual int64_t timestamp() const { return request()->timestamp(); }
  // The request being sent; never null.
  virtual const Request* request() const = 0;
  // Collections already encoded for this request, shared by the routing key and the values
  // list; null when the callback keeps none.
  virtual EncodingCache* encoding_cache() = 0;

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

  // The whole frame of the request at the end of bufs (header, the custom payload from protocol
  // 4, the body); the frame's size, or a negative ENCODE_ERROR_* result after which the caller
  // removes whatever was appended.
  int32_t encode(int protocol_version, int flags, BufferVec* bufs) {
    return encode_frame(protocol_version, flags, static_cast<int16_t>(stream_), request(), this,
                        bufs);
  }

private:
  int stream_;
  int32_t retry_consistency_;
};

} // namespace cass

#endif
