/*
 * Builds a fixed list of hand-made response bodies, each stored with the header values for its
 * frame and a check to run on the decoded response. Four groups of add calls append to one vector:
 * errors, handshake and authentication replies, events, and results. golden_responses fills that
 * vector once and then hands out the same list to each caller. The checks receive a plain
 * cass::Response and cast it without testing its type, so the opcode of an entry and the casts in
 * its check must agree. They look at the response through both the C++ accessors and the C
 * interface, so an entry pins down the two views together.
 */
#include "golden_frames.hpp"

#include "protocol/responses/auth_responses.hpp"
#include "cass.h"
#include "protocol/responses/error_response.hpp"
#include "protocol/responses/event_response.hpp"
#include "protocol/responses/result_response.hpp"
#include "protocol/responses/supported_response.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qor_test {

namespace {

// Copies the referenced bytes into an owned string by length, so a zero byte inside a token or id
// takes part in the comparison instead of ending it.
std::string text(cass::StringRef ref) {
  return ref.to_string();
}

// Gives v as four big-endian bytes, for use inside a cell. The shift runs 24, 16, 8, 0, so 7
// becomes 00 00 00 07 and -1 becomes FF FF FF FF, the size that marks a null item. Sizes and
// counts written this way are ordinary content to BodyBuilder: its fields() lists the size of the
// whole cell but not those nested in it.
std::string int_bytes(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (24 - 8 * i));
  return s;
}

std::string value_text(const CassValue* value) {
  const char* data;
  size_t size;
  if (value == nullptr || cass_value_get_string(value, &data, &size) != CASS_OK) return "<none>";
  return std::string(data, size);
}

// Reports a failed read as a test failure but still returns. The start value gives the caller a
// defined result in that case, and one that none of the checks below expects.
cass_int32_t value_int(const CassValue* value) {
  cass_int32_t v = -12345;
  EXPECT_EQ(CASS_OK, cass_value_get_int32(value, &v));
  return v;
}

// An unchecked downcast, valid only for a response decoded from an ERROR frame. The result borrows
// the response and must not outlive it.
const cass::ErrorResponse* as_error(const cass::Response* r) {
  return static_cast<const cass::ErrorResponse*>(r);
}
// The C handle is the same object seen under another type. reinterpret_cast changes no address, so
// this works only while the Response part and the handle begin at the same place; as_cass_result
// depends on the same layout.
const CassErrorResult* as_error_result(const cass::Response* r) {
  return reinterpret_cast<const CassErrorResult*>(r);
}
const cass::EventResponse* as_event(const cass::Response* r) {
  return static_cast<const cass::EventResponse*>(r);
}
const cass::ResultResponse* as_result(const cass::Response* r) {
  return static_cast<const cass::ResultResponse*>(r);
}
const CassResult* as_cass_result(const cass::Response* r) {
  return reinterpret_cast<const CassResult*>(r);
}

std::string column_name(const CassResult* result, size_t index) {
  const char* name;
  size_t length;
  if (cass_result_column_name(result, index, &name, &length) != CASS_OK) return "<none>";
  return std::string(name, length);
}

// Stands for "the whole body" in the needed argument. The largest size_t cannot be mistaken for a
// real length, while 0 could be: the READY bodies below are empty.
const size_t ALL = static_cast<size_t>(-1);

// Stores a copy of the body, so the temporary builder at the call site may die afterwards. When
// needed is left out it becomes body.size(): 4 for the void result, whose body is a single int. An
// explicit value is for entries whose check relies on only the start of the body. The function
// does not test whether label is unique or whether the opcode fits the check.
void add(std::vector<GoldenResponse>* out, const std::string& label, int version, int flags,
         int16_t stream, int opcode, const BodyBuilder& body,
         std::function<void(const cass::Response*)> check, size_t needed = ALL) {
  out->push_back(GoldenResponse{label, version, flags, stream, opcode, body,
                                needed == ALL ? body.size() : needed, std::move(check)});
}

