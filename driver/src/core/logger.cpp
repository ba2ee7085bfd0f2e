/*
 * Turns a printf-style call into a message on the caller's stack and passes it, on the same
 * thread, to the sink current at that moment. Installing a callback publishes a new sink through
 * an atomic pointer, so picking the sink takes no lock; the mutex only serialises installers. The
 * C functions at the end forward to Logger or do nothing.
 */
#include "core/logger.hpp"

#include "core/c_boundary.hpp"
#include "core/process_static.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>

namespace cass {

namespace {

struct Sink {
  CassLogCallback callback;
  void* data;
  Sink* next; // every sink ever installed, so a thread still using an old one never sees it freed
};

// All constant-initialised, so logging works from any static constructor of any file.
QOR_CONSTINIT Sink default_sink = {&Logger::default_callback, nullptr, nullptr};
QOR_CONSTINIT std::atomic<Sink*> current_sink{&default_sink};
QOR_CONSTINIT std::mutex sink_mutex;
// Head of the list of installed sinks, the current one included; guarded by sink_mutex.
QOR_CONSTINIT Sink* retired_sinks = nullptr;

uint64_t wall_clock_ms() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

} // namespace

QOR_CONSTINIT std::atomic<int> Logger::level_{CASS_LOG_WARN};

void Logger::set_callback(CassLogCallback callback, void* data) {
  // No exception may leave the C interface: without memory the current sink stays.
  Sink* sink = new (std::nothrow)
      Sink{callback != nullptr ? callback : &Logger::noop_callback, data, nullptr};
  if (sink == nullptr) return;
  std::lock_guard<std::mutex> guard(sink_mutex);
  sink->next = retired_sinks;
  retired_sinks = sink;
  // Pairs with the acquire load in log: a thread that sees this pointer also sees the callback and
  // data behind it.
  current_sink.store(sink, std::memory_order_release);
}

void Logger::log(CassLogLevel severity, const char* file, int line, const char* function,
                 const char* format, ...) {
  // Larger values are more verbose. A severity of CASS_LOG_DISABLED would pass the first test at
  // every level, hence the second.
  if (log_level() < severity || severity == CASS_LOG_DISABLED) return;

  CassLogMessage message;
  message.time_ms = wall_clock_ms();
  message.severity = severity;
  message.file = file;
  message.line = line;
  message.function = function;
  std::memset(message.message, 0, sizeof(message.message));

  va_list args;
  va_start(args, format);
  // Text longer than the buffer is cut and still ends in a null byte.
  vsnprintf(message.message, sizeof(message.message), format, args);
  va_end(args);

  const Sink* sink = current_sink.load(std::memory_order_acquire);
  // The message dies with this call, so a callback that needs it later must copy it.
  sink->callback(&message, sink->data);
}

void Logger::default_callback(const CassLogMessage* message, void*) {
  // Seconds and zero-padded milliseconds: 1700000000042 prints as 1700000000.042.
  fprintf(stderr, "%u.%03u [%s] (%s:%d:%s): %s\n", static_cast<unsigned>(message->time_ms / 1000),
          static_cast<unsigned>(message->time_ms % 1000), cass_log_level_string(message->severity),
          message->file, message->line, message->function, message->message);
}

void Logger::noop_callback(const CassLogMessage*, void*) {}

} // namespace cass

extern "C" {

void cass_log_set_level(CassLogLevel log_level) {
  QOR_C_BEGIN
  cass::Logger::set_log_level(log_level);
  QOR_C_END()
}

void cass_log_set_callback(CassLogCallback callback, void* data) {
  QOR_C_BEGIN
  cass::Logger::set_callback(callback, data);
  QOR_C_END()
}

void cass_log_cleanup(void) {
  QOR_C_BEGIN
  QOR_C_END()
}

void cass_log_set_queue_size(size_t) {
  QOR_C_BEGIN
  QOR_C_END()
}

} // extern "C"
