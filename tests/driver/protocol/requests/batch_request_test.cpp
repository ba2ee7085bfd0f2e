/*
 * Checks the encoded bytes, the errors and the derived properties of batch requests. Batches are
 * filled with simple and bound statements and encoded for a chosen protocol version with a
 * TestCallback, which can override consistency and timestamp and collects the reported errors. The
 * expected body is a type byte, a two-byte statement count, the entries and a trailer, which from
 * protocol 3 on also has flags and optional fields. Two tests work through the C functions and
 * then look at the request behind the handle.
 */
#include "cass.h"
#include "protocol/requests/batch_request.hpp"
#include "protocol/requests/execute_request.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/responses/prepared.hpp"
#include "request_test_support.hpp"

#include <gtest/gtest.h>

using namespace qor_test;

namespace {

using BatchPtr = cass::SharedRefPtr<cass::BatchRequest>;

// Gives a prepared statement with one int column, k, so statements bound from it take an int32 at
// index 0. The id reappears in the encoded entry and serves as the key for find_prepared_query.
cass::SharedRefPtr<cass::Prepared> prepared(const std::string& id, const std::string& query) {
  auto result = prepared_result(4, id, "ks", "t", {{"k", CASS_VALUE_TYPE_INT}}, {0}, {});
  return cass::SharedRefPtr<cass::Prepared>(new cass::Prepared(result.get(), query, nullptr));
}

Encoded encode_batch(const BatchPtr& batch, int version, TestCallback* callback) {
  return encode_body(batch.get(), version, callback);
}

TEST(BatchRequestTest, EmptyBatchTrailers) {
  BatchPtr batch(new cass::BatchRequest(CASS_BATCH_TYPE_UNLOGGED));
  TestCallback callback(batch.get());
  Encoded v2 = encode_batch(batch, 2, &callback);
  // Five bytes: type 01, count 00 00 and the default consistency 00 0A. Protocol 3 appends a flags
  // byte, 00 when no optional field follows, and protocol 1 has no batches.
  EXPECT_EQ(v2.result, 5);
  EXPECT_EQ(hex(v2.bytes), "01 00 00 00 0A");
  EXPECT_EQ(hex(encode_batch(batch, 3, &callback).bytes), "01 00 00 00 0A 00");
  EXPECT_EQ(encode_batch(batch, 1, &callback).message, UNSUPPORTED_PROTOCOL);
}

TEST(BatchRequestTest, TrailerWithSerialConsistencyAndTimestampFromProtocolThree) {
  BatchPtr batch(new cass::BatchRequest(CASS_BATCH_TYPE_LOGGED));
  batch->set_consistency(CASS_CONSISTENCY_QUORUM);
  batch->set_serial_consistency(CASS_CONSISTENCY_LOCAL_SERIAL);
  batch->set_timestamp(0x0A0B);
  TestCallback callback(batch.get());

  Encoded v3 = encode_batch(batch, 3, &callback);
  // Three bytes of type and count, then a trailer of 13: consistency 2, flags 1, serial
  // consistency 2 and timestamp 8. The flags 0x30 are 0x10 for the serial consistency plus 0x20
  // for the timestamp.
  EXPECT_EQ(v3.result, 3 + 13);
  EXPECT_EQ(hex(v3.bytes), "00 00 00 00 04 30 00 09 00 00 00 00 00 00 0A 0B");
  // Protocol 2 has neither field; a retry consistency replaces the batch's.
  callback.set_retry_consistency(CASS_CONSISTENCY_ONE);
  EXPECT_EQ(hex(encode_batch(batch, 2, &callback).bytes), "00 00 00 00 01");
  // The callback's timestamp alone gives flag 0x20.
  batch->set_serial_consistency(0);
  callback.set_timestamp(1);
  EXPECT_EQ(hex(encode_batch(batch, 4, &callback).bytes),
            "00 00 00 00 01 20 00 00 00 00 00 00 00 01");
}

TEST(BatchRequestTest, EntriesOfSimpleAndBoundStatements) {
  cass::SharedRefPtr<cass::QueryRequest> simple(new cass::QueryRequest("Q", 1));
  simple->set(0, cass_int8_t(7));
  simple->set_consistency(CASS_CONSISTENCY_ALL); // not sent
  auto p = prepared("ID", "INSERT");
  cass::SharedRefPtr<cass::ExecuteRequest> bound(new cass::ExecuteRequest(p.get()));
  bound->set(0, cass_int32_t(2));
  cass::SharedRefPtr<cass::QueryRequest> no_values(new cass::QueryRequest("R", 0));

  BatchPtr batch(new cass::BatchRequest(CASS_BATCH_TYPE_LOGGED));
  batch->add_statement(simple.get());
  batch->add_statement(bound.get());
  batch->add_statement(no_values.get());
  TestCallback callback(batch.get());
  Encoded body = encode_batch(batch, 2, &callback);
  // After type and count come three entries. A simple statement is 00, a four-byte length and its
  // text; a bound one is 01, a two-byte length and its id, here 49 44 for "ID". Both go on with a
  // two-byte value count and the values, each behind a four-byte size. The closing 00 0A is the
  // batch's consistency, not the ALL set on the first statement.
  EXPECT_EQ(hex(body.bytes), "00 00 03"
                             " 00 00 00 00 01 51 00 01 00 00 00 01 07"
                             " 01 00 02 49 44 00 01 00 00 00 04 00 00 00 02"
                             " 00 00 00 00 01 52 00 00"
                             " 00 0A");
  EXPECT_EQ(body.result, static_cast<int32_t>(body.bytes.size()));
}

TEST(BatchRequestTest, StatementWithNamedValuesFailsTheBatchInEveryVersion) {
  cass::SharedRefPtr<cass::QueryRequest> named(new cass::QueryRequest("Q", 1));
  ASSERT_EQ(named->set_by_name(cass::StringRef("a"), cass_int32_t(1)), CASS_OK);
  BatchPtr batch(new cass::BatchRequest(CASS_BATCH_TYPE_LOGGED));
  batch->add_statement(named.get());
  for (int version = 2; version <= 4; ++version) {
    // A new callback for each version, so that errors starts empty and each attempt has to report
    // exactly one error.
    TestCallback callback(batch.get());
    EXPECT_EQ(encode_batch(batch, version, &callback).result, -1);
    ASSERT_EQ(callback.errors.size(), 1u);
    EXPECT_EQ(callback.errors[0].first, CASS_ERROR_LIB_BAD_PARAMETERS);
    EXPECT_EQ(callback.errors[0].second, "Batches cannot contain queries with named values");
  }
}

TEST(BatchRequestTest, UnsetValueBelowProtocolFourFailsTheBatch) {
  cass::SharedRefPtr<cass::QueryRequest> statement(new cass::QueryRequest("Q", 1));
  BatchPtr batch(new cass::BatchRequest(CASS_BATCH_TYPE_LOGGED));
  batch->add_statement(statement.get());
  TestCallback callback(batch.get());
  EXPECT_EQ(encode_batch(batch, 3, &callback).error, CASS_ERROR_LIB_PARAMETER_UNSET);
  ASSERT_EQ(callback.errors.size(), 1u);
  EXPECT_EQ(callback.errors[0].second, "Query parameter at index 0 was not set");
  // Protocol 4 can express an unset value, so the same batch that failed under protocol 3 is
  // encoded here.
  EXPECT_GT(encode_batch(batch, 4, &callback).result, 0);
}

TEST(BatchRequestTest, SameBoundStatementTwiceMakesTwoEntriesAndOnePreparedEntry) {
  auto p = prepared("ID", "INSERT INTO t (k) VALUES (?)");
  CassStatement* bound = cass_prepared_bind(cass::to_cass_prepared(p.get()));
  cass_statement_bind_int32(bound, 0, 1);
  CassBatch* batch = cass_batch_new(CASS_BATCH_TYPE_LOGGED);
  EXPECT_EQ(cass_batch_add_statement(batch, bound), CASS_OK);
  EXPECT_EQ(cass_batch_add_statement(batch, bound), CASS_OK);
  EXPECT_EQ(cass_batch_add_statement(batch, nullptr), CASS_ERROR_LIB_BAD_PARAMETERS);
  // Gives up the caller's reference while the batch still lists the statement twice; the lookups
  // and the encoding below depend on the batch's own references.
  cass_statement_free(bound); // the batch keeps it alive

  cass::BatchRequest* impl = cass::to_batch(batch);
  EXPECT_EQ(impl->statements().size(), 2u);
  std::string query;
  EXPECT_TRUE(impl->find_prepared_query("ID", &query));
  EXPECT_EQ(query, "INSERT INTO t (k) VALUES (?)");
  EXPECT_FALSE(impl->find_prepared_query("other", &query));
  TestCallback callback(impl);
  // The first 8 characters of the hex text are the type byte and the count, 2: a repeated
  // statement is not merged.
  EXPECT_EQ(hex(encode_body(impl, 4, &callback).bytes).substr(0, 8), "00 00 02");
  cass_batch_free(batch);
}

TEST(BatchRequestTest, RoutingKeyIsTheFirstOneAStatementCanGive) {
  cass::SharedRefPtr<cass::QueryRequest> first(new cass::QueryRequest("Q", 1));
  first->add_key_index(0); // left unset: no key
  cass::SharedRefPtr<cass::QueryRequest> second(new cass::QueryRequest("R", 1));
  second->add_key_index(0);
  second->set(0, cass_int32_t(6));
  BatchPtr batch(new cass::BatchRequest(CASS_BATCH_TYPE_LOGGED));
  cass::RoutingKey key;
  // An empty batch has no key, and neither has one whose only statement left its key value unset.
  // The search goes on to the second statement, whose int 6 becomes the key bytes 00 00 00 06.
  EXPECT_FALSE(batch->get_routing_key(&key, nullptr));
  batch->add_statement(first.get());
  EXPECT_FALSE(batch->get_routing_key(&key, nullptr));
  batch->add_statement(second.get());
  ASSERT_TRUE(batch->get_routing_key(&key, nullptr));
  EXPECT_EQ(hex(key.to_string()), "00 00 00 06");
}

TEST(BatchRequestTest, CSettersActOnTheRequestFields) {
  CassBatch* batch = cass_batch_new(CASS_BATCH_TYPE_COUNTER);
  cass::BatchRequest* impl = cass::to_batch(batch);
  EXPECT_EQ(impl->type(), CASS_BATCH_TYPE_COUNTER);
  EXPECT_EQ(cass_batch_set_consistency(batch, CASS_CONSISTENCY_TWO), CASS_OK);
  EXPECT_EQ(cass_batch_set_serial_consistency(batch, CASS_CONSISTENCY_SERIAL), CASS_OK);
  EXPECT_EQ(cass_batch_set_timestamp(batch, 42), CASS_OK);
  EXPECT_EQ(cass_batch_set_request_timeout(batch, 10), CASS_OK);
  // The value 3 is accepted with CASS_OK but does not turn the flag on; only cass_true does, as
  // the checks further down show.
  EXPECT_EQ(cass_batch_set_is_idempotent(batch, static_cast<cass_bool_t>(3)), CASS_OK);
  EXPECT_EQ(impl->consistency(), CASS_CONSISTENCY_TWO);
  EXPECT_EQ(impl->serial_consistency(), CASS_CONSISTENCY_SERIAL);
  EXPECT_EQ(impl->timestamp(), 42);
  EXPECT_EQ(impl->request_timeout_ms(12000), 10u);
  EXPECT_FALSE(impl->is_idempotent());
  cass_batch_set_is_idempotent(batch, cass_true);
  EXPECT_TRUE(impl->is_idempotent());
  cass_batch_free(batch);
}

} // namespace
