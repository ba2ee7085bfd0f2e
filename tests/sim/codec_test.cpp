// Golden bytes for the simulator's codec, each derived by hand from the native protocol
// documents (frame layout of section 2, notations of section 3, message bodies of section 4).
#include <gtest/gtest.h>

#include "protocol.hpp"
#include "sim_test_util.hpp"
#include "values.hpp"

using namespace qorsim;
using qorsim_test::text_hex;
using qorsim_test::unhex;

namespace {

// One row of the header table. The hex may contain spaces to set the fields apart, as unhex()
// drops them. The name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
struct FrameCase {
  const char* name;
  int version;
  int16_t stream;
  uint8_t opcode;
  const char* hex;
};

class FrameEncoding : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameEncoding, HeaderBytes) {
  const auto& c = GetParam();
  // The body is empty, so the result is the bare header. Passing the expectation through unhex()
  // and hex() brings it to the same spacing as the result.
  EXPECT_EQ(hex(encode_frame(c.version, 0, c.stream, c.opcode, "")), hex(unhex(c.hex)));
}

// The first byte is the version with the response bit 0x80 added, so 4 becomes 84. The stream
// takes two bytes from v3 on and one before, which makes -1 ffff or ff. 32767 (7fff) is the
// highest stream a two-byte field can hold.
INSTANTIATE_TEST_SUITE_P(
    Versions, FrameEncoding,
    ::testing::Values(
        FrameCase{"v4_ready_stream5", 4, 5, kOpReady, "84 00 0005 02 00000000"},
        FrameCase{"v3_event_stream_minus1", 3, -1, kOpEvent, "83 00 ffff 0c 00000000"},
        FrameCase{"v2_ready_one_byte_stream", 2, 5, kOpReady, "82 00 05 02 00000000"},
        FrameCase{"v1_event_stream_minus1", 1, -1, kOpEvent, "81 00 ff 0c 00000000"},
        FrameCase{"v4_highest_stream", 4, 32767, kOpResult, "84 00 7fff 08 00000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameHeader, ReadsEightAndNineByteHeaders) {
  FrameHeader h;
  // Stream 0105 has different bytes in its two halves, so a swapped or dropped byte would show.
  Bytes v4 = unhex("04 00 0105 07 00000010");
  ASSERT_TRUE(read_header(v4.data(), v4.size(), &h));
  EXPECT_EQ(h.version, 4);
  EXPECT_FALSE(h.response);
  EXPECT_EQ(h.stream, 0x105);
  EXPECT_EQ(h.opcode, kOpQuery);
  EXPECT_EQ(h.length, 16u);
  // The result false means that the header is not complete yet. Eight bytes would be enough for v1
  // or v2, so the size needed has to come from the version byte.
  EXPECT_FALSE(read_header(v4.data(), 8, &h)) << "a v4 header is nine bytes";

  // The one-byte stream leaves the opcode at offset 3 instead of 4. 7f is the highest positive
  // stream in this form.
  Bytes v1 = unhex("01 02 7f 01 00000004");
  ASSERT_TRUE(read_header(v1.data(), v1.size(), &h));
  EXPECT_EQ(h.version, 1);
  EXPECT_EQ(h.flags, 2);
  EXPECT_EQ(h.stream, 127);
  EXPECT_EQ(h.opcode, kOpStartup);
  EXPECT_EQ(h.length, 4u);

  Bytes response = unhex("83 00 ffff 0c 00000000");
  ASSERT_TRUE(read_header(response.data(), response.size(), &h));
  EXPECT_TRUE(h.response);
  // The stream is signed: ffff must read as -1 and not as 65535.
  EXPECT_EQ(h.stream, -1);
}

// Builds the header that decode_request() takes next to the body. Stream and length are not set
// here, as the tests hand over the body as a separate byte string.
FrameHeader header(int version, uint8_t opcode, uint8_t flags = 0) {
  FrameHeader h;
  h.version = static_cast<uint8_t>(version);
  h.opcode = opcode;
  h.flags = flags;
  return h;
}

// The flags byte 7d is 01 + 04 + 08 + 10 + 20 + 40; just 02, skip metadata, is left out since it
// brings no field. The 40 bit puts a name before each value, as in 0001 61 for "a". Several tests
// share these bytes: the v3 test relies on the unset value, and the truncation test on the body
// having no optional tail.
const char* kQueryV4 = "0000000f 53454c454354202a2046524f4d2074" // [long string] "SELECT * FROM t"
                       "0001"                                    // consistency ONE
                       "7d" // values, page size, paging state, serial, timestamp, names
                       "0002 0001 61 00000001 2a 0001 62 fffffffe" // a = 0x2a, b = unset
                       "00001388"                                  // page size 5000
                       "00000002 abcd"                             // paging state
                       "0008"                                      // serial consistency SERIAL
                       "0000000000000064";                         // timestamp 100

TEST(RequestDecoding, QueryWithEveryFlag) {
  Request r = decode_request(header(4, kOpQuery), unhex(kQueryV4));
  EXPECT_EQ(r.query, "SELECT * FROM t");
  EXPECT_EQ(r.params.consistency, 1);
  EXPECT_TRUE(r.params.named_values);
  ASSERT_EQ(r.params.values.size(), 2u);
  EXPECT_EQ(r.params.values[0].name, "a");
  EXPECT_EQ(r.params.values[0].kind, WireValue::kValue);
  EXPECT_EQ(hex(r.params.values[0].data), "2a");
  EXPECT_EQ(r.params.values[1].name, "b");
  EXPECT_EQ(r.params.values[1].kind, WireValue::kUnset);
  EXPECT_EQ(r.params.page_size, 5000);
  ASSERT_TRUE(r.params.paging_state);
  EXPECT_EQ(hex(*r.params.paging_state), "abcd");
  // The default 0 is not a value used in the body, so a field that was not decoded fails the
  // comparison.
  EXPECT_EQ(r.params.serial_consistency.value_or(0), 8);
  EXPECT_EQ(r.params.timestamp.value_or(0), 100);
}

// The other fields in these bytes are valid in v3 as well, so the length -2 of value b is what
// must cause the error.
TEST(RequestDecoding, UnsetValuesExistOnlyFromVersion4) {
  EXPECT_THROW(decode_request(header(3, kOpQuery), unhex(kQueryV4)), DecodeError);
}

TEST(RequestDecoding, Version2RejectsFlagsOfLaterVersions) {
  // 0x20 (default timestamp) came with protocol v3
  Bytes body = unhex("00000001 78 0001 20 0000000000000001");
  // From v3 on this body would be well formed: the query "x", consistency ONE, flag 20 and an
  // 8-byte timestamp.
  EXPECT_THROW(decode_request(header(2, kOpQuery), body), DecodeError);
}

TEST(RequestDecoding, EveryTruncationOfABodyIsAnError) {
  Bytes full = unhex(kQueryV4);
  // The body is 59 bytes long, so prefixes of 0 to 58 bytes are tried. Cuts that fall exactly
  // between two fields must fail as well, because the flags byte has already promised the fields
  // that follow.
  for (size_t n = 0; n < full.size(); ++n) {
    EXPECT_THROW(decode_request(header(4, kOpQuery), full.substr(0, n)), DecodeError)
        << "prefix of " << n << " bytes";
  }
}

// Lengths are signed, and a few negative ones have a meaning for values: -1 is null and, from v4,
// -2 is unset. The header is v4 so that -3 is the first length past the accepted ones.
TEST(RequestDecoding, NegativeLengthsAreRejected) {
  // a long string of length -5
  EXPECT_THROW(decode_request(header(4, kOpQuery), unhex("fffffffb 0001 00")), DecodeError);
  // a value length of -3 is neither null nor unset
  EXPECT_THROW(decode_request(header(4, kOpQuery), unhex("00000001 78 0001 01 0001 fffffffd")),
               DecodeError);
}

TEST(RequestDecoding, StartupOptionsAndRegisterTypes) {
  // A string map: the count 1, then key and value, each behind a 2-byte length (000b = 11, 0005 =
  // 5).
  Request s = decode_request(header(1, kOpStartup), unhex("0001 000b" + text_hex("CQL_VERSION") +
                                                          "0005" + text_hex("3.0.0")));
  ASSERT_EQ(s.options.size(), 1u);
  EXPECT_EQ(s.options[0].first, "CQL_VERSION");
  EXPECT_EQ(s.options[0].second, "3.0.0");

  Request r = decode_request(header(3, kOpRegister), unhex("0002 000d" + text_hex("STATUS_CHANGE") +
                                                           "000d" + text_hex("SCHEMA_CHANGE")));
  // The order of the list is kept as sent.
  EXPECT_EQ(r.event_types, (std::vector<std::string>{"STATUS_CHANGE", "SCHEMA_CHANGE"}));
}

TEST(RequestDecoding, QueryAndExecuteOfVersion1) {
  // A v1 query ends with the consistency. There is no flags byte after it, and the decoder must
  // not look for one.
  Request q = decode_request(header(1, kOpQuery), unhex("00000006" + text_hex("USE ks") + "0004"));
  EXPECT_EQ(q.query, "USE ks");
  EXPECT_EQ(q.params.consistency, 4); // QUORUM

  // v1 EXECUTE: <id><n><value_1>...<value_n><consistency>
  Request e = decode_request(header(1, kOpExecute), unhex("0002 cafe 0002 00000000 ffffffff 0001"));
  EXPECT_EQ(hex(e.prepared_id), "cafe");
  ASSERT_EQ(e.params.values.size(), 2u);
  EXPECT_EQ(e.params.values[0].kind, WireValue::kValue);
  // Length 0 is an empty value and length -1 is null; the two must stay distinct.
  EXPECT_TRUE(e.params.values[0].data.empty());
  EXPECT_EQ(e.params.values[1].kind, WireValue::kNull);
  EXPECT_EQ(e.params.consistency, 1);

  // v4 EXECUTE: <id><query_parameters>, here LOCAL_ONE and skip-metadata
  Request e4 = decode_request(header(4, kOpExecute), unhex("0002 cafe 000a 02"));
  // 000a is 10, LOCAL_ONE. In v4 the consistency comes straight after the id, where v1 has the
  // number of values.
  EXPECT_EQ(e4.params.consistency, 10);
  EXPECT_TRUE(e4.params.skip_metadata);
}

TEST(RequestDecoding, BatchOfVersion3) {
  Bytes body = unhex("01 0002" // unlogged, two queries
                     "00 00000006" +
                     text_hex("INSERT") +
                     "0000"                            // a query string, no values
                     "01 0001 ff 0001 ffffffff"        // a prepared id, one null value
                     "0001 30 0009 0000000000000001"); // ONE, serial LOCAL_SERIAL, timestamp 1
  // Each statement starts with a kind byte: 00 for a query string, 01 for a prepared id. The flags
  // byte 30 is 10 (serial consistency) plus 20 (timestamp), and the two fields follow in that
  // order.
  Request r = decode_request(header(3, kOpBatch), body);
  EXPECT_EQ(r.batch_type, 1);
  ASSERT_EQ(r.children.size(), 2u);
  EXPECT_FALSE(r.children[0].prepared);
  EXPECT_EQ(r.children[0].query, "INSERT");
  EXPECT_TRUE(r.children[1].prepared);
  EXPECT_EQ(hex(r.children[1].id), "ff");
  ASSERT_EQ(r.children[1].values.size(), 1u);
  EXPECT_EQ(r.children[1].values[0].kind, WireValue::kNull);
  EXPECT_EQ(r.params.consistency, 1);
  EXPECT_EQ(r.params.serial_consistency.value_or(0), 9);
  EXPECT_EQ(r.params.timestamp.value_or(0), 1);
  // version 2 ends the body after the consistency
  Request r2 = decode_request(header(2, kOpBatch), unhex("00 0000 0001"));
  // A batch with no statements is accepted by the decoder: type 0, count 0, consistency ONE.
  EXPECT_EQ(r2.batch_type, 0);
  EXPECT_THROW(decode_request(header(3, kOpBatch), unhex("03 0000 0001 00")), DecodeError)
      << "batch type 3";
}

TEST(RequestDecoding, CustomPayloadOfVersion4) {
  Bytes body = unhex("0001 0001 6b 00000002 0102"
                     "00000001 78 0001 00");
  // The payload sits ahead of the query and is recognised by the header flag alone. Without the
  // flag its first four bytes, 00010001, would be read as a query length of 65537.
  Request r = decode_request(header(4, kOpQuery, kFlagCustomPayload), body);
  ASSERT_EQ(r.custom_payload.size(), 1u);
  EXPECT_EQ(r.custom_payload[0].first, "k");
  EXPECT_EQ(hex(r.custom_payload[0].second), "0102");
  EXPECT_EQ(r.query, "x");
}

TEST(RequestDecoding, ResponseOpcodesAreNotRequests) {
  // RESULT is a known opcode that a server sends, whereas 0x42 is no opcode of the protocol at
  // all. Both must be refused as requests.
  EXPECT_THROW(decode_request(header(4, kOpResult), Bytes()), DecodeError);
  EXPECT_THROW(decode_request(header(4, 0x42), Bytes()), DecodeError);
}

TEST(ResponseEncoding, ErrorBodies) {
  // An error starts with the code as an int and the message as a string: 0000000a, then 0001 78
  // for "x". Some codes add fields. Already-exists adds keyspace and table, where an empty table
  // (0000) means that the keyspace itself exists; unprepared adds the id.
  EXPECT_EQ(hex(error_body(CqlError{kErrProtocol, "x", "", "", ""})), "0000000a000178");
  EXPECT_EQ(hex(error_body(CqlError{kErrAlreadyExists, "x", "ks", "", ""})), "00002400000178"
                                                                             "00026b73"
                                                                             "0000");
  EXPECT_EQ(hex(error_body(CqlError{kErrUnprepared, "x", "", "", unhex("cafe")})), "00002500000178"
                                                                                   "0002cafe");
}

TEST(ResponseEncoding, ErrorBodiesWithTheirExtraFields) {
  // The extra fields follow the message in the order consistency, required, alive. Different
  // numbers, here 4, 2 and 1, make a swapped pair visible.
  CqlError unavailable{kErrUnavailable, "x", "", "", ""};
  unavailable.consistency = 4;
  unavailable.required = 2;
  unavailable.alive = 1;
  EXPECT_EQ(hex(error_body(unavailable)), hex(unhex("00001000 0001 78 0004 00000002 00000001")));

  // received is not set and goes out as 0, so the bytes read: consistency 1, received 0, block_for
  // 1, then the write type as a string.
  CqlError write_timeout{kErrWriteTimeout, "x", "", "", ""};
  write_timeout.consistency = 1;
  write_timeout.block_for = 1;
  write_timeout.write_type = "BATCH_LOG";
  EXPECT_EQ(hex(error_body(write_timeout)),
            hex(unhex("00001100 0001 78 0001 00000000 00000001 0009" + text_hex("BATCH_LOG"))));

  CqlError read_timeout{kErrReadTimeout, "x", "", "", ""};
  read_timeout.consistency = 6;
  read_timeout.received = 1;
  read_timeout.block_for = 2;
  // The read timeout ends with this flag as a single byte, 01 here.
  read_timeout.data_present = true;
  EXPECT_EQ(hex(error_body(read_timeout)),
            hex(unhex("00001200 0001 78 0006 00000001 00000002 01")));

  CqlError read_failure{kErrReadFailure, "x", "", "", ""};
  read_failure.consistency = 1;
  read_failure.block_for = 1;
  // The failure count stands between block_for and the data-present byte, which is 00 as
  // data_present was not set.
  read_failure.num_failures = 3;
  EXPECT_EQ(hex(error_body(read_failure)),
            hex(unhex("00001300 0001 78 0001 00000000 00000001 00000003 00")));

  CqlError function{kErrFunctionFailure, "x", "ks", "", ""};
  function.function = "f";
  // Argument types are written as a string list: the count 0002, then each name with its length.
  function.arg_types = {"int", "text"};
  EXPECT_EQ(hex(error_body(function)), hex(unhex("00001400 0001 78 0002 6b73 0001 66 0002 0003" +
                                                 text_hex("int") + "0004" + text_hex("text"))));

  CqlError write_failure{kErrWriteFailure, "x", "", "", ""};
  write_failure.consistency = 1;
  write_failure.received = 1;
  write_failure.block_for = 2;
  // The failure count comes before the write type, which stays last as in the write timeout.
  write_failure.num_failures = 1;
  write_failure.write_type = "CAS";
  EXPECT_EQ(hex(error_body(write_failure)),
            hex(unhex("00001500 0001 78 0001 00000001 00000002 00000001 0003" + text_hex("CAS"))));
}

TEST(ResponseEncoding, SupportedOffersNoCompression) {
  // A string multimap with two keys. COMPRESSION is still listed, with a list of zero values
  // (0000), instead of being left out.
  EXPECT_EQ(hex(supported_body()),
            hex(unhex("0002 000b" + text_hex("CQL_VERSION") + "0001 0005" + text_hex("3.4.4") +
                      "000b" + text_hex("COMPRESSION") + "0000")));
}

// Gives each column the same keyspace and table, ks.t, which lets the encoder write that pair once
// for the whole result.
ColumnSpec spec(const char* name, Kind kind) {
  return ColumnSpec{"ks", "t", name, make_type(kind)};
}

TEST(ResponseEncoding, SimpleResults) {
  // An empty Result encodes as kind 1, void. The last argument of result_body() asks for the
  // column metadata to be left out.
  EXPECT_EQ(hex(result_body(Result{}, 4, false)), "00000001");
  Result ks;
  ks.kind = Result::kSetKeyspace;
  ks.keyspace = "ks";
  EXPECT_EQ(hex(result_body(ks, 4, false)), "00000003"
                                            "00026b73");
}

TEST(ResponseEncoding, RowsWithPagingStateAndGlobalTableSpec) {
  Result r;
  r.kind = Result::kRows;
  r.columns = {spec("k", Kind::kInt), spec("v", Kind::kVarchar)};
  // nullopt is a null cell and is written as length -1 (ffffffff) with no data.
  r.rows = {Row{be32(1), std::nullopt}};
  r.paging_state = Bytes("PS");
  // The flags add up: 1 for the global table spec plus 2 for more pages gives 3. In the second
  // check below, skipping metadata gives 2 + 4 = 6: the table spec bit goes together with the
  // names it stood for, while the column count remains.
  EXPECT_EQ(hex(result_body(r, 4, false)),
            hex(unhex("00000002"                  // kind rows
                      "00000003 00000002"         // global spec + has more pages, two columns
                      "00000002 5053"             // paging state
                      "0002 6b73 0001 74"         // ks.t
                      "0001 6b 0009 0001 76 000d" // k int, v varchar
                      "00000001 00000004 00000001 ffffffff")));
  // skip metadata leaves the flags, the count and the paging state
  EXPECT_EQ(
      hex(result_body(r, 4, true)),
      hex(unhex("00000002 00000006 00000002 00000002 5053 00000001 00000004 00000001 ffffffff")));
}

TEST(ResponseEncoding, RowsOfVersion2ShrinkCollections) {
  Result r;
  r.kind = Result::kRows;
  auto list = std::make_shared<Type>();
  list->kind = Kind::kList;
  list->params.push_back(make_type(Kind::kInt));
  r.columns = {ColumnSpec{"ks", "t", "l", list}};
  // Cells are held in the v3 form, 12 bytes here. For v2 the inner count and length shrink to two
  // bytes each, so the cell becomes 2 + 2 + 4 = 8 bytes and its own 4-byte length must be
  // recomputed to 00000008.
  r.rows = {Row{unhex("00000001 00000004 00000007")}};
  EXPECT_EQ(hex(result_body(r, 2, false)),
            hex(unhex("00000002 00000001 00000001 0002 6b73 0001 74 0001 6c 0020 0009"
                      "00000001 00000008 0001 0004 00000007")));
}

TEST(ResponseEncoding, PreparedByVersion) {
  auto p = std::make_shared<Prepared>();
  p->id = unhex("cafe");
  p->binds = {spec("k", Kind::kInt)};
  // Set for all three versions, but written only in the v4 body.
  p->pk_indices = {0};
  Result r;
  r.kind = Result::kPrepared;
  r.prepared = p;
  const std::string binds = "0002 6b73 0001 74 0001 6b 0009";
  // In v4 the bind metadata holds flags 1, one bind, one key index and that index, 0000. v3 leaves
  // out both index fields, and v1 also lacks the result metadata at the end. That part is 00000004
  // 00000000 here: no metadata and zero columns.
  EXPECT_EQ(hex(result_body(r, 4, false)),
            hex(unhex("00000004 0002 cafe 00000001 00000001 00000001 0000" + binds +
                      "00000004 00000000")));
  EXPECT_EQ(hex(result_body(r, 3, false)),
            hex(unhex("00000004 0002 cafe 00000001 00000001" + binds + "00000004 00000000")));
  EXPECT_EQ(hex(result_body(r, 1, false)),
            hex(unhex("00000004 0002 cafe 00000001 00000001" + binds)));
}

// The hex is a std::string, unlike in FrameCase, because the cases join it from text_hex() pieces.
struct ChangeCase {
  const char* name;
  SchemaChange change;
  int version;
  std::string hex;
};

class SchemaChangeEncoding : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SchemaChangeEncoding, Fields) {
  const auto& c = GetParam();
  EXPECT_EQ(hex(schema_change_fields(c.change, c.version)), hex(unhex(c.hex)));
}

const std::string kCreated = "0007" + text_hex("CREATED");
const std::string kKs = "0002 6b73";

// From v3 the fields are change, target, keyspace and name, with no name for a keyspace; v4
// functions add their argument types. v1 and v2 have just change, keyspace and table, with an
// empty table for a keyspace. They cannot name a type, so creating one is reported as an update of
// its keyspace.
INSTANTIATE_TEST_SUITE_P(
    Targets, SchemaChangeEncoding,
    ::testing::Values(
        ChangeCase{"v3_table",
                   {"CREATED", "TABLE", "ks", "t", {}},
                   3,
                   kCreated + "0005" + text_hex("TABLE") + kKs + "0001 74"},
        ChangeCase{"v4_keyspace",
                   {"CREATED", "KEYSPACE", "ks", "", {}},
                   4,
                   kCreated + "0008" + text_hex("KEYSPACE") + kKs},
        ChangeCase{"v4_type",
                   {"CREATED", "TYPE", "ks", "a", {}},
                   4,
                   kCreated + "0004" + text_hex("TYPE") + kKs + "0001 61"},
        ChangeCase{"v4_function",
                   {"CREATED", "FUNCTION", "ks", "f", {"int"}},
                   4,
                   kCreated + "0008" + text_hex("FUNCTION") + kKs + "0001 66 0001 0003" +
                       text_hex("int")},
        ChangeCase{"v2_table", {"CREATED", "TABLE", "ks", "t", {}}, 2, kCreated + kKs + "0001 74"},
        ChangeCase{
            "v1_keyspace", {"CREATED", "KEYSPACE", "ks", "", {}}, 1, kCreated + kKs + "0000"},
        ChangeCase{"v2_type_reads_as_keyspace_update",
                   {"CREATED", "TYPE", "ks", "a", {}},
                   2,
                   "0007" + text_hex("UPDATED") + kKs + "0000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResponseEncoding, Events) {
  // The address is written as a size byte (04) and its bytes, followed by the port as a 4-byte
  // int: 9042 is 00002352.
  EXPECT_EQ(hex(node_event_body("STATUS_CHANGE", "UP", unhex("7f000002"), 9042)),
            hex(unhex("000d" + text_hex("STATUS_CHANGE") + "0002" + text_hex("UP") +
                      "04 7f000002 00002352")));
  EXPECT_EQ(hex(schema_change_event_body({"DROPPED", "KEYSPACE", "ks", "", {}}, 4)),
            hex(unhex("000d" + text_hex("SCHEMA_CHANGE") + "0007" + text_hex("DROPPED") + "0008" +
                      text_hex("KEYSPACE") + kKs)));
}

TEST(ResponseEncoding, PrefixOrderIsTracingWarningsPayload) {
  uint8_t flags = 0;
  Bytes p =
      response_prefix(4, unhex("00112233445566778899aabbccddeeff"), {"w"}, {{"k", "v"}}, &flags);
  // Each part that is written sets its own bit, and the caller needs those bits for the frame
  // header, or the reader could not tell the prefix from the body.
  EXPECT_EQ(flags, kFlagTracing | kFlagWarning | kFlagCustomPayload);
  EXPECT_EQ(hex(p), hex(unhex("00112233445566778899aabbccddeeff"
                              "0001 0001 77"
                              "0001 0001 6b 00000001 76")));
  // No tracing id is passed this time, since tracing exists in v3 too and would leave a prefix.
  uint8_t v3flags = 0;
  EXPECT_EQ(response_prefix(3, std::nullopt, {"w"}, {{"k", "v"}}, &v3flags), "")
      << "warnings and payloads came with v4";
  EXPECT_EQ(v3flags, 0);
}

struct OptionCase {
  const char* name;
  const char* type;
  int version;
  std::string hex;
};

class TypeOptions : public ::testing::TestWithParam<OptionCase> {};

// A resolver that knows a single type, ks.a with one int field x. It returns null for other names,
// so a mistake in the type text ends in a parse failure and not in a wrong type.
struct OneUdt : TypeResolver {
  TypePtr find_user_type(const std::string& ks, const std::string& name) const override {
    if (ks != "ks" || name != "a") return nullptr;
    auto t = std::make_shared<Type>();
    t->kind = Kind::kUdt;
    t->keyspace = "ks";
    t->name = "a";
    t->field_names = {"x"};
    t->params = {make_type(Kind::kInt)};
    return t;
  }
};

TEST_P(TypeOptions, Bytes) {
  const auto& c = GetParam();
  OneUdt resolver;
  std::string error;
  // "ks" is the keyspace used for names without one, so frozen<a> is looked up as ks.a.
  TypePtr t = parse_type(c.type, "ks", &resolver, &error);
  ASSERT_TRUE(t) << error;
  Bytes out;
  Writer w(&out);
  t->write_option(w, c.version);
  EXPECT_EQ(hex(out), hex(unhex(c.hex)));
}

// The class name prefix is 32 bytes long. With SimpleDateType (14) that makes 46, the 002e below;
// with DurationType (12) it makes 44, the 002c.
const std::string kMarshal = text_hex("org.apache.cassandra.db.marshal.");

// An option is a 2-byte id followed by what the kind needs: element types for collections, a count
// and types for tuples, and keyspace, name and named fields for a user type. frozen leaves no mark
// in the bytes. A type the version has no id for goes out as custom, id 0000 with a class name,
// which is why date differs between v3 and v4.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TypeOptions,
    ::testing::Values(OptionCase{"int", "int", 4, "0009"},
                      OptionCase{"text_is_varchar", "text", 4, "000d"},
                      OptionCase{"list", "list<int>", 4, "0020 0009"},
                      OptionCase{"map", "map<text, int>", 4, "0021 000d 0009"},
                      OptionCase{"frozen_set", "frozen<set<uuid>>", 4, "0022 000c"},
                      OptionCase{"tuple", "tuple<int, text>", 3, "0031 0002 0009 000d"},
                      OptionCase{"udt", "frozen<a>", 3, "0030 0002 6b73 0001 61 0001 0001 78 0009"},
                      OptionCase{"date_v4", "date", 4, "0011"},
                      OptionCase{"date_v3_is_custom", "date", 3,
                                 "0000 002e" + kMarshal + text_hex("SimpleDateType")},
                      OptionCase{"duration_is_custom", "duration", 4,
                                 "0000 002c" + kMarshal + text_hex("DurationType")},
                      OptionCase{"custom", "'com.example.T'", 4,
                                 "0000 000d" + text_hex("com.example.T")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollectionForms, Version2UsesShortCountsAndLengths) {
  auto list = std::make_shared<Type>();
  list->kind = Kind::kList;
  list->params.push_back(make_type(Kind::kInt));
  Bytes v3 = unhex("00000002 00000004 00000001 00000004 00000002");
  // The 20-byte v3 form (4 + 2 × 8) becomes 14 bytes (2 + 2 × 6): the count and the lengths
  // shrink, the element data does not change.
  Bytes v2 = collection_to_v2(*list, v3);
  EXPECT_EQ(hex(v2), hex(unhex("0002 0004 00000001 0004 00000002")));
  // Converting back must give the original bytes, since lists written by old clients are stored in
  // the longer form.
  EXPECT_EQ(hex(collection_from_v2(*list, v2)), hex(v3));
  EXPECT_THROW(collection_from_v2(*list, unhex("0002 0004 00000001")), DecodeError)
      << "one element short";
}

} // namespace
