// Statements through the C interface: settings, names of values, routing keys and the values
// list.
#include "cass.h"
#include "policies/retry_policy.hpp"
#include "protocol/requests/execute_request.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/responses/prepared.hpp"
#include "request_test_support.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace qor_test;

namespace {

// unique_ptr does not call the deleter for a null pointer, so a handle may hold the null of a
// refused statement.
struct StatementDeleter {
  void operator()(CassStatement* statement) const { cass_statement_free(statement); }
};
using StatementHandle = std::unique_ptr<CassStatement, StatementDeleter>;

// The number of positions comes from values and not from the query text: the default query has no
// markers, yet the tests bind to it.
StatementHandle simple(size_t values, const char* query = "SELECT * FROM t") {
  return StatementHandle(cass_statement_new(query, values));
}

// Borrowed pointer: the handle keeps ownership and must outlive it.
cass::Statement* impl(const StatementHandle& statement) {
  return cass::to_statement(statement.get());
}

// The cast is unchecked and holds for simple statements only. One made by cass_prepared_bind has
// the EXECUTE opcode and must not be passed here.
cass::QueryRequest* query_impl(const StatementHandle& statement) {
  return static_cast<cass::QueryRequest*>(impl(statement));
}

// The values list at a protocol version, through a callback of the statement's own.
Encoded values(const StatementHandle& statement, int protocol_version, TestCallback* callback) {
  // Collects the values list alone, without the query text or the flags around it, so the expected
  // bytes start at the first value's length.
  cass::BufferVec bufs;
  return encoded(
      impl(statement)->encode_values(protocol_version, callback->encode_context(), &bufs), bufs,
      callback);
}

// For statements that must have a key. A missing one is reported but does not stop the test, so
// the string returned then means nothing. A cache passed in keeps the collections encoded on the
// way.
std::string routing_key(const StatementHandle& statement, cass::EncodingCache* cache = nullptr) {
  cass::RoutingKey key;
  EXPECT_TRUE(impl(statement)->get_routing_key(&key, cache));
  return key.to_string();
}

// Asks without a cache, so the question leaves no encoded values behind for a later step to pick
// up.
bool has_routing_key(const StatementHandle& statement) {
  cass::RoutingKey key;
  return impl(statement)->get_routing_key(&key, nullptr);
}

TEST(StatementTest, NewSimpleStatementHasTheRequestDefaults) {
  StatementHandle statement = simple(2);
  cass::Statement* s = impl(statement);
  EXPECT_EQ(s->opcode(), cass::CQL_OPCODE_QUERY);
  EXPECT_EQ(s->kind(), cass::Statement::KIND_SIMPLE);
  EXPECT_EQ(s->consistency(), CASS_CONSISTENCY_LOCAL_ONE);
  EXPECT_EQ(s->serial_consistency(), 0);
  // INT64_MIN stands for "no timestamp", which leaves other negative values usable: the next test
  // stores -5.
  EXPECT_EQ(s->timestamp(), INT64_MIN);
  EXPECT_EQ(s->page_size(), -1);
  EXPECT_TRUE(s->paging_state().empty());
  EXPECT_TRUE(s->keyspace().empty());
  EXPECT_FALSE(s->custom_payload());
  EXPECT_FALSE(s->retry_policy());
  EXPECT_FALSE(s->is_idempotent());
  // With no timeout of its own the statement hands back the default passed in.
  EXPECT_EQ(s->request_timeout_ms(12000), 12000u);
  EXPECT_EQ(s->elements_count(), 2u);
  // The one reference belongs to the handle.
  EXPECT_EQ(s->ref_count(), 1);
}

TEST(StatementTest, SettersStoreWhatTheyAreGiven) {
  StatementHandle statement = simple(1);
  cass::Statement* s = impl(statement);
  EXPECT_EQ(cass_statement_set_consistency(statement.get(), CASS_CONSISTENCY_QUORUM), CASS_OK);
  EXPECT_EQ(cass_statement_set_serial_consistency(statement.get(), CASS_CONSISTENCY_SERIAL),
            CASS_OK);
  EXPECT_EQ(cass_statement_set_paging_size(statement.get(), 50), CASS_OK);
  // The token is binary and has a NUL in the middle, so its length has to be given; read as a C
  // string it would end after one byte.
  EXPECT_EQ(cass_statement_set_paging_state_token(statement.get(), "\x01\x00\x02", 3), CASS_OK);
  EXPECT_EQ(cass_statement_set_timestamp(statement.get(), -5), CASS_OK);
  // Zero is a setting in its own right and not "unset": request_timeout_ms must then return 0
  // instead of the 12000 passed to it.
  EXPECT_EQ(cass_statement_set_request_timeout(statement.get(), 0), CASS_OK);
  EXPECT_EQ(cass_statement_set_keyspace(statement.get(), "ks"), CASS_OK);
  EXPECT_EQ(s->consistency(), CASS_CONSISTENCY_QUORUM);
  EXPECT_EQ(s->serial_consistency(), CASS_CONSISTENCY_SERIAL);
  EXPECT_EQ(s->page_size(), 50);
  EXPECT_EQ(s->paging_state(), std::string("\x01\x00\x02", 3));
  EXPECT_EQ(s->timestamp(), -5);
  EXPECT_EQ(s->request_timeout_ms(12000), 0u);
  EXPECT_EQ(s->keyspace(), "ks");

  // Only 1 counts as true.
  EXPECT_EQ(cass_statement_set_is_idempotent(statement.get(), static_cast<cass_bool_t>(2)),
            CASS_OK);
  EXPECT_FALSE(s->is_idempotent());
  cass_statement_set_is_idempotent(statement.get(), cass_true);
  EXPECT_TRUE(s->is_idempotent());
}

TEST(StatementTest, CustomPayloadIsSharedNotCopied) {
  StatementHandle statement = simple(0);
  CassCustomPayload* payload = cass_custom_payload_new();
  cass_statement_set_custom_payload(statement.get(), payload);
  // The item is added after the payload was attached, and the statement must still see it. Freeing
  // the payload next gives up the creator's reference only.
  cass_custom_payload_set(payload, "k", reinterpret_cast<const cass_byte_t*>("v"), 1);
  cass_custom_payload_free(payload);
  ASSERT_TRUE(impl(statement)->custom_payload());
  EXPECT_EQ(impl(statement)->custom_payload()->item_count(), 1u);
  // Null detaches the payload.
  cass_statement_set_custom_payload(statement.get(), nullptr);
  EXPECT_FALSE(impl(statement)->custom_payload());
}

TEST(StatementTest, RetryPolicyIsSharedAndReleasedWhenReplaced) {
  CassRetryPolicy* policy = cass_retry_policy_fallthrough_new();
  cass::RetryPolicy* policy_impl = cass::to_retry_policy(policy);
  StatementHandle statement = simple(0);
  CassBatch* batch = cass_batch_new(CASS_BATCH_TYPE_LOGGED);
  EXPECT_EQ(cass_statement_set_retry_policy(statement.get(), policy), CASS_OK);
  // Setting the same policy twice must not leave an extra reference. The count of 3 below is one
  // for the creator, one for the statement and one for the batch.
  EXPECT_EQ(cass_statement_set_retry_policy(statement.get(), policy), CASS_OK);
  EXPECT_EQ(cass_batch_set_retry_policy(batch, policy), CASS_OK);
  EXPECT_EQ(policy_impl->ref_count(), 3);
  EXPECT_EQ(impl(statement)->retry_policy().get(), policy_impl);
  cass_retry_policy_free(policy); // the statement and the batch keep it
  EXPECT_EQ(policy_impl->type(), cass::RetryPolicy::FALLTHROUGH);
  cass_statement_set_retry_policy(statement.get(), nullptr);
  EXPECT_FALSE(impl(statement)->retry_policy());
  // The creator's reference and the statement's are gone, so the batch holds the last one.
  // policy_impl must not be touched once the batch is freed.
  EXPECT_EQ(policy_impl->ref_count(), 1);
  cass_batch_free(batch);
}

TEST(StatementTest, PagingStateIsCopiedFromAResult) {
  BodyBuilder body;
  // Flag 0x0002 announces a paging state and 0x0004 leaves out the column metadata. The column
  // count 1 is therefore followed directly by the paging state, and then by a row count of 0.
  body.int_(cass::CASS_RESULT_KIND_ROWS).int_(0x0002 | 0x0004).int_(1).bytes("PAGE").int_(0);
  cass::SharedRefPtr<cass::ResultResponse> result(new cass::ResultResponse());
  std::string bytes = bytes_of(body.bytes());
  ASSERT_TRUE(result->decode_body(4, bytes.data(), bytes.size()));

  StatementHandle statement = simple(0);
  cass_statement_set_paging_state(statement.get(),
                                  reinterpret_cast<const CassResult*>(result.get()));
  // The result is released before the paging state is read, so the statement has to hold a copy of
  // its own.
  result.reset();
  EXPECT_EQ(impl(statement)->paging_state(), "PAGE");
}

TEST(StatementTest, NamesGetPositionsInTheOrderTheyAreFirstBound) {
  StatementHandle statement = simple(2);
  EXPECT_EQ(cass_statement_bind_int32_by_name(statement.get(), "id", 1), CASS_OK);
  // Unquoted names match without regard to case, so ID finds the position that id took and
  // overwrites 1 with 2. The quoted form below is matched exactly and takes the next free
  // position.
  EXPECT_EQ(cass_statement_bind_int32_by_name(statement.get(), "ID", 2), CASS_OK);
  EXPECT_EQ(query_impl(statement)->value_name_count(), 1u);
  EXPECT_EQ(cass_statement_bind_int32_by_name(statement.get(), "\"ID\"", 3), CASS_OK);
  EXPECT_EQ(query_impl(statement)->value_name_count(), 2u);

  const cass::AbstractData::ElementVec& elements = impl(statement)->elements();
  // An element's buffer holds the value as it is sent: a four-byte length and then the content,
  // here 4 and the int 2.
  EXPECT_EQ(hex(std::string(elements[0].buffer().data(), elements[0].buffer().size())),
            "00 00 00 04 00 00 00 02");
  EXPECT_EQ(hex(std::string(elements[1].buffer().data(), elements[1].buffer().size())),
            "00 00 00 04 00 00 00 03");
  // Every position is named now.
  EXPECT_EQ(cass_statement_bind_int32_by_name(statement.get(), "other", 4),
            CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME);
}

TEST(StatementTest, AByNameBindSwitchesToNamedValuesEvenWhenItFails) {
  // With no positions at all the bind has to fail, which shows that the switch to names does not
  // wait for a successful bind.
  StatementHandle statement = simple(0);
  EXPECT_FALSE(impl(statement)->has_names());
  EXPECT_EQ(cass_statement_bind_int32_by_name(statement.get(), "a", 1),
            CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME);
  EXPECT_TRUE(impl(statement)->has_names());
}

TEST(StatementTest, ByNameNFormsTakeCountedNames) {
  // The count decides where the name ends: four characters of name_and_more bind the parameter
  // called name.
  StatementHandle statement = simple(2);
  EXPECT_EQ(cass_statement_bind_string_by_name_n(statement.get(), "name_and_more", 4, "text"),
            CASS_OK);
  EXPECT_EQ(cass_statement_bind_custom_by_name_n(statement.get(), "other", 5, "cls", 3,
                                                 reinterpret_cast<const cass_byte_t*>("\x01"), 1),
            CASS_OK);
  // A null name is refused even though its count is 3, so the count alone must not lead to a read.
  EXPECT_EQ(cass_statement_bind_null_by_name_n(statement.get(), nullptr, 3),
            CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME);
  TestCallback callback(impl(statement));
  Encoded body = encode_body(impl(statement), 4, &callback);
  // The sizes are needed because the literals contain NULs: 2 + 4 + 4 + 4 = 14 here and 2 + 5 + 4
  // + 1 = 12 below. A hex escape also swallows any hex digits after it, so a name starting with a
  // to f would need the literal split.
  EXPECT_NE(body.bytes.find(std::string("\x00\x04name\x00\x00\x00\x04text", 14)),
            std::string::npos);
  EXPECT_NE(body.bytes.find(std::string("\x00\x05other\x00\x00\x00\x01\x01", 12)),
            std::string::npos);
}

TEST(StatementTest, ResetDropsNamesPastTheNewCountAndKeepsKeyIndices) {
  StatementHandle statement = simple(3);
  // Index 2 is valid now, with three positions. The reset to one position keeps it in the list,
  // although it then points past the end.
  ASSERT_EQ(cass_statement_add_key_index(statement.get(), 2), CASS_OK);
  cass_statement_bind_int32_by_name(statement.get(), "a", 1);
  cass_statement_bind_int32_by_name(statement.get(), "b", 2);
  cass_statement_bind_int32_by_name(statement.get(), "c", 3);

  EXPECT_EQ(cass_statement_reset_parameters(statement.get(), 1), CASS_OK);
  EXPECT_EQ(impl(statement)->elements_count(), 1u);
  // The surviving position keeps its name a but loses its value 1.
  EXPECT_TRUE(impl(statement)->elements()[0].is_unset());
  EXPECT_EQ(impl(statement)->key_indices(), cass::Statement::KeyIndexVec{2});
  EXPECT_EQ(query_impl(statement)->value_name_count(), 1u);
  // b lost its position: nothing takes it, and the body names a alone.
  EXPECT_EQ(cass_statement_bind_int32_by_name(statement.get(), "b", 2),
            CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME);
  EXPECT_FALSE(has_routing_key(statement)); // the key index lies past the count
  TestCallback callback(impl(statement));
  Encoded body = encode_body(impl(statement), 4, &callback);
  // Ten bytes print as 10 * 3 - 1 = 29 characters. They are the flags 0x41 (values 0x01 and names
  // 0x40), the count 1, the one-byte name a (61), and the length -2 that marks a value as unset.
  EXPECT_EQ(hex(body.bytes).substr(hex(body.bytes).size() - 29), "41 00 01 00 01 61 FF FF FF FE");

  // Growing again brings back empty positions but not the dropped names: b has to be bound anew
  // and takes the first unnamed position, right after a.
  EXPECT_EQ(cass_statement_reset_parameters(statement.get(), 3), CASS_OK);
  EXPECT_EQ(impl(statement)->elements_count(), 3u);
  EXPECT_EQ(cass_statement_bind_int32_by_name(statement.get(), "b", 2), CASS_OK);
  EXPECT_EQ(query_impl(statement)->value_name_count(), 2u);
}

TEST(StatementTest, KeyIndicesAndKeyspaceAreRefusedWhereTheyDoNotBelong) {
  StatementHandle statement = simple(2);
  // Two positions allow the indices 0 and 1, so 2 is the first one refused.
  EXPECT_EQ(cass_statement_add_key_index(statement.get(), 2), CASS_ERROR_LIB_BAD_PARAMETERS);
  EXPECT_EQ(cass_statement_add_key_index(statement.get(), 1), CASS_OK);
  EXPECT_EQ(cass_statement_add_key_index(statement.get(), 1), CASS_OK);
  // A repeated index is kept and not merged, in the order the calls were made.
  EXPECT_EQ(impl(statement)->key_indices(), (cass::Statement::KeyIndexVec{1, 1}));

  // The result declares column a as partition key index 0 in keyspace ks. The bound statement
  // takes both from here.
  auto result = prepared_result(4, "id", "ks", "t", {{"a", CASS_VALUE_TYPE_INT}}, {0}, {});
  cass::SharedRefPtr<cass::Prepared> prepared(new cass::Prepared(result.get(), "Q", nullptr));
  StatementHandle bound(cass_prepared_bind(cass::to_cass_prepared(prepared.get())));
  EXPECT_EQ(cass_statement_add_key_index(bound.get(), 0), CASS_ERROR_LIB_BAD_PARAMETERS);
  EXPECT_EQ(cass_statement_set_keyspace(bound.get(), "other"), CASS_ERROR_LIB_BAD_PARAMETERS);
  // The refused calls must leave the prepared values as they were.
  EXPECT_EQ(impl(bound)->keyspace(), "ks");
  EXPECT_EQ(impl(bound)->key_indices(), cass::Statement::KeyIndexVec{0});
}

TEST(StatementTest, BoundStatementChecksValuesAgainstTheParameterTypes) {
  // The two parameters differ only in case, which separates unquoted from quoted lookup. Both
  // types accept an int64, so one unquoted bind can fill both.
  auto result =
      prepared_result(4, "id", "ks", "t",
                      {{"k", CASS_VALUE_TYPE_BIGINT}, {"K", CASS_VALUE_TYPE_TIMESTAMP}}, {}, {});
  cass::SharedRefPtr<cass::Prepared> prepared(new cass::Prepared(result.get(), "Q", nullptr));
  StatementHandle bound(cass_prepared_bind(cass::to_cass_prepared(prepared.get())));
  EXPECT_EQ(impl(bound)->opcode(), cass::CQL_OPCODE_EXECUTE);
  EXPECT_EQ(impl(bound)->elements_count(), 2u);

  // No widening takes place: an int32 is refused for a bigint parameter although its value would
  // fit.
  EXPECT_EQ(cass_statement_bind_int32(bound.get(), 0, 1), CASS_ERROR_LIB_INVALID_VALUE_TYPE);
  EXPECT_EQ(cass_statement_bind_int64(bound.get(), 0, 1), CASS_OK);
  EXPECT_EQ(cass_statement_bind_int64(bound.get(), 2, 1), CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS);
  // An unquoted name sets both parameters; a quoted one the exact match only.
  EXPECT_EQ(cass_statement_bind_int64_by_name(bound.get(), "k", 7), CASS_OK);
  EXPECT_EQ(cass_statement_bind_null_by_name(bound.get(), "\"K\""), CASS_OK);
  // The null reached K alone, so k still holds the 7 from the unquoted bind.
  EXPECT_FALSE(impl(bound)->elements()[0].is_null());
  EXPECT_TRUE(impl(bound)->elements()[1].is_null());
  EXPECT_EQ(cass_statement_bind_int64_by_name(bound.get(), "none", 7),
            CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME);
  // Names resolve to positions: EXECUTE sends no names.
  EXPECT_FALSE(impl(bound)->has_names());
}

TEST(StatementTest, RoutingKeyOfOneValueIsItsContent) {
  StatementHandle statement = simple(2);
  cass_statement_add_key_index(statement.get(), 0);
  EXPECT_FALSE(has_routing_key(statement)); // unset
  cass_statement_bind_int32(statement.get(), 0, 5);
  // A single component goes in bare: the four-byte length that precedes the value in its element
  // buffer is left out.
  EXPECT_EQ(hex(routing_key(statement)), "00 00 00 05");
  cass_statement_bind_null(statement.get(), 0);
  // A null gives no key, just as an unset value does, even though an earlier bind had produced
  // one.
  EXPECT_FALSE(has_routing_key(statement));
  EXPECT_FALSE(has_routing_key(simple(1))); // no key indices
}

TEST(StatementTest, RoutingKeyOfSeveralValuesIsTheCompositeForm) {
  StatementHandle statement = simple(2);
  cass_statement_add_key_index(statement.get(), 0);
  cass_statement_add_key_index(statement.get(), 1);
  cass_statement_bind_int32(statement.get(), 0, 5);
  EXPECT_FALSE(has_routing_key(statement)); // the second component is unset
  cass_statement_bind_int32(statement.get(), 1, 6);
  // Each component is written as a two-byte length, its bytes and a closing zero byte, which makes
  // 2 + 4 + 1 = 7 bytes for an int.
  EXPECT_EQ(hex(routing_key(statement)), "00 04 00 00 00 05 00 00 04 00 00 00 06 00");
}

// Keys of up to 64 bytes (a uuid here) are built inside the key object; a composite of more
// components than are kept inline while it is built still comes out whole.
TEST(StatementTest, RoutingKeysStayInlineAndLongCompositesStayWhole) {
  StatementHandle statement = simple(1);
  cass_statement_add_key_index(statement.get(), 0);
  CassUuid uuid;
  ASSERT_EQ(CASS_OK, cass_uuid_from_string("00112233-4455-6677-8899-aabbccddeeff", &uuid));
  cass_statement_bind_uuid(statement.get(), 0, uuid);
  cass::RoutingKey key;
  ASSERT_TRUE(impl(statement)->get_routing_key(&key, nullptr));
  EXPECT_EQ(hex(key.to_string()), "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
  const void* bytes = key.data();
  // The data counts as inline if its address lies from &key up to, but not including, &key + 1. A
  // buffer on the heap would fall outside.
  EXPECT_TRUE(bytes >= static_cast<const void*>(&key) &&
              bytes < static_cast<const void*>(&key + 1));

  // Keep this at 10 or below: the expected text puts a 0 before the index to print one byte, and
  // an index of 10 would give 010.
  const size_t components = 10;
  StatementHandle composite = simple(components);
  std::string expected;
  for (size_t i = 0; i < components; ++i) {
    cass_statement_add_key_index(composite.get(), i);
    cass_statement_bind_int32(composite.get(), i, static_cast<cass_int32_t>(i));
    expected += std::string("00 04 00 00 00 0") + std::to_string(i) + " 00";
    // hex puts a space between bytes but none at the end, so the last component gets none.
    if (i + 1 < components) expected += " ";
  }
  EXPECT_EQ(hex(routing_key(composite)), expected);
}

TEST(StatementTest, ComponentTooLongForItsLengthGivesNoRoutingKey) {
  StatementHandle statement = simple(2);
  cass_statement_add_key_index(statement.get(), 0);
  cass_statement_add_key_index(statement.get(), 1);
  // One byte more than a component's two-byte length can state. The key has to be refused as a
  // whole, because a shortened length would route to the wrong place.
  std::string large(65536, 'x');
  cass_statement_bind_int32(statement.get(), 0, 5);
  cass_statement_bind_bytes(statement.get(), 1, reinterpret_cast<const cass_byte_t*>(large.data()),
                            large.size());
  EXPECT_FALSE(has_routing_key(statement));
  cass_statement_bind_bytes(statement.get(), 1, reinterpret_cast<const cass_byte_t*>(large.data()),
                            65535);
  // The int component takes 2 + 4 + 1 = 7 bytes and the large one its length, 65535 bytes of
  // content and the closing zero: 65545 in all.
  EXPECT_EQ(routing_key(statement).size(), 7u + 2 + 65535 + 1);
}

TEST(StatementTest, BoundCollectionIsWrittenAsItStandsAndEncodedOncePerRequest) {
  StatementHandle statement = simple(1);
  cass_statement_add_key_index(statement.get(), 0);
  CassCollection* list = cass_collection_new(CASS_COLLECTION_TYPE_LIST, 2);
  cass_collection_append_int32(list, 1);
  ASSERT_EQ(cass_statement_bind_collection(statement.get(), 0, list), CASS_OK);
  // The statement refers to the collection and does not copy it, so this element has to be sent
  // too. Freeing the collection afterwards is fine, as the statement holds a reference.
  cass_collection_append_int32(list, 2); // after the bind
  cass_collection_free(list);

  TestCallback callback(impl(statement));
  // Computing the key encodes the list and leaves the result in the callback's cache, so this call
  // has to come before the values are encoded.
  std::string key = routing_key(statement, &callback.cache);
  EXPECT_EQ(hex(key), "00 00 00 02 00 00 00 04 00 00 00 01 00 00 00 04 00 00 00 02");
  ASSERT_EQ(callback.cache.size(), 1u);
  // The values list takes the cached bytes from protocol 3.
  Encoded v4 = values(statement, 4, &callback);
  // The count takes 4 bytes and each int 4 + 4, so the list is 4 + 2 * 8 = 20 = 0x14 bytes, the
  // same bytes as in the key.
  EXPECT_EQ(hex(v4.bytes), "00 00 00 14 " + hex(key));
}

TEST(StatementTest, ProtocolTwoWritesCollectionsInItsOwnFormEvenWhenTheKeyCachedThem) {
  StatementHandle statement = simple(1);
  cass_statement_add_key_index(statement.get(), 0);
  CassCollection* list = cass_collection_new(CASS_COLLECTION_TYPE_LIST, 1);
  cass_collection_append_int32(list, 1);
  cass_statement_bind_collection(statement.get(), 0, list);
  cass_collection_free(list);

  TestCallback callback(impl(statement));
  // The returned key is not needed; the call is here to fill the cache with the form that has
  // four-byte counts and lengths.
  routing_key(statement, &callback.cache);
  Encoded v2 = values(statement, 2, &callback);
  // Protocol 2 uses two-byte counts and lengths inside a collection: 2 + 2 + 4 = 8 bytes. The
  // cached form would have been 4 + 4 + 4 = 12 bytes.
  EXPECT_EQ(hex(v2.bytes), "00 00 00 08 00 01 00 04 00 00 00 01");
}

TEST(StatementTest, UnsetValuesInTheValuesList) {
  StatementHandle statement = simple(2);
  cass_statement_bind_int32(statement.get(), 0, 1);
  TestCallback callback(impl(statement));
  // Protocol 3 has no way to send an unset value, so the list fails and the message names the
  // zero-based index of the second parameter.
  Encoded v3 = values(statement, 3, &callback);
  EXPECT_EQ(v3.error, CASS_ERROR_LIB_PARAMETER_UNSET);
  ASSERT_EQ(callback.errors.size(), 1u);
  EXPECT_EQ(callback.errors[0].first, CASS_ERROR_LIB_PARAMETER_UNSET);
  EXPECT_EQ(callback.errors[0].second, "Query parameter at index 1 was not set");

  Encoded v4 = values(statement, 4, &callback);
  EXPECT_EQ(v4.result, 12);
  // From protocol 4 an unset value is sent as the length -2 (FF FF FF FE) with no content, so the
  // list takes 4 + 4 + 4 = 12 bytes.
  EXPECT_EQ(hex(v4.bytes), "00 00 00 04 00 00 00 01 FF FF FF FE");
  // With no parameters nothing can be unset, so even protocol 3 succeeds, with a list of length 0.
  EXPECT_EQ(values(simple(0), 3, &callback).result, 0);
}

TEST(StatementTest, ParameterCountsTheProtocolCannotCarryAreRefused) {
  // The count of values is a two-byte field on the wire, so 65535 is the most a statement may
  // have.
  EXPECT_EQ(cass_statement_new("Q", 65536), nullptr);
  StatementHandle statement(cass_statement_new("Q", 65535));
  ASSERT_TRUE(statement);
  EXPECT_EQ(cass_statement_reset_parameters(statement.get(), 65536), CASS_ERROR_LIB_BAD_PARAMETERS);
  // A refused reset leaves the positions as they were.
  EXPECT_EQ(impl(statement)->elements_count(), 65535u);
  EXPECT_EQ(cass_statement_bind_int32(nullptr, 0, 1), CASS_ERROR_LIB_BAD_PARAMETERS);
  EXPECT_EQ(cass_statement_bind_int32_by_name(nullptr, "a", 1), CASS_ERROR_LIB_BAD_PARAMETERS);
}

TEST(StatementTest, SimpleStatementTakesAnyKindOfValue) {
  StatementHandle statement = simple(1);
  // A simple statement knows no parameter types, so a uuid and then a string may go to the same
  // position; the later bind replaces the earlier one.
  CassUuid uuid = {1, 2};
  EXPECT_EQ(cass_statement_bind_uuid(statement.get(), 0, uuid), CASS_OK);
  EXPECT_EQ(cass_statement_bind_string_n(statement.get(), 0, "abc", 2), CASS_OK);
  // Two of the three characters were asked for, so the length is 2 and the content 61 62.
  EXPECT_EQ(hex(std::string(impl(statement)->elements()[0].buffer().data(),
                            impl(statement)->elements()[0].buffer().size())),
            "00 00 00 02 61 62");
  EXPECT_EQ(cass_statement_bind_bool(statement.get(), 1, cass_true),
            CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS);
}

} // namespace
