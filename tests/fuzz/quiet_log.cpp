// Linked into every fuzz target: the driver still formats each message it would log (so those
// paths are fuzzed too), but the lines go nowhere instead of flooding the fuzzer's output.
#include "cass.h"

namespace {

void discard(const CassLogMessage*, void*) {}

// The logger's state is constant-initialised, so it may be changed from a static constructor.
struct QuietLog {
  QuietLog() { cass_log_set_callback(discard, nullptr); }
} quiet_log;

} // namespace
