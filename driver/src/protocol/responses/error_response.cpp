/*
 * Turns the body of an ERROR message into fields and serves them to C callers. The decoder reads
 * the code and message that each error carries, then the extra fields that the code calls for. The
 * C accessors reinterpret the opaque CassErrorResult as that same object, so they read the decoded
 * fields directly. Strings stay views into the response's body from decoding to the accessors'
 * output pointers, so a caller must hold its reference while using them.
 */
#include "protocol/responses/error_response.hpp"

#include "core/c_boundary.hpp"
#include "core/logger.hpp"

#include <cstdio>

namespace cass {

namespace {

// Compares the text with each table name in turn. A name that is not listed gives
// CASS_WRITE_TYPE_UNKNOWN rather than a failure, so a write type added by a server does not make
// the whole error undecodable.
CassWriteType write_type_from_string(StringRef text) {
  static const struct {
    const char* name;
    CassWriteType type;
  } kWriteTypes[] = {
      {"SIMPLE", CASS_WRITE_TYPE_SIMPLE},
      {"BATCH", CASS_WRITE_TYPE_BATCH},
      {"UNLOGGED_BATCH", CASS_WRITE_TYPE_UNLOGGED_BATCH},
      {"COUNTER", CASS_WRITE_TYPE_COUNTER},
      {"BATCH_LOG", CASS_WRITE_TYPE_BATCH_LOG},
      {"CAS", CASS_WRITE_TYPE_CAS},
  };
  for (const auto& entry : kWriteTypes) {
    if (text.equals(StringRef(entry.name))) return entry.type;
  }
  return CASS_WRITE_TYPE_UNKNOWN;
}

// The protocol codes that carry fields after the message.
enum {
  // These are raw wire values, as code() returns them. The public CassError also has the server
  // source in its top byte, so 0x2400 here is 0x02002400 to a C caller; the two forms must not be
  // compared.
  UNAVAILABLE = 0x1000,
  WRITE_TIMEOUT = 0x1100,
  READ_TIMEOUT = 0x1200,
  READ_FAILURE = 0x1300,
  FUNCTION_FAILURE = 0x1400,
  WRITE_FAILURE = 0x1500,
  ALREADY_EXISTS = 0x2400,
  UNPREPARED = 0x2500
};

} // namespace

bool ErrorResponse::decode(int /*protocol_version*/, const char* data, size_t size) {
  BodyReader reader(data, size);
  // Every error starts with these two fields. Returning false here or below makes ResponseMessage
  // refuse the frame, so a truncated error fails the connection instead of reaching the request as
  // an error.
  if (!reader.read_int32(&code_) || !reader.read_string(&message_)) return false;

  uint8_t data_present = 0;
  StringRef write_type;
  // Each case must read its fields in wire order, since the reader only moves forward. Fields that
  // a code does not carry are left untouched.
  switch (code_) {
  case UNAVAILABLE:
    // The required count comes before the alive count here, unlike the timeouts.
    if (!reader.read_uint16(&consistency_) || !reader.read_int32(&required_) ||
        !reader.read_int32(&received_)) {
      return false;
    }
    break;
  // The write type comes last. With consistency QUORUM, one acknowledgement and two needed, the
  // body continues with the consistency, 1, 2 and then a string such as "SIMPLE".
  case WRITE_TIMEOUT:
    if (!reader.read_uint16(&consistency_) || !reader.read_int32(&received_) ||
        !reader.read_int32(&required_) || !reader.read_string(&write_type)) {
      return false;
    }
    write_type_ = write_type_from_string(write_type);
    break;
  case READ_TIMEOUT:
    if (!reader.read_uint16(&consistency_) || !reader.read_int32(&received_) ||
        !reader.read_int32(&required_) || !reader.read_byte(&data_present)) {
      return false;
    }
    data_present_ = data_present != 0;
    break;
  // As READ_TIMEOUT, but with the failure count between the required count and the data flag.
  case READ_FAILURE:
    if (!reader.read_uint16(&consistency_) || !reader.read_int32(&received_) ||
        !reader.read_int32(&required_) || !reader.read_int32(&num_failures_) ||
        !reader.read_byte(&data_present)) {
      return false;
    }
    data_present_ = data_present != 0;
    break;
  case FUNCTION_FAILURE:
    if (!reader.read_string(&keyspace_) || !reader.read_string(&function_) ||
        !reader.read_string_list(&arg_types_)) {
      return false;
    }
    break;
  // The failure count sits before the write type, so this case cannot share the WRITE_TIMEOUT
  // reads.
  case WRITE_FAILURE:
    if (!reader.read_uint16(&consistency_) || !reader.read_int32(&received_) ||
        !reader.read_int32(&required_) || !reader.read_int32(&num_failures_) ||
        !reader.read_string(&write_type)) {
      return false;
    }
    write_type_ = write_type_from_string(write_type);
    break;
  case ALREADY_EXISTS:
    if (!reader.read_string(&keyspace_) || !reader.read_string(&table_)) return false;
    break;
  case UNPREPARED:
    if (!reader.read_short_bytes(&prepared_id_)) return false;
    break;
  // An unlisted code is still a valid error: the caller gets its code and message, and any bytes
  // after them are ignored.
  default: break; // the message alone
  }
  return true;
}

// Builds the message in quotes followed by the public code in eight hex digits: code 0x2200 with
// message "bad" gives 'bad' (0x02002200).
std::string ErrorResponse::error_message() const {
  char code[16];
  std::snprintf(code, sizeof(code), "%08X",
                static_cast<unsigned>(CASS_ERROR(CASS_ERROR_SOURCE_SERVER, 0) |
                                      static_cast<uint32_t>(code_)));
  std::string text;
  // The text around the message takes 15 bytes: one quote, five for "' (0x", eight digits and the
  // closing parenthesis. So 16 spares the appends a reallocation.
  text.reserve(message_.size() + 16);
  text.append("'")
      .append(message_.data(), message_.size())
      .append("' (0x")
      .append(code)
      .append(")");
  return text;
}

// True means the response is not the expected one and has been logged, so the caller should stop;
// false means it may cast the response to the expected class.
bool check_error_or_invalid_response(const std::string& prefix, int expected_opcode,
                                     const Response* response) {
  if (response->opcode() == expected_opcode) return false;
  std::string text(prefix);
  // The opcode justifies the cast below: ResponseMessage creates an ErrorResponse for
  // CQL_OPCODE_ERROR.
  if (response->opcode() == CQL_OPCODE_ERROR) {
    text += ": Error response ";
    text += static_cast<const ErrorResponse*>(response)->error_message();
  } else {
    text += ": Unexpected opcode ";
    text += opcode_to_string(response->opcode());
  }
  // The text goes through "%s" because it holds the server's message, where a percent sign would
  // otherwise be read as a format directive.
  LOG_ERROR("%s", text.c_str());
  return true;
}

} // namespace cass

