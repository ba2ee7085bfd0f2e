// Texts of the error codes and of the consistency, write type and log level enums.
#include "cass.h"

#include "core/c_boundary.hpp"

extern "C" {

// The cases come from CASS_ERROR_MAPPING, a list macro that applies the row macro to every error
// it names, so texts live in one place. A code without a row yields an empty string, never null.
const char* cass_error_desc(CassError error) {
  QOR_C_BEGIN
  switch (error) {
// Only name and desc are used here. Each row turns into a case label, so two rows whose names
// share a value would not compile.
#define CASS_ERROR_DESC_ROW(source, name, code, desc) \
  case name:                                          \
    return desc;
    CASS_ERROR_MAPPING(CASS_ERROR_DESC_ROW)
#undef CASS_ERROR_DESC_ROW
    default:
      return "";
  }
  QOR_C_END("")
}

// CASS_CONSISTENCY_UNKNOWN is a listed value with its own text, while a number outside the list
// gives an empty string.
const char* cass_consistency_string(CassConsistency consistency) {
  QOR_C_BEGIN
  switch (consistency) {
    case CASS_CONSISTENCY_ANY: return "ANY";
    case CASS_CONSISTENCY_ONE: return "ONE";
    case CASS_CONSISTENCY_TWO: return "TWO";
    case CASS_CONSISTENCY_THREE: return "THREE";
    case CASS_CONSISTENCY_QUORUM: return "QUORUM";
    case CASS_CONSISTENCY_ALL: return "ALL";
    case CASS_CONSISTENCY_LOCAL_QUORUM: return "LOCAL_QUORUM";
    case CASS_CONSISTENCY_EACH_QUORUM: return "EACH_QUORUM";
    case CASS_CONSISTENCY_SERIAL: return "SERIAL";
    case CASS_CONSISTENCY_LOCAL_SERIAL: return "LOCAL_SERIAL";
    case CASS_CONSISTENCY_LOCAL_ONE: return "LOCAL_ONE";
    case CASS_CONSISTENCY_UNKNOWN: return "UNKNOWN";
    default: return "";
  }
  QOR_C_END("")
}

// The results are string literals, valid for the whole program, so the caller must not free them.
const char* cass_write_type_string(CassWriteType write_type) {
  QOR_C_BEGIN
  switch (write_type) {
    case CASS_WRITE_TYPE_SIMPLE: return "SIMPLE";
    case CASS_WRITE_TYPE_BATCH: return "BATCH";
    case CASS_WRITE_TYPE_UNLOGGED_BATCH: return "UNLOGGED_BATCH";
    case CASS_WRITE_TYPE_COUNTER: return "COUNTER";
    case CASS_WRITE_TYPE_BATCH_LOG: return "BATCH_LOG";
    case CASS_WRITE_TYPE_CAS: return "CAS";
    default: return "";
  }
  QOR_C_END("")
}

// A level without a case here gives an empty string, so the result can be printed without a null
// check.
const char* cass_log_level_string(CassLogLevel log_level) {
  QOR_C_BEGIN
  switch (log_level) {
    case CASS_LOG_CRITICAL: return "CRITICAL";
    case CASS_LOG_ERROR: return "ERROR";
    case CASS_LOG_WARN: return "WARN";
    case CASS_LOG_INFO: return "INFO";
    case CASS_LOG_DEBUG: return "DEBUG";
    case CASS_LOG_TRACE: return "TRACE";
    default: return "";
  }
  QOR_C_END("")
}

} // extern "C"
