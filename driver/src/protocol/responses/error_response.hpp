// ERROR responses: the server's code, message and the fields that retry policies and the request
// path decide on, the one-line text put into futures and logs, and the error-result C functions.
#ifndef QOR_ERROR_RESPONSE_HPP
#define QOR_ERROR_RESPONSE_HPP

#include "cass.h"
#include "protocol/response.hpp"

#include <string>

namespace cass {

class ErrorResponse : public Response {
public:
  ErrorResponse()
      : Response(CQL_OPCODE_ERROR), code_(-1), consistency_(CASS_CONSISTENCY_UNKNOWN),
        received_(-1), required_(-1), num_failures_(-1), data_present_(false),
        write_type_(CASS_WRITE_TYPE_UNKNOWN) {}

  // False when the body is too short for the fields its code carries.
  bool decode(int protocol_version, const char* data, size_t size) override;

  // The protocol code as received, without the server source bits.
  int32_t code() const { return code_; }
  StringRef message() const { return message_; }
  StringRef prepared_id() const { return prepared_id_; }
  CassConsistency consistency() const { return static_cast<CassConsistency>(consistency_); }
  // Responses received (replicas alive for Unavailable) and required.
  int32_t received() const { return received_; }
  int32_t required() const { return required_; }
  int32_t num_failures() const { return num_failures_; }
  bool data_present() const { return data_present_; }
  CassWriteType write_type() const { return write_type_; }
  StringRef keyspace() const { return keyspace_; }
  StringRef table() const { return table_; }
  StringRef function() const { return function_; }
  const StringRefVec& arg_types() const { return arg_types_; }

  // "'" message "' (0x" code with the server source, 8 upper-case hex digits ")".
  std::string error_message() const;

private:
  int32_t code_;
  StringRef message_;
  StringRef prepared_id_;
  uint16_t consistency_;
  int32_t received_;
  int32_t required_;
  int32_t num_failures_;
  bool data_present_;
  CassWriteType write_type_;
  StringRef keyspace_;
  StringRef table_;
  StringRef function_;
  StringRefVec arg_types_;
};

// False when response has the expected opcode. Otherwise logs at ERROR prefix + ": Error
// response " + the error text for an ERROR, or prefix + ": Unexpected opcode " + the opcode's
// name for any other response, and returns true.
bool check_error_or_invalid_response(const std::string& prefix, int expected_opcode,
                                     const Response* response);

} // namespace cass

#endif