namespace {

inline const cass::ErrorResponse* to_impl(const CassErrorResult* result) {
  return reinterpret_cast<const cass::ErrorResponse*>(result);
}

// Hands out a view without copying. The text is not zero-terminated, so the length is required
// too; if either pointer is null, neither output is written.
inline CassError output_text(cass::StringRef text, const char** output, size_t* output_length) {
  if (output == nullptr || output_length == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  *output = text.data();
  *output_length = text.size();
  return CASS_OK;
}

} // namespace

extern "C" {

// Drops the caller's reference; the response is destroyed only when the last one goes.
void cass_error_result_free(const CassErrorResult* error_result) {
  QOR_C_BEGIN
  if (error_result != nullptr) to_impl(error_result)->dec_ref();
  QOR_C_END()
}

CassError cass_error_result_code(const CassErrorResult* error_result) {
  QOR_C_BEGIN
  if (error_result == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Adds the server source to the wire code, giving the same number that error_message prints.
  return static_cast<CassError>(CASS_ERROR(CASS_ERROR_SOURCE_SERVER, 0) |
                                static_cast<uint32_t>(to_impl(error_result)->code()));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassConsistency cass_error_result_consistency(const CassErrorResult* error_result) {
  QOR_C_BEGIN
  if (error_result == nullptr) return CASS_CONSISTENCY_UNKNOWN;
  return to_impl(error_result)->consistency();
  QOR_C_END(CASS_CONSISTENCY_UNKNOWN)
}

cass_int32_t cass_error_result_num_failures(const CassErrorResult* error_result) {
  QOR_C_BEGIN
  if (error_result == nullptr) return -1;
  return to_impl(error_result)->num_failures();
  QOR_C_END(0)
}

cass_bool_t cass_error_result_data_present(const CassErrorResult* error_result) {
  QOR_C_BEGIN
  if (error_result == nullptr) return cass_false;
  return to_impl(error_result)->data_present() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

CassWriteType cass_error_result_write_type(const CassErrorResult* error_result) {
  QOR_C_BEGIN
  if (error_result == nullptr) return CASS_WRITE_TYPE_UNKNOWN;
  return to_impl(error_result)->write_type();
  QOR_C_END(CASS_WRITE_TYPE_UNKNOWN)
}

CassError cass_error_result_keyspace(const CassErrorResult* error_result, const char** keyspace,
                                     size_t* keyspace_length) {
  QOR_C_BEGIN
  if (error_result == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const cass::ErrorResponse* error = to_impl(error_result);
  // Two layouts carry a keyspace. Other codes get an error rather than an empty string, so a
  // caller can tell an absent field from an empty one.
  if (error->code() != cass::ALREADY_EXISTS && error->code() != cass::FUNCTION_FAILURE) {
    return CASS_ERROR_LIB_INVALID_ERROR_RESULT_TYPE;
  }
  return output_text(error->keyspace(), keyspace, keyspace_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_error_result_table(const CassErrorResult* error_result, const char** table,
                                  size_t* table_length) {
  QOR_C_BEGIN
  if (error_result == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const cass::ErrorResponse* error = to_impl(error_result);
  if (error->code() != cass::ALREADY_EXISTS) return CASS_ERROR_LIB_INVALID_ERROR_RESULT_TYPE;
  return output_text(error->table(), table, table_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_error_result_function(const CassErrorResult* error_result, const char** function,
                                     size_t* function_length) {
  QOR_C_BEGIN
  if (error_result == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const cass::ErrorResponse* error = to_impl(error_result);
  if (error->code() != cass::FUNCTION_FAILURE) return CASS_ERROR_LIB_INVALID_ERROR_RESULT_TYPE;
  return output_text(error->function(), function, function_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

size_t cass_error_num_arg_types(const CassErrorResult* error_result) {
  QOR_C_BEGIN
  if (error_result == nullptr) return 0;
  // No code check is needed, because only a FUNCTION_FAILURE fills the list.
  return to_impl(error_result)->arg_types().size();
  QOR_C_END(0)
}

CassError cass_error_result_arg_type(const CassErrorResult* error_result, size_t index,
                                     const char** arg_type, size_t* arg_type_length) {
  QOR_C_BEGIN
  if (error_result == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const cass::ErrorResponse* error = to_impl(error_result);
  if (error->code() != cass::FUNCTION_FAILURE) return CASS_ERROR_LIB_INVALID_ERROR_RESULT_TYPE;
  // The valid range is 0 up to one less than cass_error_num_arg_types; a function without
  // arguments has no valid index.
  if (index >= error->arg_types().size()) return CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS;
  return output_text(error->arg_types()[index], arg_type, arg_type_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
