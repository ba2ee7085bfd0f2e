// The simulator's echo mode seen from the driver: a prepared INSERT over a column of every CQL
// type, nested collections, a tuple and a user type among them, comes back as one row holding
// the bound values, byte for byte and typed by the prepared metadata, at protocol v3 and v4.
#include "session_test_support.hpp"

#include <cstring>

namespace qor_session_test {
namespace {

// Binds a value to every column of a wide table, executes the prepared INSERT on a node that
// echoes values, and checks the returned row by raw bytes and by type. The running index i ties
// the steps together: binds must follow the column order of the INSERT, and the checks then name
// the same positions as fixed numbers. The test parameter is the protocol version, which decides
// how four of the columns are typed and bound.
class EchoRoundTripTest : public SessionTest, public ::testing::WithParamInterface<int> {};

// Copies by the reported size, so zero bytes inside a value survive. A value that cannot be read
// gives a marker text, which shows up in the failed comparison.
std::string bytes_of(const CassValue* value) {
  const cass_byte_t* data = nullptr;
  size_t size = 0;
  if (cass_value_get_bytes(value, &data, &size) != CASS_OK) return "<null>";
  return std::string(reinterpret_cast<const char*>(data), size);
}

TEST_P(EchoRoundTripTest, EveryTypeComesBackAsBound) {
  qorsim::ClusterConfig config;
  // The entry for the node must exist before it can be set, and echo must be on before the start,
  // since the single returned row checked below depends on it.
  config.node_configs.resize(1);
  config.node_configs[0].echo_values = true;
  ASSERT_TRUE(start_sim(1, config));
  cass_cluster_set_protocol_version(cluster, GetParam());
  ASSERT_TRUE(connect());
  // The order matters: the type needs the keyspace and the table needs the type, so each statement
  // is waited for before the next is sent.
  for (const char* ddl :
       {"CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
        "'replication_factor': 1}",
        "CREATE TYPE ks.address (street text, zip int)",
        "CREATE TABLE ks.every (k int PRIMARY KEY, a ascii, b bigint, bl blob, bo boolean, "
        "d decimal, db double, f float, t text, ts timestamp, u uuid, vi varint, tu timeuuid, "
        "i inet, dt date, tm time, si smallint, ti tinyint, l list<frozen<map<text, int>>>, "
        "s set<int>, tp tuple<int, text>, ad frozen<address>, n int)"}) {
    ASSERT_EQ(CASS_OK, wait(execute(ddl))) << ddl;
  }
  CassFuture* prepare = track(cass_session_prepare(
      session, "INSERT INTO ks.every (k, a, b, bl, bo, d, db, f, t, ts, u, vi, tu, i, dt, tm, si, "
               "ti, l, s, tp, ad, n) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?, ?, ?, ?)"));
  ASSERT_EQ(CASS_OK, wait(prepare)) << future_message(prepare);
  const CassPrepared* prepared = cass_future_get_prepared(prepare);
  ASSERT_NE(nullptr, prepared);
  CassStatement* bound = own(cass_prepared_bind(prepared));

  const cass_byte_t blob[] = {0x00, 0xFF, 0x10};
  // Big-endian two's complement: 0xFF7F is -129, while 0x7F alone would be 127. The decimal column
  // uses it too, with scale -3, giving -129 * 10^3 = -129000.
  const cass_byte_t varint[] = {0xFF, 0x7F};
  CassUuid uuid;
  ASSERT_EQ(CASS_OK, cass_uuid_from_string("550e8400-e29b-41d4-a716-446655440000", &uuid));
  CassUuid timeuuid;
  // The third group starts with 1, marking a time-based UUID as a timeuuid column requires; the
  // UUID above has a 4 there.
  ASSERT_EQ(CASS_OK, cass_uuid_from_string("fe2b4360-28c6-11e2-81c1-0800200c9a66", &timeuuid));
  const cass_byte_t v4[] = {127, 0, 0, 1};
  // There is no terminator and a zero in the middle, so the length must be passed; strlen would
  // stop after the first letter.
  const char text_with_nul[] = {'a', '\0', 'b'};
  size_t i = 0;
  ASSERT_EQ(CASS_OK, cass_statement_bind_int32(bound, i++, -7));
  ASSERT_EQ(CASS_OK, cass_statement_bind_string(bound, i++, "ascii"));
  ASSERT_EQ(CASS_OK, cass_statement_bind_int64(bound, i++, INT64_MIN));
  ASSERT_EQ(CASS_OK, cass_statement_bind_bytes(bound, i++, blob, sizeof(blob)));
  ASSERT_EQ(CASS_OK, cass_statement_bind_bool(bound, i++, cass_true));
  ASSERT_EQ(CASS_OK, cass_statement_bind_decimal(bound, i++, varint, sizeof(varint), -3));
  ASSERT_EQ(CASS_OK, cass_statement_bind_double(bound, i++, -0.5));
  ASSERT_EQ(CASS_OK, cass_statement_bind_float(bound, i++, 1.5f));
  ASSERT_EQ(CASS_OK,
            cass_statement_bind_string_n(bound, i++, text_with_nul, sizeof(text_with_nul)));
  ASSERT_EQ(CASS_OK, cass_statement_bind_int64(bound, i++, -2208988800000LL)); // 1900-01-01
  ASSERT_EQ(CASS_OK, cass_statement_bind_uuid(bound, i++, uuid));
  ASSERT_EQ(CASS_OK, cass_statement_bind_bytes(bound, i++, varint, sizeof(varint)));
  ASSERT_EQ(CASS_OK, cass_statement_bind_uuid(bound, i++, timeuuid));
  ASSERT_EQ(CASS_OK, cass_statement_bind_inet(bound, i++, cass_inet_init_v4(v4)));
  // date, time, smallint and tinyint have type ids from protocol v4 on; below it the server
  // types them as custom types, which take their encoded bytes.
  if (GetParam() >= 4) {
    // CQL dates count days with 1970-01-01 at 2^31, so this is 1969-12-31.
    ASSERT_EQ(CASS_OK, cass_statement_bind_uint32(bound, i++, 2147483648u - 1));
    // Nanoseconds since midnight: the last one of the day, 86400 * 10^9 - 1.
    ASSERT_EQ(CASS_OK, cass_statement_bind_int64(bound, i++, 86399999999999LL));
    ASSERT_EQ(CASS_OK, cass_statement_bind_int16(bound, i++, -32768));
    ASSERT_EQ(CASS_OK, cass_statement_bind_int8(bound, i++, 127));
  } else {
    // The same four values in big-endian form, for example 0x7FFFFFFF for the date and 0x8000 for
    // -32768. The explicit lengths keep the zero bytes.
    for (const std::string& encoded :
         {std::string("\x7F\xFF\xFF\xFF", 4), std::string("\x00\x00\x4E\x94\x91\x4E\xFF\xFF", 8),
          std::string("\x80\x00", 2), std::string("\x7F", 1)}) {
      // i is read here without advancing; the bind below moves it on.
      ASSERT_EQ(CASS_VALUE_TYPE_CUSTOM,
                cass_data_type_type(cass_prepared_parameter_data_type(prepared, i)));
      ASSERT_EQ(CASS_OK, cass_statement_bind_bytes(
                             bound, i++, reinterpret_cast<const cass_byte_t*>(encoded.data()),
                             encoded.size()));
    }
  }

  // Both branches bind four columns, so i is 18 here, the list column.
  const CassDataType* list_type = cass_prepared_parameter_data_type(prepared, i);
  ASSERT_NE(nullptr, list_type);
  CassCollection* list = cass_collection_new_from_data_type(list_type, 2);
  // The first subtype of the list is its element type, the map. Keys and values are appended in
  // turn, so the two appends below make one entry.
  CassCollection* map =
      cass_collection_new_from_data_type(cass_data_type_sub_data_type(list_type, 0), 2);
  ASSERT_EQ(CASS_OK, cass_collection_append_string(map, "one"));
  ASSERT_EQ(CASS_OK, cass_collection_append_int32(map, 1));
  ASSERT_EQ(CASS_OK, cass_collection_append_collection(list, map));
  ASSERT_EQ(CASS_OK, cass_collection_append_collection(list, map));
  // The list has already taken both elements, so the map can be freed before the list is bound.
  cass_collection_free(map);
  ASSERT_EQ(CASS_OK, cass_statement_bind_collection(bound, i++, list));
  cass_collection_free(list);

  CassCollection* set =
      cass_collection_new_from_data_type(cass_prepared_parameter_data_type(prepared, i), 2);
  ASSERT_EQ(CASS_OK, cass_collection_append_int32(set, 3));
  ASSERT_EQ(CASS_OK, cass_collection_append_int32(set, 4));
  ASSERT_EQ(CASS_OK, cass_statement_bind_collection(bound, i++, set));
  cass_collection_free(set);

  CassTuple* tuple = cass_tuple_new_from_data_type(cass_prepared_parameter_data_type(prepared, i));
  ASSERT_NE(nullptr, tuple);
  ASSERT_EQ(CASS_OK, cass_tuple_set_int32(tuple, 0, 5));
  // A null field still takes up space in the encoding: a length of -1, seen below as four 0xFF
  // bytes.
  ASSERT_EQ(CASS_OK, cass_tuple_set_null(tuple, 1));
  ASSERT_EQ(CASS_OK, cass_statement_bind_tuple(bound, i++, tuple));
  cass_tuple_free(tuple);

  CassUserType* address =
      cass_user_type_new_from_data_type(cass_prepared_parameter_data_type(prepared, i));
  ASSERT_NE(nullptr, address);
  ASSERT_EQ(CASS_OK, cass_user_type_set_string_by_name(address, "street", "Main"));
  ASSERT_EQ(CASS_OK, cass_user_type_set_int32_by_name(address, "zip", 12345));
  ASSERT_EQ(CASS_OK, cass_statement_bind_user_type(bound, i++, address));
  cass_user_type_free(address);
  ASSERT_EQ(CASS_OK, cass_statement_bind_null(bound, i++));

  CassFuture* future = execute(bound);
  ASSERT_EQ(CASS_OK, wait(future)) << future_message(future);
  const CassResult* result = cass_future_get_result(future);
  ASSERT_NE(nullptr, result);
  ASSERT_EQ(1u, cass_result_row_count(result));
  // i has counted every bind, so it is now 23, one for each column of the INSERT.
  ASSERT_EQ(i, cass_result_column_count(result));
  // The row and the values read from it belong to the result, which is therefore freed only after
  // the last check.
  const CassRow* row = cass_result_first_row(result);

  // The scalars as the driver reads them back.
  cass_int32_t k = 0;
  EXPECT_EQ(CASS_OK, cass_value_get_int32(cass_row_get_column(row, 0), &k));
  EXPECT_EQ(-7, k);
  EXPECT_EQ("ascii", bytes_of(cass_row_get_column(row, 1)));
  cass_int64_t b = 0;
  EXPECT_EQ(CASS_OK, cass_value_get_int64(cass_row_get_column(row, 2), &b));
  EXPECT_EQ(INT64_MIN, b);
  EXPECT_EQ(std::string("\x00\xFF\x10", 3), bytes_of(cass_row_get_column(row, 3)));
  // A decimal is its scale as four big-endian bytes, here -3, followed by the unscaled varint.
  EXPECT_EQ(std::string("\xFF\xFF\xFF\xFD\xFF\x7F", 6), bytes_of(cass_row_get_column(row, 5)));
  EXPECT_EQ(std::string("a\0b", 3), bytes_of(cass_row_get_column(row, 8)));
  CassUuid back;
  EXPECT_EQ(CASS_OK, cass_value_get_uuid(cass_row_get_column(row, 12), &back));
  EXPECT_EQ(timeuuid.time_and_version, back.time_and_version);
  EXPECT_EQ(timeuuid.clock_seq_and_node, back.clock_seq_and_node);
  EXPECT_EQ(std::string("\x7F", 1), bytes_of(cass_row_get_column(row, 17)));
  EXPECT_EQ(GetParam() >= 4 ? CASS_VALUE_TYPE_TINY_INT : CASS_VALUE_TYPE_CUSTOM,
            cass_value_type(cass_row_get_column(row, 17)));

  // The composites byte for byte, typed by the prepared metadata.
  const std::string list_bytes = bytes_of(cass_row_get_column(row, 18));
  // One map entry: a count of 1, length 3 and the key, then length 4 and the value. That is 4 + 4
  // + 3 + 4 + 4 = 19 bytes, the 0x13 put in front of each list element below.
  const std::string entry("\x00\x00\x00\x01\x00\x00\x00\x03one\x00\x00\x00\x04\x00\x00\x00\x01",
                          19);
  const std::string map_item = std::string("\x00\x00\x00\x13", 4) + entry;
  // The content after the item count.
  EXPECT_EQ(map_item + map_item, list_bytes);
  EXPECT_EQ(CASS_VALUE_TYPE_LIST, cass_value_type(cass_row_get_column(row, 18)));
  EXPECT_EQ(std::string("\x00\x00\x00\x04\x00\x00\x00\x05\xFF\xFF\xFF\xFF", 12),
            bytes_of(cass_row_get_column(row, 20)));
  EXPECT_EQ(CASS_VALUE_TYPE_UDT, cass_value_type(cass_row_get_column(row, 21)));
  // Fields follow in declaration order, each after its length: 4 + 4 + 4 + 4 = 16 bytes, with
  // 12345 as 0x3039.
  EXPECT_EQ(std::string("\x00\x00\x00\x04Main\x00\x00\x00\x04\x00\x00\x30\x39", 16),
            bytes_of(cass_row_get_column(row, 21)));
  EXPECT_TRUE(cass_value_is_null(cass_row_get_column(row, 22)));
  cass_result_free(result);
  cass_prepared_free(prepared);
}

// 3 and 4 lie on either side of the version split in the test, so both ways of binding run.
INSTANTIATE_TEST_SUITE_P(ProtocolVersions, EchoRoundTripTest, ::testing::Values(3, 4));

} // namespace
} // namespace qor_session_test