// Covers the error codes. Each body starts with the int code and the message string, and what
// follows depends on the code, so the order of the builder calls after the message is the layout
// under test.
void add_errors(std::vector<GoldenResponse>* out) {
  // Codes that carry only the message, each with the text form it renders to.
  struct MessageOnly {
    // Appended to "error_" to form the label of the entry.
    const char* label;
    // Goes on the wire as it stands; the check then expects it in the low bits of the C error
    // code.
    int32_t code;
  };
  // The last row is a code outside the known set. It must decode like the others, to its message
  // and number, and not be rejected.
  static const MessageOnly kMessageOnly[] = {
      {"server_error", 0x0000}, {"protocol_error", 0x000A},   {"bad_credentials", 0x0100},
      {"overloaded", 0x1001},   {"is_bootstrapping", 0x1002}, {"truncate_error", 0x1003},
      {"syntax_error", 0x2000}, {"unauthorized", 0x2100},     {"invalid_query", 0x2200},
      {"config_error", 0x2300}, {"unknown_code", 0x7777}};
  for (const MessageOnly& m : kMessageOnly) {
    // The lambda captures this copy by value because the check runs after the loop has moved on.
    int32_t code = m.code;
    add(out, std::string("error_") + m.label, 4, 0, 5, cass::CQL_OPCODE_ERROR,
        BodyBuilder().int_(code).string("Keyspace ks does not exist"),
        [code](const cass::Response* r) {
          EXPECT_EQ(code, as_error(r)->code());
          // The C code is the wire code with 2 in its top byte, the mark of an error raised by the
          // server. 0x2200 becomes 0x02002200, and the unknown 0x7777 becomes 0x02007777.
          EXPECT_EQ(static_cast<CassError>(0x02000000 | code),
                    cass_error_result_code(as_error_result(r)));
          // The longest text is 41 characters plus the terminator: 28 for the quoted message, a
          // space, and 12 for the bracketed code. A longer message in the body above needs a
          // larger buffer, since snprintf would cut the expected text short.
          char expected[64];
          std::snprintf(expected, sizeof(expected), "'Keyspace ks does not exist' (0x%08X)",
                        0x02000000u | static_cast<uint32_t>(code));
          EXPECT_EQ(expected, as_error(r)->error_message());
          // The fields these codes do not carry must read as their neutral values: unknown
          // consistency and write type, -1 failures (0 would look like a real count), and no data
          // present.
          EXPECT_EQ(CASS_CONSISTENCY_UNKNOWN, cass_error_result_consistency(as_error_result(r)));
          EXPECT_EQ(-1, cass_error_result_num_failures(as_error_result(r)));
          EXPECT_EQ(CASS_WRITE_TYPE_UNKNOWN, cass_error_result_write_type(as_error_result(r)));
          EXPECT_EQ(cass_false, cass_error_result_data_present(as_error_result(r)));
        });
  }

  add(out, "error_unavailable", 3, 0, 1, cass::CQL_OPCODE_ERROR,
      BodyBuilder().int_(0x1000).string("Cannot achieve consistency").short_(4).int_(3).int_(1),
      [](const cass::Response* r) {
        // Consistency 4 on the wire is QUORUM. The two counts differ, 3 and 1, so that swapping
        // them cannot pass.
        EXPECT_EQ(CASS_CONSISTENCY_QUORUM, cass_error_result_consistency(as_error_result(r)));
        // Required first on the wire, then alive.
        EXPECT_EQ(3, as_error(r)->required());
        EXPECT_EQ(1, as_error(r)->received());
        EXPECT_EQ(CASS_ERROR_SERVER_UNAVAILABLE, cass_error_result_code(as_error_result(r)));
      });
  add(out, "error_write_timeout_cas", 4, 0, 1, cass::CQL_OPCODE_ERROR,
      BodyBuilder().int_(0x1100).string("Timed out").short_(8).int_(0).int_(1).string("CAS"),
      [](const cass::Response* r) {
        EXPECT_EQ(CASS_CONSISTENCY_SERIAL, cass_error_result_consistency(as_error_result(r)));
        // Timeouts put the received count first and the required count second, the reverse of the
        // unavailable error above. The body holds 0 then 1, so a reader that used one order for
        // both would fail here.
        EXPECT_EQ(0, as_error(r)->received());
        EXPECT_EQ(1, as_error(r)->required());
        EXPECT_EQ(CASS_WRITE_TYPE_CAS, cass_error_result_write_type(as_error_result(r)));
      });
  add(out, "error_write_timeout_unknown_type", 2, 0, 1, cass::CQL_OPCODE_ERROR,
      BodyBuilder().int_(0x1100).string("Timed out").short_(1).int_(0).int_(1).string("CASX"),
      [](const cass::Response* r) {
        // "CASX" begins with the valid name "CAS". The write type has to match in full; comparing
        // only the first three characters would wrongly give the CAS type.
        EXPECT_EQ(CASS_WRITE_TYPE_UNKNOWN, cass_error_result_write_type(as_error_result(r)));
      });
  add(out, "error_read_timeout", 3, 0, 1, cass::CQL_OPCODE_ERROR,
      BodyBuilder().int_(0x1200).string("Timed out").short_(6).int_(1).int_(2).byte(1),
      [](const cass::Response* r) {
        EXPECT_EQ(CASS_CONSISTENCY_LOCAL_QUORUM, cass_error_result_consistency(as_error_result(r)));
        EXPECT_EQ(1, as_error(r)->received());
        EXPECT_EQ(2, as_error(r)->required());
        // The single byte after the two counts is the data flag, and 1 reads as true. The read
        // failure entry below covers 0.
        EXPECT_EQ(cass_true, cass_error_result_data_present(as_error_result(r)));
        const char* keyspace;
        size_t length;
        // A timeout names no keyspace or table, so the getters must report the wrong error type
        // and not hand back an empty string. The outputs are never read, which is why one pair of
        // variables serves both calls.
        EXPECT_EQ(CASS_ERROR_LIB_INVALID_ERROR_RESULT_TYPE,
                  cass_error_result_keyspace(as_error_result(r), &keyspace, &length));
        EXPECT_EQ(CASS_ERROR_LIB_INVALID_ERROR_RESULT_TYPE,
                  cass_error_result_table(as_error_result(r), &keyspace, &length));
      });
  add(out, "error_read_failure", 4, 0, 1, cass::CQL_OPCODE_ERROR,
      BodyBuilder().int_(0x1300).string("Failed").short_(1).int_(1).int_(2).int_(1).byte(0),
      [](const cass::Response* r) {
        // A failure error has one more int than a timeout, the number of failures, placed before
        // the data byte. Received is also 1 here, so it is the required count of 2 and the final
        // byte that show the fields were not shifted.
        EXPECT_EQ(1, cass_error_result_num_failures(as_error_result(r)));
        EXPECT_EQ(cass_false, cass_error_result_data_present(as_error_result(r)));
        EXPECT_EQ(2, as_error(r)->required());
      });
  add(out, "error_function_failure", 4, 0, 1, cass::CQL_OPCODE_ERROR,
      BodyBuilder().int_(0x1400).string("Failed").string("ks").string("fn").string_list(
          {"int", "text"}),
      [](const cass::Response* r) {
        const CassErrorResult* e = as_error_result(r);
        const char* s;
        size_t n;
        // ASSERT and not EXPECT, because s and n have no value if the call fails. ASSERT returns
        // from the lambda at once, so the string below is not built from them.
        ASSERT_EQ(CASS_OK, cass_error_result_keyspace(e, &s, &n));
        EXPECT_EQ("ks", std::string(s, n));
        ASSERT_EQ(CASS_OK, cass_error_result_function(e, &s, &n));
        EXPECT_EQ("fn", std::string(s, n));
        // A function failure carries a keyspace but no table, so the two getters must give
        // different answers for the same error.
        EXPECT_EQ(CASS_ERROR_LIB_INVALID_ERROR_RESULT_TYPE, cass_error_result_table(e, &s, &n));
        ASSERT_EQ(2u, cass_error_num_arg_types(e));
        // Argument indexes start at zero: with two types, 1 is the last valid index and 2 is
        // already out of bounds.
        ASSERT_EQ(CASS_OK, cass_error_result_arg_type(e, 1, &s, &n));
        EXPECT_EQ("text", std::string(s, n));
        EXPECT_EQ(CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS, cass_error_result_arg_type(e, 2, &s, &n));
      });
  add(out, "error_write_failure", 4, 0, 1, cass::CQL_OPCODE_ERROR,
      BodyBuilder().int_(0x1500).string("Failed").short_(5).int_(1).int_(2).int_(3).string(
          "BATCH_LOG"),
      [](const cass::Response* r) {
        EXPECT_EQ(CASS_CONSISTENCY_ALL, cass_error_result_consistency(as_error_result(r)));
        // Received, required and failures are 1, 2 and 3, all different, so reading them in any
        // wrong order shows up. The write type string comes after all three.
        EXPECT_EQ(3, cass_error_result_num_failures(as_error_result(r)));
        EXPECT_EQ(CASS_WRITE_TYPE_BATCH_LOG, cass_error_result_write_type(as_error_result(r)));
      });
  add(out, "error_already_exists_keyspace", 3, 0, 1, cass::CQL_OPCODE_ERROR,
      BodyBuilder().int_(0x2400).string("Exists").string("ks").string(""),
      [](const cass::Response* r) {
        const CassErrorResult* e = as_error_result(r);
        const char* s;
        size_t n;
        ASSERT_EQ(CASS_OK, cass_error_result_keyspace(e, &s, &n));
        EXPECT_EQ("ks", std::string(s, n));
        // An existing keyspace is told from an existing table by the empty table name. The table
        // getter still succeeds, with length 0, because the field belongs to this error even when
        // it is empty.
        ASSERT_EQ(CASS_OK, cass_error_result_table(e, &s, &n));
        EXPECT_EQ(0u, n);
        EXPECT_EQ(CASS_ERROR_LIB_INVALID_ERROR_RESULT_TYPE, cass_error_result_function(e, &s, &n));
        EXPECT_EQ(0u, cass_error_num_arg_types(e));
        // Index 0 gives the wrong-type error and not an out-of-bounds one: the kind of error is
        // judged before the index.
        EXPECT_EQ(CASS_ERROR_LIB_INVALID_ERROR_RESULT_TYPE,
                  cass_error_result_arg_type(e, 0, &s, &n));
      });
  add(out, "error_already_exists_table", 4, 0, 1, cass::CQL_OPCODE_ERROR,
      BodyBuilder().int_(0x2400).string("Exists").string("ks").string("tbl"),
      [](const cass::Response* r) {
        const char* s;
        size_t n;
        ASSERT_EQ(CASS_OK, cass_error_result_table(as_error_result(r), &s, &n));
        EXPECT_EQ("tbl", std::string(s, n));
      });
  add(out, "error_unprepared", 2, 0, 1, cass::CQL_OPCODE_ERROR,
      BodyBuilder().int_(0x2500).string("Unknown id").short_bytes("\x01\x02\x03"),
      [](const cass::Response* r) {
        // message() is the bare text from the wire, unlike error_message(), which adds the quotes
        // and the code.
        EXPECT_EQ("\x01\x02\x03", text(as_error(r)->prepared_id()));
        EXPECT_EQ("Unknown id", text(as_error(r)->message()));
      });
}

