/* The C-interface half of bench/run.sh: the same three workloads as php_bench.php, through
 * cass_* directly, against a running cluster.
 *
 *   c_bench <host> <port> <reads> <inserts>
 *
 * Prints one line per workload: "<name> <count> <seconds>". The schema (qor_bench.kv and
 * qor_bench.wide with its 5000-row partition) is made by php_bench.php --setup first. */
#include "cass.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void check(CassFuture* future, const char* what) {
  if (cass_future_error_code(future) != CASS_OK) {
    const char* message;
    size_t length;
    cass_future_error_message(future, &message, &length);
    fprintf(stderr, "%s: %.*s\n", what, (int)length, message);
    exit(1);
  }
}

static const CassPrepared* prepare(CassSession* session, const char* cql) {
  CassFuture* future = cass_session_prepare(session, cql);
  check(future, cql);
  const CassPrepared* prepared = cass_future_get_prepared(future);
  cass_future_free(future);
  return prepared;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: c_bench <host> <port> <reads> <inserts>\n");
    return 2;
  }
  int reads = atoi(argv[3]), inserts = atoi(argv[4]);
  CassCluster* cluster = cass_cluster_new();
  cass_cluster_set_contact_points(cluster, argv[1]);
  cass_cluster_set_port(cluster, atoi(argv[2]));
  CassSession* session = cass_session_new();
  CassFuture* connect = cass_session_connect(session, cluster);
  check(connect, "connect");
  cass_future_free(connect);

  /* 1. Synchronous single-row prepared reads. */
  const CassPrepared* select = prepare(session, "SELECT v FROM qor_bench.kv WHERE k = ?");
  double start = now();
  for (int i = 0; i < reads; ++i) {
    CassStatement* statement = cass_prepared_bind(select);
    cass_statement_bind_int32(statement, 0, i % 100);
    CassFuture* future = cass_session_execute(session, statement);
    check(future, "read");
    const CassResult* result = cass_future_get_result(future);
    const CassRow* row = cass_result_first_row(result);
    const char* text;
    size_t length;
    if (row != NULL) cass_value_get_string(cass_row_get_column(row, 0), &text, &length);
    cass_result_free(result);
    cass_future_free(future);
    cass_statement_free(statement);
  }
  printf("sync_reads %d %.6f\n", reads, now() - start);

  /* 2. Prepared inserts, 256 in flight. */
  const CassPrepared* insert = prepare(session, "INSERT INTO qor_bench.kv (k, v) VALUES (?, ?)");
  CassFuture* window[256] = {0};
  start = now();
  for (int i = 0; i < inserts; ++i) {
    CassFuture** slot = &window[i % 256];
    if (*slot != NULL) {
      check(*slot, "insert");
      cass_future_free(*slot);
    }
    CassStatement* statement = cass_prepared_bind(insert);
    cass_statement_bind_int32(statement, 0, 1000 + i);
    cass_statement_bind_string(statement, 1, "inserted value");
    *slot = cass_session_execute(session, statement);
    cass_statement_free(statement);
  }
  for (int i = 0; i < 256; ++i) {
    if (window[i] != NULL) {
      check(window[i], "insert");
      cass_future_free(window[i]);
    }
  }
  printf("async_inserts %d %.6f\n", inserts, now() - start);

  /* 3. A 5000-row page of 10 mixed columns, fetched and read into native values, 20 times. */
  int rounds = 20;
  size_t rows = 0;
  volatile double sink = 0;
  start = now();
  for (int round = 0; round < rounds; ++round) {
    CassStatement* wide = cass_statement_new("SELECT * FROM qor_bench.wide WHERE p = 0", 0);
    cass_statement_set_paging_size(wide, 5000);
    CassFuture* future = cass_session_execute(session, wide);
    check(future, "page");
    const CassResult* page = cass_future_get_result(future);
    cass_future_free(future);
    cass_statement_free(wide);
    CassIterator* it = cass_iterator_from_result(page);
    while (cass_iterator_next(it)) {
      const CassRow* row = cass_iterator_get_row(it);
      cass_int32_t i32;
      cass_int64_t i64;
      cass_double_t d;
      cass_bool_t b;
      const char* s;
      size_t n;
      CassUuid u;
      cass_value_get_int32(cass_row_get_column(row, 0), &i32);
      cass_value_get_int32(cass_row_get_column(row, 1), &i32);
      cass_value_get_string(cass_row_get_column(row, 2), &s, &n);
      cass_value_get_int64(cass_row_get_column(row, 3), &i64);
      cass_value_get_double(cass_row_get_column(row, 4), &d);
      cass_value_get_bool(cass_row_get_column(row, 5), &b);
      cass_value_get_int64(cass_row_get_column(row, 6), &i64);
      cass_value_get_uuid(cass_row_get_column(row, 7), &u);
      cass_value_get_string(cass_row_get_column(row, 8), &s, &n);
      cass_value_get_int32(cass_row_get_column(row, 9), &i32);
      sink += d + (double)i32 + (double)b;
      ++rows;
    }
    cass_iterator_free(it);
    cass_result_free(page);
  }
  printf("page_rows %zu %.6f\n", rows, now() - start);

  cass_prepared_free(select);
  cass_prepared_free(insert);
  CassFuture* close = cass_session_close(session);
  cass_future_wait(close);
  cass_future_free(close);
  cass_session_free(session);
  cass_cluster_free(cluster);
  return 0;
}
