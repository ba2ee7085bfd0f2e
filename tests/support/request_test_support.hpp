// What the request encoders' tests share: a request callback that records the errors it is
// told, the bytes of an encoded body or frame, hex text for readable expectations, decoded
// RESULT responses built by hand, and a log capture.
#ifndef QOR_TESTS_REQUEST_TEST_SUPPORT_HPP
#define QOR_TESTS_REQUEST_TEST_SUPPORT_HPP

#include "cass.h"
#include "core/buffer.hpp"
#include "core/logger.hpp"
#include "frame_builder.hpp"
#include "protocol/responses/prepared.hpp"
#include "protocol/responses/result_response.hpp"
#include "transport/request_callback.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qor_test {

// The callback a connection would give the request: stream, retry consistency, timestamp and
// cache as set by the test; errors are recorded.
class TestCallback : public cass::RequestCallback {
public:
  explicit TestCallback(const cass::Request* request)
      : request_(request), timestamp_(INT64_MIN), use_request_timestamp_(true) {}

  void on_error(CassError code, const std::string& message) override {
    errors.push_back(std::make_pair(code, message));
  }
  int64_t timestamp() const override {
    return use_request_timestamp_ ? cass::RequestCallback::timestamp() : timestamp_;
  }
  const cass::Request* request() const override { return request_.get(); }
  cass::EncodingCache* encoding_cache() override { return &cache; }

  // The timestamp a request handler would put in place of the request's own.
  void set_timestamp(int64_t timestamp) {
    timestamp_ = timestamp;
    use_request_timestamp_ = false;
  }

  cass::EncodingCache cache;
  std::vector<std::pair<CassError, std::string>> errors;

private:
  cass::SharedRefPtr<const cass::Request> request_;
  int64_t timestamp_;
  bool use_request_timestamp_;
};

inline std::string flatten(const cass::BufferVec& bufs, size_t from = 0) {
  std::string bytes;
  for (size_t i = from; i < bufs.size(); ++i)
    bytes.append(bufs[i].data(), bufs[i].size());
  return bytes;
}

// Upper-case hex, one space between bytes: "04 00 00 00 01".
inline std::string hex(const std::string& bytes) {
  std::string text;
  char digits[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    snprintf(digits, sizeof(digits), "%02X", static_cast<uint8_t>(bytes[i]));
    if (i > 0) text += ' ';
    text += digits;
  }
  return text;
}

// Hex of a text's own bytes, for building expectations: hex_of("SELECT 1").
inline std::string hex_of(const std::string& text) {
  return hex(text);
}

