/* The C-interface half of bench/run.sh: the driver's figures on three workloads and the memory of
 * one session, against a running cluster.
 *
 *   c_bench setup <host> <port>                   makes qor_bench.kv and qor_bench.wide
 *   c_bench run <host> <port> <reads> <inserts> <pages>      (a count of 0 skips that workload)
 *
 * "run" prints "rss_session <bytes>" (resident memory added by connecting one session with the
 * default settings), then one line per workload:
 *   "<name> <count> <seconds> <cpu seconds> <context switches> <errors>"
 * where count is requests (w1, w2) or rows (w3), and the CPU time and the voluntary plus
 * involuntary context switches are those of the whole process (every driver thread) over the
 * workload. */
#include "cass.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#define WINDOW 256
#define PAGE_ROWS 5000

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Wall time, CPU time and context switches of the process at one moment. */
struct sample {
  double wall, cpu;
  long switches;
};

static struct sample take_sample(void) {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  struct sample s;
  s.wall = now();
  s.cpu = (double)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
          (double)(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  s.switches = u.ru_nvcsw + u.ru_nivcsw;
  return s;
}

static void report(const char* name, long count, struct sample start, long errors) {
  struct sample end = take_sample();
  printf("%s %ld %.6f %.6f %ld %ld\n", name, count, end.wall - start.wall, end.cpu - start.cpu,
         end.switches - start.switches, errors);
  fflush(stdout);
}

static long resident_bytes(void) {
  long size = 0, resident = 0;
  FILE* f = fopen("/proc/self/statm", "r");
  if (f == NULL) return 0;
  if (fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
  fclose(f);
  return resident * sysconf(_SC_PAGESIZE);
}

static int failed(CassFuture* future, const char* what) {
  CassError rc = cass_future_error_code(future);
  if (rc == CASS_OK) return 0;
  const char* message;
  size_t length;
  cass_future_error_message(future, &message, &length);
  fprintf(stderr, "%s: %s: %.*s\n", what, cass_error_desc(rc), (int)length, message);
  return 1;
}

static void run_or_exit(CassSession* session, CassStatement* statement, const char* what) {
  CassFuture* future = cass_session_execute(session, statement);
  cass_statement_free(statement);
  if (failed(future, what)) exit(1);
  cass_future_free(future);
}

static const CassPrepared* prepare(CassSession* session, const char* cql) {
  CassFuture* future = cass_session_prepare(session, cql);
  if (failed(future, cql)) exit(1);
  const CassPrepared* prepared = cass_future_get_prepared(future);
  cass_future_free(future);
  return prepared;
}

/* Keys 0..99 of kv for the reads; one partition of PAGE_ROWS rows of ten columns in wide. */
static void setup(CassSession* session) {
  static const char* ddl[] = {
      "CREATE KEYSPACE IF NOT EXISTS qor_bench WITH replication = "
      "{'class': 'SimpleStrategy', 'replication_factor': 1}",
      "CREATE TABLE IF NOT EXISTS qor_bench.kv (k int PRIMARY KEY, v text)",
      "CREATE TABLE IF NOT EXISTS qor_bench.wide (p int, c int, t text, b bigint, d double, "
      "f boolean, ts timestamp, u uuid, t2 text, i int, PRIMARY KEY (p, c))"};
  for (size_t i = 0; i < sizeof ddl / sizeof ddl[0]; ++i)
    run_or_exit(session, cass_statement_new(ddl[i], 0), ddl[i]);
  const CassPrepared* kv = prepare(session, "INSERT INTO qor_bench.kv (k, v) VALUES (?, ?)");
  for (int k = 0; k < 100; ++k) {
    char text[32];
    snprintf(text, sizeof text, "value %d", k);
    CassStatement* s = cass_prepared_bind(kv);
    cass_statement_bind_int32(s, 0, k);
    cass_statement_bind_string(s, 1, text);
    run_or_exit(session, s, "insert kv");
  }
  cass_prepared_free(kv);
  const CassPrepared* wide = prepare(session, "INSERT INTO qor_bench.wide (p, c, t, b, d, f, ts, "
                                              "u, t2, i) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  CassUuidGen* gen = cass_uuid_gen_new();
  for (int c = 0; c < PAGE_ROWS; ++c) {
    char text[32];
    CassUuid u;
    cass_uuid_gen_random(gen, &u);
    snprintf(text, sizeof text, "row %d", c);
    CassStatement* s = cass_prepared_bind(wide);
    cass_statement_bind_int32(s, 0, 0);
    cass_statement_bind_int32(s, 1, c);
    cass_statement_bind_string(s, 2, text);
    cass_statement_bind_int64(s, 3, (cass_int64_t)c * 1000003);
    cass_statement_bind_double(s, 4, c / 7.0);
    cass_statement_bind_bool(s, 5, c % 2 == 0 ? cass_true : cass_false);
    cass_statement_bind_int64(s, 6, (1700000000LL + c) * 1000);
    cass_statement_bind_uuid(s, 7, u);
    cass_statement_bind_string(s, 8, "xxxxxxxxxxxxxxxx");
    cass_statement_bind_int32(s, 9, c * 3);
    run_or_exit(session, s, "insert wide");
  }
  cass_uuid_gen_free(gen);
  cass_prepared_free(wide);
}

/* W1: one prepared single-row SELECT at a time, the way a PHP web request reads. */
static void sync_reads(CassSession* session, int reads) {
  const CassPrepared* select = prepare(session, "SELECT v FROM qor_bench.kv WHERE k = ?");
  long errors = 0;
  struct sample start = take_sample();
  for (int i = 0; i < reads; ++i) {
    CassStatement* statement = cass_prepared_bind(select);
    cass_statement_bind_int32(statement, 0, i % 100);
    CassFuture* future = cass_session_execute(session, statement);
    cass_statement_free(statement);
    const CassResult* result = failed(future, "read") ? NULL : cass_future_get_result(future);
    const CassRow* row = cass_result_first_row(result);
    const char* text;
    size_t length;
    if (row == NULL ||
        cass_value_get_string(cass_row_get_column(row, 0), &text, &length) != CASS_OK)
      ++errors;
    cass_result_free(result);
    cass_future_free(future);
  }
  report("w1", reads, start, errors);
  cass_prepared_free(select);
}

/* W2: prepared INSERTs, WINDOW in flight, the application thread waiting for the oldest before it
 * sends the next. (A window refilled from completion callbacks measured slower: the callback's
 * free and wake-up run on the IO thread, which bounds this workload.) A first unreported pass
 * writes every key, so that the measured one overwrites rows as the simulator's own INSERT limit
 * does (new rows cost it more). */
static void windowed_inserts(CassSession* session, int inserts, int report_it) {
  const CassPrepared* insert = prepare(session, "INSERT INTO qor_bench.kv (k, v) VALUES (?, ?)");
  CassFuture* window[WINDOW] = {0};
  long errors = 0;
  struct sample start = take_sample();
  for (int i = 0; i < inserts + WINDOW; ++i) {
    CassFuture** slot = &window[i % WINDOW];
    if (*slot != NULL) {
      errors += cass_future_error_code(*slot) != CASS_OK;
      cass_future_free(*slot);
      *slot = NULL;
    }
    if (i >= inserts) continue;
    CassStatement* statement = cass_prepared_bind(insert);
    cass_statement_bind_int32(statement, 0, 1000 + i);
    cass_statement_bind_string(statement, 1, "inserted value");
    *slot = cass_session_execute(session, statement);
    cass_statement_free(statement);
  }
  if (report_it) report("w2", inserts, start, errors);
  cass_prepared_free(insert);
}

/* Reads every value of one row of wide; false when a value is missing or of the wrong type. */
static int read_row(const CassRow* row, double* sink) {
  cass_int32_t p, c, i;
  cass_int64_t b, ts;
  cass_double_t d;
  cass_bool_t f;
  const char *t, *t2;
  size_t tn, t2n;
  CassUuid u;
  int ok = cass_value_get_int32(cass_row_get_column(row, 0), &p) == CASS_OK &&
           cass_value_get_int32(cass_row_get_column(row, 1), &c) == CASS_OK &&
           cass_value_get_string(cass_row_get_column(row, 2), &t, &tn) == CASS_OK &&
           cass_value_get_int64(cass_row_get_column(row, 3), &b) == CASS_OK &&
           cass_value_get_double(cass_row_get_column(row, 4), &d) == CASS_OK &&
           cass_value_get_bool(cass_row_get_column(row, 5), &f) == CASS_OK &&
           cass_value_get_int64(cass_row_get_column(row, 6), &ts) == CASS_OK &&
           cass_value_get_uuid(cass_row_get_column(row, 7), &u) == CASS_OK &&
           cass_value_get_string(cass_row_get_column(row, 8), &t2, &t2n) == CASS_OK &&
           cass_value_get_int32(cass_row_get_column(row, 9), &i) == CASS_OK;
  *sink += d + (double)(p + c + i) + (double)(b + ts) + (double)(tn + t2n) + (double)f +
           (double)u.time_and_version;
  return ok;
}

/* W3: the prepared SELECT of the whole 5000-row partition as one page, fetched and every value
 * read, `pages` times one after the other. */
static void page_reads(CassSession* session, int pages) {
  const CassPrepared* select =
      prepare(session, "SELECT p, c, t, b, d, f, ts, u, t2, i FROM qor_bench.wide WHERE p = ?");
  long rows = 0, errors = 0;
  volatile double sink = 0;
  double local = 0;
  struct sample start = take_sample();
  for (int n = 0; n < pages; ++n) {
    CassStatement* statement = cass_prepared_bind(select);
    cass_statement_bind_int32(statement, 0, 0);
    cass_statement_set_paging_size(statement, PAGE_ROWS);
    CassFuture* future = cass_session_execute(session, statement);
    cass_statement_free(statement);
    const CassResult* page = failed(future, "page") ? NULL : cass_future_get_result(future);
    cass_future_free(future);
    if (page == NULL || cass_result_row_count(page) != PAGE_ROWS) ++errors;
    CassIterator* it = page == NULL ? NULL : cass_iterator_from_result(page);
    while (it != NULL && cass_iterator_next(it)) {
      errors += !read_row(cass_iterator_get_row(it), &local);
      ++rows;
    }
    cass_iterator_free(it);
    cass_result_free(page);
  }
  sink = local;
  (void)sink;
  report("w3", rows, start, errors);
  cass_prepared_free(select);
}

int main(int argc, char** argv) {
  int is_setup = argc == 4 && strcmp(argv[1], "setup") == 0;
  if (!is_setup && !(argc == 7 && strcmp(argv[1], "run") == 0)) {
    fprintf(stderr, "usage: c_bench setup <host> <port>\n"
                    "       c_bench run <host> <port> <reads> <inserts> <pages>\n");
    return 2;
  }
  CassCluster* cluster = cass_cluster_new();
  cass_cluster_set_contact_points(cluster, argv[2]);
  cass_cluster_set_port(cluster, atoi(argv[3]));
  CassSession* session = cass_session_new();
  long before = resident_bytes();
  CassFuture* connect = cass_session_connect(session, cluster);
  if (failed(connect, "connect")) return 1;
  long after = resident_bytes();
  cass_future_free(connect);

  if (is_setup) {
    setup(session);
  } else {
    int reads = atoi(argv[4]), inserts = atoi(argv[5]), pages = atoi(argv[6]);
    printf("rss_session %ld\n", after - before);
    if (reads > 0) sync_reads(session, reads);
    if (inserts > 0) {
      windowed_inserts(session, inserts, 0);
      windowed_inserts(session, inserts, 1);
    }
    if (pages > 0) page_reads(session, pages);
  }
  CassFuture* close = cass_session_close(session);
  cass_future_wait(close);
  cass_future_free(close);
  cass_session_free(session);
  cass_cluster_free(cluster);
  return 0;
}