// Covers replies seen while a connection is set up. READY has no body, so its entries exercise the
// frame header alone: 8 bytes in versions 1 and 2, and 9 from version 3, where the stream id takes
// two bytes.
void add_other_responses(std::vector<GoldenResponse>* out) {
  for (int version = 1; version <= 4; ++version) {
    add(out, "ready_v" + std::to_string(version), version, 0, 0, cass::CQL_OPCODE_READY,
        BodyBuilder(),
        [](const cass::Response* r) { EXPECT_EQ(cass::CQL_OPCODE_READY, r->opcode()); });
  }
  add(out, "authenticate", 2, 0, 0, cass::CQL_OPCODE_AUTHENTICATE,
      BodyBuilder().string("org.apache.cassandra.auth.PasswordAuthenticator"),
      [](const cass::Response* r) {
        EXPECT_EQ("org.apache.cassandra.auth.PasswordAuthenticator",
                  text(static_cast<const cass::AuthenticateResponse*>(r)->class_name()));
      });
  add(out, "supported", 4, 0, 0, cass::CQL_OPCODE_SUPPORTED,
      BodyBuilder()
          .count_short(3)
          .string("PROTOCOL_VERSIONS")
          .string_list({"3/v3", "4/v4"})
          .string("COMPRESSION")
          .string_list({"snappy", "lz4"})
          .string("CQL_VERSION")
          .string_list({"3.4.4"}),
      [](const cass::Response* r) {
        const cass::SupportedResponse* s = static_cast<const cass::SupportedResponse*>(r);
        // PROTOCOL_VERSIONS comes first in the body and is not checked. Its list still has to be
        // stepped over exactly, or the two options after it would be read from the wrong place.
        ASSERT_EQ(2u, s->compression().size());
        EXPECT_EQ("lz4", text(s->compression()[1]));
        ASSERT_EQ(1u, s->cql_versions().size());
        EXPECT_EQ("3.4.4", text(s->cql_versions()[0]));
      });
  add(out, "supported_without_compression", 1, 0, 0, cass::CQL_OPCODE_SUPPORTED,
      BodyBuilder().count_short(1).string("CQL_VERSION").string_list({"3.0.0"}),
      [](const cass::Response* r) {
        const cass::SupportedResponse* s = static_cast<const cass::SupportedResponse*>(r);
        // A missing COMPRESSION option must give an empty list and not an error.
        EXPECT_TRUE(s->compression().empty());
        EXPECT_EQ(1u, s->cql_versions().size());
      });
  add(out, "auth_challenge", 3, 0, 0, cass::CQL_OPCODE_AUTH_CHALLENGE,
      BodyBuilder().bytes(std::string("\x01\x00\x02", 3)), [](const cass::Response* r) {
        // The length is passed on both sides because the token has a zero byte in the middle;
        // built from the plain literal, the string would stop after one byte.
        EXPECT_EQ(std::string("\x01\x00\x02", 3),
                  text(static_cast<const cass::AuthTokenResponse*>(r)->token()));
      });
  add(out, "auth_success_null_token", 4, 0, 0, cass::CQL_OPCODE_AUTH_SUCCESS,
      BodyBuilder().null_bytes(), [](const cass::Response* r) {
        // The size on the wire is -1, a legal null, which reads as an empty token.
        EXPECT_TRUE(static_cast<const cass::AuthTokenResponse*>(r)->token().empty());
      });
}

