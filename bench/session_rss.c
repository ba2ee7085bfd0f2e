/* The resident memory one connected session adds, with default settings, against a running
 * cluster:
 *
 *   session_rss <host> <port> [sessions]
 *
 * Connects one session and then `sessions` more (default 1), each kept open, and prints what the
 * resident set (from /proc/self/statm) grew by with the first one and, on average, with each
 * later one: "first_session_kb <n> added_per_session_kb <n>". */
#include "cass.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static long resident_kb(void) {
  FILE* statm = fopen("/proc/self/statm", "r");
  long size = 0, resident = 0;
  if (statm == NULL) return -1;
  if (fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = -1;
  fclose(statm);
  return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

static CassSession* connect_session(const char* host, int port) {
  CassCluster* cluster = cass_cluster_new();
  cass_cluster_set_contact_points(cluster, host);
  cass_cluster_set_port(cluster, port);
  CassSession* session = cass_session_new();
  CassFuture* future = cass_session_connect(session, cluster);
  if (cass_future_error_code(future) != CASS_OK) {
    const char* message;
    size_t length;
    cass_future_error_message(future, &message, &length);
    fprintf(stderr, "connect: %.*s\n", (int)length, message);
    exit(1);
  }
  cass_future_free(future);
  cass_cluster_free(cluster);
  return session;
}

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    fprintf(stderr, "usage: session_rss <host> <port> [sessions]\n");
    return 2;
  }
  int port = atoi(argv[2]);
  int count = argc == 4 ? atoi(argv[3]) : 1;
  if (count < 1) count = 1;
  CassSession** sessions = calloc((size_t)count + 1, sizeof(*sessions));
  if (sessions == NULL) return 1;

  /* The first session also pays for what the library and the allocator set up once per process;
   * the later ones show what a session alone adds. */
  long start = resident_kb();
  sessions[0] = connect_session(argv[1], port);
  long first = resident_kb();
  for (int i = 1; i <= count; ++i)
    sessions[i] = connect_session(argv[1], port);
  long after = resident_kb();
  printf("first_session_kb %ld added_per_session_kb %ld\n", first - start, (after - first) / count);

  for (int i = 0; i <= count; ++i) {
    CassFuture* future = cass_session_close(sessions[i]);
    cass_future_wait(future);
    cass_future_free(future);
    cass_session_free(sessions[i]);
  }
  free(sessions);
  return 0;
}