inline std::string bytes_of(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

struct Encoded {
  int32_t result;  // the size, -1 on an error
  CassError error; // CASS_OK, or the error that fails the request
  std::string message;
  std::string bytes; // everything appended
  size_t buffer_count;
};

// Reports a failed encoding to the callback, as the connection does.
inline Encoded encoded(const cass::EncodeResult& result, const cass::BufferVec& bufs,
                       cass::RequestCallback* callback) {
  if (!result.ok() && callback != nullptr) callback->on_error(result.code(), result.message());
  return Encoded{result.size(), result.code(), result.message(), flatten(bufs), bufs.size()};
}

// The body alone, as the request's encoder appends it, read with the callback's context (the
// request's own settings without a callback).
inline Encoded encode_body(const cass::Request* request, int protocol_version,
                           cass::RequestCallback* callback) {
  cass::BufferVec bufs;
  cass::EncodeResult result = request->encode(
      protocol_version,
      callback != nullptr ? callback->encode_context() : cass::EncodeContext(*request), &bufs);
  return encoded(result, bufs, callback);
}

// The whole frame, as the connection writes it.
inline Encoded encode_whole_frame(cass::RequestCallback* callback, int protocol_version) {
  cass::BufferVec bufs;
  return encoded(callback->encode(protocol_version, 0, &bufs), bufs, callback);
}

// What every request fails with where its protocol version cannot carry it.
const char* const UNSUPPORTED_PROTOCOL = "Operation unsupported by this protocol version";

// A parameter or column of a hand-built result: name and plain type id.
struct Column {
  std::string name;
  uint16_t type;
};

// Metadata with a global table spec: flags 0x0001, count, keyspace, table, then per column its
// name and type. With pk_indices (protocol 4 prepared results) the key count and indices follow
// the column count.
inline void add_metadata(BodyBuilder* body, const std::string& keyspace, const std::string& table,
                         const std::vector<Column>& columns, const std::vector<uint16_t>* pk) {
  body->int_(0x0001).int_(static_cast<int32_t>(columns.size()));
  if (pk != nullptr) {
    body->int_(static_cast<int32_t>(pk->size()));
    for (uint16_t index : *pk)
      body->short_(index);
  }
  body->string(keyspace).string(table);
  for (const Column& column : columns)
    body->string(column.name).short_(column.type);
}

// A decoded PREPARED result. pk_indices are sent from protocol 4; row columns from protocol 2
// (none: the no-metadata flag).
inline cass::SharedRefPtr<cass::ResultResponse>
prepared_result(int protocol_version, const std::string& id, const std::string& keyspace,
                const std::string& table, const std::vector<Column>& params,
                const std::vector<uint16_t>& pk_indices, const std::vector<Column>& row_columns) {
  BodyBuilder body;
  body.int_(cass::CASS_RESULT_KIND_PREPARED).short_bytes(id);
  add_metadata(&body, keyspace, table, params, protocol_version >= 4 ? &pk_indices : nullptr);
  if (protocol_version >= 2) {
    if (row_columns.empty()) {
      body.int_(0x0004).int_(0);
    } else {
      add_metadata(&body, keyspace, table, row_columns, nullptr);
    }
  }
  cass::SharedRefPtr<cass::ResultResponse> result(new cass::ResultResponse());
  std::string bytes = bytes_of(body.bytes());
  EXPECT_TRUE(result->decode_body(protocol_version, bytes.data(), bytes.size()));
  return result;
}

// A schema snapshot stand-in: partition-key column names by "keyspace.table".
class FakeSchema : public cass::PreparedSchema {
public:
  explicit FakeSchema(int protocol_version) : protocol_version_(protocol_version) {}

  int protocol_version() const override { return protocol_version_; }
  bool partition_key(const std::string& keyspace, const std::string& table,
                     std::vector<std::string>* column_names) const override {
    auto found = tables.find(keyspace + "." + table);
    if (found == tables.end()) return false;
    *column_names = found->second;
    return true;
  }

  std::map<std::string, std::vector<std::string>> tables;

private:
  int protocol_version_;
};

// Collects the log lines of the scope at or above a level; restores the logger afterwards.
class LogCapture {
public:
  explicit LogCapture(CassLogLevel level = CASS_LOG_WARN)
      : saved_level_(cass::Logger::log_level()) {
    cass::Logger::set_log_level(level);
    cass::Logger::set_callback(&LogCapture::on_log, this);
  }
  ~LogCapture() {
    cass::Logger::set_callback(&cass::Logger::default_callback, nullptr);
    cass::Logger::set_log_level(saved_level_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::pair<CassLogLevel, std::string>> lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  size_t count(CassLogLevel level, const std::string& text) {
    size_t n = 0;
    for (const auto& line : lines())
      n += line.first == level && line.second == text;
    return n;
  }

private:
  static void on_log(const CassLogMessage* message, void* data) {
    LogCapture* self = static_cast<LogCapture*>(data);
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->lines_.push_back(std::make_pair(message->severity, std::string(message->message)));
  }

  CassLogLevel saved_level_;
  std::mutex mutex_;
  std::vector<std::pair<CassLogLevel, std::string>> lines_;
};

} // namespace qor_test

#endif