// Covers events, which arrive unasked and so use stream -1 in place of a request's id: FF in
// versions 1 and 2, FF FF from version 3. The layout of a schema change also depends on the
// version, so the same fields appear below in two forms.
void add_events(std::vector<GoldenResponse>* out) {
  add(out, "event_topology_new_node", 4, 0, -1, cass::CQL_OPCODE_EVENT,
      BodyBuilder().string("TOPOLOGY_CHANGE").string("NEW_NODE").inet({127, 0, 0, 2}, 9042),
      [](const cass::Response* r) {
        EXPECT_EQ(cass::EventResponse::TOPOLOGY_CHANGE, as_event(r)->event_type());
        EXPECT_EQ(cass::EventResponse::NEW_NODE, as_event(r)->topology_change());
        // The node is one address length byte, here 4, then the address bytes and an int port. A
        // length of 16, as in the next entry, gives an IPv6 address, printed in brackets.
        EXPECT_EQ("127.0.0.2:9042", as_event(r)->affected_node().to_string(true));
      });
  add(out, "event_status_down_ipv6", 3, 0, -1, cass::CQL_OPCODE_EVENT,
      BodyBuilder()
          .string("STATUS_CHANGE")
          .string("DOWN")
          .inet({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0x00012352),
      [](const cass::Response* r) {
        EXPECT_EQ(cass::EventResponse::STATUS_CHANGE, as_event(r)->event_type());
        EXPECT_EQ(cass::EventResponse::DOWN, as_event(r)->status_change());
        // The port is the low 16 bits of the [int].
        EXPECT_EQ("[::1]:9042", as_event(r)->affected_node().to_string(true));
      });
  add(out, "event_schema_v2_keyspace", 2, 0, -1, cass::CQL_OPCODE_EVENT,
      BodyBuilder().string("SCHEMA_CHANGE").string("CREATED").string("ks").string(""),
      [](const cass::Response* r) {
        EXPECT_EQ(cass::EventResponse::SCHEMA_CHANGE, as_event(r)->event_type());
        EXPECT_EQ(cass::EventResponse::CREATED, as_event(r)->schema_change());
        // Versions 1 and 2 do not send the kind of target. It is worked out from the last string:
        // empty means the keyspace itself changed, while a name, as in the version 1 entry below,
        // means a table.
        EXPECT_EQ(cass::EventResponse::KEYSPACE, as_event(r)->schema_change_target());
        EXPECT_EQ("ks", text(as_event(r)->keyspace()));
      });
  add(out, "event_schema_v1_table", 1, 0, -1, cass::CQL_OPCODE_EVENT,
      BodyBuilder().string("SCHEMA_CHANGE").string("UPDATED").string("ks").string("t"),
      [](const cass::Response* r) {
        EXPECT_EQ(cass::EventResponse::UPDATED, as_event(r)->schema_change());
        EXPECT_EQ(cass::EventResponse::TABLE, as_event(r)->schema_change_target());
        EXPECT_EQ("t", text(as_event(r)->target()));
      });
  add(out, "event_schema_v3_type", 3, 0, -1, cass::CQL_OPCODE_EVENT,
      BodyBuilder()
          .string("SCHEMA_CHANGE")
          .string("DROPPED")
          .string("TYPE")
          .string("ks")
          .string("addr"),
      [](const cass::Response* r) {
        EXPECT_EQ(cass::EventResponse::DROPPED, as_event(r)->schema_change());
        // From version 3 the kind of target is sent as its own string, before the keyspace.
        // Reading this body with the older layout would take "TYPE" for the keyspace.
        EXPECT_EQ(cass::EventResponse::TYPE, as_event(r)->schema_change_target());
        EXPECT_EQ("addr", text(as_event(r)->target()));
      });
  add(out, "event_schema_v4_keyspace", 4, 0, -1, cass::CQL_OPCODE_EVENT,
      BodyBuilder().string("SCHEMA_CHANGE").string("UPDATED").string("KEYSPACE").string("ks"),
      [](const cass::Response* r) {
        EXPECT_EQ(cass::EventResponse::KEYSPACE, as_event(r)->schema_change_target());
        // A keyspace change ends after the keyspace name, so target stays empty. Trying to read
        // one more string would run past the body.
        EXPECT_TRUE(as_event(r)->target().empty());
      });
  add(out, "event_schema_v4_function", 4, 0, -1, cass::CQL_OPCODE_EVENT,
      BodyBuilder()
          .string("SCHEMA_CHANGE")
          .string("CREATED")
          .string("FUNCTION")
          .string("ks")
          .string("fn")
          .string_list({"int", "frozen<list<text>>"}),
      [](const cass::Response* r) {
        EXPECT_EQ(cass::EventResponse::FUNCTION, as_event(r)->schema_change_target());
        EXPECT_EQ("ks", text(as_event(r)->keyspace()));
        EXPECT_EQ("fn", text(as_event(r)->target()));
        // Functions and aggregates add a list of argument types after the name. The size is
        // asserted before element 1 is used, since indexing a shorter vector is undefined.
        ASSERT_EQ(2u, as_event(r)->arg_types().size());
        EXPECT_EQ("frozen<list<text>>", text(as_event(r)->arg_types()[1]));
      });
  add(out, "event_schema_v4_aggregate", 4, 0, -1, cass::CQL_OPCODE_EVENT,
      BodyBuilder()
          .string("SCHEMA_CHANGE")
          .string("DROPPED")
          .string("AGGREGATE")
          .string("ks")
          .string("agg")
          .string_list({"int"}),
      [](const cass::Response* r) {
        EXPECT_EQ(cass::EventResponse::AGGREGATE, as_event(r)->schema_change_target());
        EXPECT_EQ(1u, as_event(r)->arg_types().size());
      });
}

// Covers results. The leading int picks the layout of the rest: 1 void, 2 rows, 3 set keyspace, 4
// prepared, 5 schema change.
void add_results(std::vector<GoldenResponse>* out) {
  add(out, "result_void", 4, 0, 2, cass::CQL_OPCODE_RESULT, BodyBuilder().int_(1),
      [](const cass::Response* r) {
        EXPECT_EQ(cass::CASS_RESULT_KIND_VOID, as_result(r)->kind());
        // The row and column getters must also answer for a result that has neither: no rows, a
        // null first row, and an index error for column 0.
        EXPECT_EQ(0u, cass_result_row_count(as_cass_result(r)));
        EXPECT_EQ(nullptr, cass_result_first_row(as_cass_result(r)));
        const char* name;
        size_t length;
        EXPECT_EQ(CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS,
                  cass_result_column_name(as_cass_result(r), 0, &name, &length));
      });
  add(out, "result_set_keyspace", 3, 0, 2, cass::CQL_OPCODE_RESULT,
      BodyBuilder().int_(3).string("my_ks"), [](const cass::Response* r) {
        EXPECT_EQ(cass::CASS_RESULT_KIND_SET_KEYSPACE, as_result(r)->kind());
        EXPECT_EQ("my_ks", text(as_result(r)->keyspace()));
      });
  // The final argument, 4, covers just the leading kind int, the only field this check looks at.
  // The strings after it are not compared.
  add(
      out, "result_schema_change", 4, 0, 2, cass::CQL_OPCODE_RESULT,
      BodyBuilder().int_(5).string("CREATED").string("TABLE").string("ks").string("t"),
      [](const cass::Response* r) {
        EXPECT_EQ(cass::CASS_RESULT_KIND_SCHEMA_CHANGE, as_result(r)->kind());
      },
      4);

  // Three rows of (int, varchar, map<int, int>) under a global table spec.
  std::string map_one = int_bytes(1) + int_bytes(4) + int_bytes(7) + int_bytes(4) + int_bytes(8);
  add(out, "result_rows_global_spec", 4, 0, 3, cass::CQL_OPCODE_RESULT,
      BodyBuilder()
          .int_(2)
          .int_(0x0001)
          .count_int(3)
          .string("ks")
          .string("users")
          .string("id")
          .short_(0x0009)
          .string("Name")
          .short_(0x000D)
          .string("scores")
          .short_(0x0021)
          .short_(0x0009)
          .short_(0x0009)
          .count_int(3)
          .bytes(int_bytes(1))
          .bytes("alice")
          .bytes(map_one)
          .bytes(int_bytes(2))
          .null_bytes()
          .null_bytes()
          .bytes(int_bytes(3))
          .bytes("carol")
          .bytes(int_bytes(0)),
      [](const cass::Response* r) {
        // The 0x0001 flag means the keyspace and table are sent once, ahead of the columns. Each
        // column is then a name and a type id, and the map id is followed by its key and value
        // types. The nine cells after the row count fill three rows from left to right.
        const CassResult* result = as_cass_result(r);
        EXPECT_EQ(3u, cass_result_row_count(result));
        EXPECT_EQ(3u, cass_result_column_count(result));
        EXPECT_EQ("Name", column_name(result, 1));
        EXPECT_EQ(CASS_VALUE_TYPE_MAP, cass_result_column_type(result, 2));
        // Three columns make 2 the last valid index. Past it the type is UNKNOWN and the data type
        // null, with no error code to look at.
        EXPECT_EQ(CASS_VALUE_TYPE_UNKNOWN, cass_result_column_type(result, 3));
        EXPECT_EQ(nullptr, cass_result_column_data_type(result, 3));
        const CassDataType* map = cass_result_column_data_type(result, 2);
        // Plain types repeat inside one column type as one object.
        EXPECT_EQ(cass_data_type_sub_data_type(map, 0), cass_data_type_sub_data_type(map, 1));
        EXPECT_EQ("ks", text(as_result(r)->keyspace()));
        EXPECT_EQ("users", text(as_result(r)->table()));
        EXPECT_EQ(cass_false, cass_result_has_more_pages(result));
        const char* paging;
        size_t paging_size;
        EXPECT_EQ(CASS_ERROR_LIB_NO_PAGING_STATE,
                  cass_result_paging_state_token(result, &paging, &paging_size));

        const CassRow* first = cass_result_first_row(result);
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(1, value_int(cass_row_get_column(first, 0)));
        // An unquoted name ignores case, so NAME finds the column Name. Inside double quotes the
        // case has to match, so "Name" is found and "name" is not.
        EXPECT_EQ("alice", value_text(cass_row_get_column_by_name(first, "NAME")));
        EXPECT_EQ("alice", value_text(cass_row_get_column_by_name(first, "\"Name\"")));
        EXPECT_EQ(nullptr, cass_row_get_column_by_name(first, "\"name\""));
        EXPECT_EQ(nullptr, cass_row_get_column(first, 3));
        // The map cell is 20 bytes: a pair count of 1, then size 4 and key 7, then size 4 and
        // value 8. A pair counts as one item, not two.
        EXPECT_EQ(1u, cass_value_item_count(cass_row_get_column(first, 2)));

        CassIterator* rows = cass_iterator_from_result(result);
        std::vector<std::string> names;
        std::vector<int> ids;
        // An iterator starts before the first element, so next must succeed before a get. The row
        // iterator below shows the other side: asking for a column before the first next gives
        // null.
        while (cass_iterator_next(rows)) {
          const CassRow* row = cass_iterator_get_row(rows);
          ids.push_back(value_int(cass_row_get_column(row, 0)));
          const CassValue* name = cass_row_get_column(row, 1);
          names.push_back(cass_value_is_null(name) ? "<null>" : value_text(name));
        }
        cass_iterator_free(rows);
        // The extra parentheses keep the commas of the initializer list from splitting the macro's
        // arguments.
        EXPECT_EQ((std::vector<int>{1, 2, 3}), ids);
        EXPECT_EQ((std::vector<std::string>{"alice", "<null>", "carol"}), names);

        CassIterator* columns = cass_iterator_from_row(first);
        EXPECT_EQ(nullptr, cass_iterator_get_column(columns));
        int count = 0;
        while (cass_iterator_next(columns))
          ++count;
        EXPECT_EQ(3, count);
        // An iterator over columns has no row to give, so asking for one returns null.
        EXPECT_EQ(nullptr, cass_iterator_get_row(columns));
        cass_iterator_free(columns);
      });

  // Per-column table specs, protocol 2 with its 2-byte collection counts and item sizes.
  add(out, "result_rows_column_spec_v2", 2, 0, 3, cass::CQL_OPCODE_RESULT,
      BodyBuilder()
          .int_(2)
          .int_(0)
          .count_int(2)
          .string("ks1")
          .string("t1")
          .string("k")
          .short_(0x0002)
          .string("ks2")
          .string("t2")
          .string("tags")
          .short_(0x0020)
          .short_(0x000D)
          .count_int(2)
          .bytes(std::string(8, '\x01'))
          .bytes(std::string("\x00\x02\x00\x01"
                             "a"
                             "\x00\x02"
                             "bc",
                             9))
          .bytes(std::string(8, '\x02'))
          .bytes(std::string("\x00\x00", 2)),
      [](const cass::Response* r) {
        const cass::ResultMetadata* metadata = as_result(r)->metadata().get();
        ASSERT_NE(nullptr, metadata);
        // With flags 0 each column carries its own keyspace and table. The two columns use
        // different names, so a reader that applied the first pair to both would fail on t2.
        EXPECT_EQ("ks1", text(metadata->get_column_definition(0).keyspace));
        EXPECT_EQ("t2", text(metadata->get_column_definition(1).table));
        // The result as a whole has no single keyspace here, so its own field stays empty.
        EXPECT_TRUE(as_result(r)->keyspace().empty());
        const CassValue* tags = cass_row_get_column(cass_result_first_row(as_cass_result(r)), 1);
        CassIterator* items = cass_iterator_from_collection(tags);
        ASSERT_NE(nullptr, items);
        std::vector<std::string> seen;
        // The cell is a count of 2, then size 1 and "a", then size 2 and "bc", with every count
        // and size two bytes wide. Read with the four-byte sizes of later versions, the first
        // count would be 0x00020001.
        while (cass_iterator_next(items))
          seen.push_back(value_text(cass_iterator_get_value(items)));
        cass_iterator_free(items);
        EXPECT_EQ((std::vector<std::string>{"a", "bc"}), seen);
      });

  // A user type and a tuple with a null item.
  add(out, "result_rows_udt_tuple", 3, 0, 3, cass::CQL_OPCODE_RESULT,
      BodyBuilder()
          .int_(2)
          .int_(0x0001)
          .count_int(2)
          .string("ks")
          .string("t")
          .string("addr")
          .short_(0x0030)
          .string("ks")
          .string("address")
          .count_short(2)
          .string("street")
          .short_(0x000D)
          .string("zip")
          .short_(0x0009)
          .string("pair")
          .short_(0x0031)
          .count_short(2)
          .short_(0x0009)
          .short_(0x000D)
          .count_int(1)
          .bytes(int_bytes(3) + "abc" + int_bytes(4) + int_bytes(5))
          .bytes(int_bytes(4) + int_bytes(9) + int_bytes(-1)),
      [](const cass::Response* r) {
        const CassRow* row = cass_result_first_row(as_cass_result(r));
        ASSERT_NE(nullptr, row);
        EXPECT_EQ(CASS_VALUE_TYPE_UDT, cass_value_type(cass_row_get_column(row, 0)));
        // A tuple cell has no count of its own; the 2 comes from the column type. The cell is size
        // 4 with value 9, then size -1.
        EXPECT_EQ(2u, cass_value_item_count(cass_row_get_column(row, 1)));
        CassIterator* items = cass_iterator_from_tuple(cass_row_get_column(row, 1));
        ASSERT_TRUE(cass_iterator_next(items));
        EXPECT_EQ(9, value_int(cass_iterator_get_value(items)));
        ASSERT_TRUE(cass_iterator_next(items));
        // Size -1 makes the second item null. It still counts as an item, so next must succeed
        // before the null can be seen.
        EXPECT_TRUE(cass_value_is_null(cass_iterator_get_value(items)));
        cass_iterator_free(items);
      });

  // Paging state and no metadata: the column count is on the wire, the definitions are not.
  add(out, "result_rows_no_metadata_paging", 3, 0, 3, cass::CQL_OPCODE_RESULT,
      BodyBuilder()
          .int_(2)
          .int_(0x0006)
          .count_int(2)
          .bytes(std::string("\x01\x02\x03", 3))
          .count_int(2)
          .bytes(int_bytes(5))
          .bytes("x")
          .bytes(int_bytes(6))
          .bytes("yy"),
      [](const cass::Response* r) {
        const CassResult* result = as_cass_result(r);
        // The flags are 0x0006: 0x0002 says a paging state follows the column count, and 0x0004
        // says the column definitions are left out.
        EXPECT_EQ(cass_true, cass_result_has_more_pages(result));
        const char* paging;
        size_t paging_size;
        ASSERT_EQ(CASS_OK, cass_result_paging_state_token(result, &paging, &paging_size));
        EXPECT_EQ(std::string("\x01\x02\x03", 3), std::string(paging, paging_size));
        // The wire count of 2 is still needed to divide the four cells into two rows, but the
        // public column count is 0 because there are no definitions behind it.
        EXPECT_EQ(0u, cass_result_column_count(result));
        EXPECT_EQ(2u, cass_result_row_count(result));
        EXPECT_EQ(nullptr, as_result(r)->metadata().get());
      });

  add(out, "result_rows_empty", 4, 0, 3, cass::CQL_OPCODE_RESULT,
      BodyBuilder()
          .int_(2)
          .int_(0x0001)
          .count_int(1)
          .string("ks")
          .string("t")
          .string("v")
          .short_(0x0009)
          .count_int(0),
      [](const cass::Response* r) {
        const CassResult* result = as_cass_result(r);
        EXPECT_EQ(0u, cass_result_row_count(result));
        // No rows is not an error: the first row is null, the column definitions remain readable,
        // and the iterator is valid but ends at its first next.
        EXPECT_EQ(nullptr, cass_result_first_row(result));
        EXPECT_EQ(1u, cass_result_column_count(result));
        EXPECT_EQ("v", column_name(result, 0));
        CassIterator* rows = cass_iterator_from_result(result);
        EXPECT_FALSE(cass_iterator_next(rows));
        cass_iterator_free(rows);
      });

  add(out, "result_prepared_v4_pk", 4, 0, 4, cass::CQL_OPCODE_RESULT,
      BodyBuilder()
          .int_(4)
          .short_bytes("\xAA\xBB")
          .int_(0x0001)
          .count_int(2)
          .count_int(1)
          .short_(1)
          .string("ks")
          .string("t")
          .string("a")
          .short_(0x0009)
          .string("b")
          .short_(0x000D)
          .int_(0x0001)
          .count_int(1)
          .string("ks")
          .string("t")
          .string("v")
          .short_(0x000D),
      [](const cass::Response* r) {
        const cass::ResultResponse* result = as_result(r);
        EXPECT_EQ(cass::CASS_RESULT_KIND_PREPARED, result->kind());
        EXPECT_EQ("\xAA\xBB", text(result->prepared_id()));
        // Version 4 sends the number of key columns and their indexes between the column count and
        // the definitions. The one index is 1, which points at the second parameter, b.
        EXPECT_EQ((cass::ResultResponse::PKIndexVec{1}), result->pk_indices());
        ASSERT_TRUE(result->metadata());
        EXPECT_EQ(2u, result->metadata()->column_count());
        ASSERT_TRUE(result->result_metadata());
        EXPECT_EQ(1u, result->result_metadata()->column_count());
        const char* name;
        size_t length;
        // Parameters are not columns of the C interface.
        EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
                  cass_result_column_name(as_cass_result(r), 0, &name, &length));
        // The bounds test comes before the kind test. With two parameters, index 2 is out of
        // bounds, while index 0 is in range and is refused only because these are parameters.
        EXPECT_EQ(CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS,
                  cass_result_column_name(as_cass_result(r), 2, &name, &length));
        EXPECT_EQ(0u, cass_result_column_count(as_cass_result(r)));
      });
  add(out, "result_prepared_v4_no_pk", 4, 0, 4, cass::CQL_OPCODE_RESULT,
      BodyBuilder()
          .int_(4)
          .short_bytes("\x01")
          .int_(0x0001)
          .count_int(1)
          .count_int(0)
          .string("ks")
          .string("t")
          .string("a")
          .short_(0x0009)
          .int_(0x0004)
          .int_(0),
      [](const cass::Response* r) {
        // A key count of 0 is still on the wire in version 4 and has to be read. The result
        // metadata after it has the no-metadata flag and no columns, which must give a null
        // pointer and not an empty object.
        EXPECT_TRUE(as_result(r)->pk_indices().empty());
        EXPECT_FALSE(as_result(r)->result_metadata());
      });
  add(out, "result_prepared_v3", 3, 0, 4, cass::CQL_OPCODE_RESULT,
      BodyBuilder()
          .int_(4)
          .short_bytes("\x01\x02")
          .int_(0)
          .count_int(1)
          .string("ks")
          .string("t")
          .string("a")
          .short_(0x0009)
          .int_(0x0001)
          .count_int(1)
          .string("ks")
          .string("t")
          .string("v")
          .short_(0x0002),
      [](const cass::Response* r) {
        // Version 3 has no key count, so the column count is followed directly by the first
        // keyspace. Looking for a key count here would consume part of that string.
        EXPECT_TRUE(as_result(r)->pk_indices().empty());
        ASSERT_TRUE(as_result(r)->result_metadata());
        EXPECT_EQ(
            CASS_VALUE_TYPE_BIGINT,
            as_result(r)->result_metadata()->get_column_definition(0).data_type->value_type());
      });
  add(out, "result_prepared_v1", 1, 0, 4, cass::CQL_OPCODE_RESULT,
      BodyBuilder()
          .int_(4)
          .short_bytes("\x09")
          .int_(0x0001)
          .count_int(1)
          .string("ks")
          .string("t")
          .string("a")
          .short_(0x0009),
      [](const cass::Response* r) {
        ASSERT_TRUE(as_result(r)->metadata());
        EXPECT_EQ(1u, as_result(r)->metadata()->column_count());
        // In version 1 the body ends after the parameters. The result metadata must stay null
        // without any attempt to read it.
        EXPECT_FALSE(as_result(r)->result_metadata());
      });

  // Warnings, then the custom payload, then the body.
  add(out, "result_void_warnings_payload", 4,
      cass::CASS_FLAG_WARNING | cass::CASS_FLAG_CUSTOM_PAYLOAD, 6, cass::CQL_OPCODE_RESULT,
      BodyBuilder()
          .string_list({"Aggregation query used without partition key"})
          .count_short(2)
          .string("graph-results")
          .bytes("x1")
          .string("empty")
          .null_bytes()
          .int_(1),
      [](const cass::Response* r) {
        // The kind is right only if the warning list and the payload were both stepped over
        // exactly, since the int comes after them.
        EXPECT_EQ(cass::CASS_RESULT_KIND_VOID, as_result(r)->kind());
        ASSERT_EQ(2u, r->custom_payload().size());
        EXPECT_EQ("graph-results", text(r->custom_payload()[0].name));
        EXPECT_EQ("x1", text(r->custom_payload()[0].value));
        // A null payload value keeps its entry, and is_null is what marks it. The entries stay in
        // wire order, which the fixed indexes rely on.
        EXPECT_TRUE(r->custom_payload()[1].is_null);
      });
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference and pointers into it. Initialization of a local static is thread-safe, and the const
// result keeps one test from changing the entries that another will use.
const std::vector<GoldenResponse>& golden_responses() {
  static const std::vector<GoldenResponse> goldens = [] {
    std::vector<GoldenResponse> all;
    add_errors(&all);
    add_other_responses(&all);
    add_events(&all);
    add_results(&all);
    return all;
  }();
  return goldens;
}

} // namespace qor_test
