// The engine's path functions (zend_virtual_cwd.h, reached through php.h) are declared without
// C linkage guards, so this file sees the engine's headers inside extern "C" first.
extern "C" {
#include <php.h>
}

#include "util/log.hpp"

#include <main/fopen_wrappers.h>
#include <main/php_globals.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The log path is the only state that driver threads share with the PHP thread. The PHP thread
// replaces it under the write side of the lock; the callback copies it under the read side and
// does everything else outside the lock. The path lives in plain malloc memory, never in the
// engine's memory, because driver threads copy it.
std::shared_mutex* log_lock = nullptr;
char* log_path = nullptr;

// Teardown sets closed and then waits for active to drop to zero; a callback raises active and
// then tests closed. Both are sequentially consistent, so either teardown sees the callback
// (and waits for it) or the callback sees closed (and leaves without touching the lock).
std::atomic<int> active_callbacks{0};
std::atomic<bool> closed{false};

const char* const level_names[] = {"CRITICAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE"};
const CassLogLevel level_values[] = {CASS_LOG_CRITICAL, CASS_LOG_ERROR, CASS_LOG_WARN,
                                     CASS_LOG_INFO,     CASS_LOG_DEBUG, CASS_LOG_TRACE};

// Room for a message whose every byte became a four-byte escape.
constexpr size_t escaped_size = 4 * CASS_LOG_MAX_MESSAGE_SIZE + 1;

// Writes text (length bytes) into out with CR, LF, ESC and every other control character but TAB
// escaped (\r, \n, \x1b), so one record is always one line and carries no terminal escape
// sequence. Stops early rather than overrun out_size; out always ends with a NUL.
void escape_message(const char* text, size_t length, char* out, size_t out_size) {
  static const char hex[] = "0123456789abcdef";
  size_t n = 0;
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != 0x7f) {
      if (n + 1 >= out_size) break;
      out[n++] = static_cast<char>(c);
    } else if (c == '\t') {
      if (n + 1 >= out_size) break;
      out[n++] = '\t';
    } else if (c == '\r' || c == '\n') {
      if (n + 2 >= out_size) break;
      out[n++] = '\\';
      out[n++] = c == '\r' ? 'r' : 'n';
    } else {
      if (n + 4 >= out_size) break;
      out[n++] = '\\';
      out[n++] = 'x';
      out[n++] = hex[c >> 4];
      out[n++] = hex[c & 0x0f];
    }
  }
  out[n] = '\0';
}

// Copies the current path with malloc; null when there is none.
char* copy_log_path() {
  if (log_lock == nullptr) return nullptr;
  std::shared_lock<std::shared_mutex> guard(*log_lock);
  return log_path != nullptr ? strdup(log_path) : nullptr;
}

// Writes the whole buffer; 0 on success, else the errno of the write that failed.
int write_all(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    data += written;
    length -= static_cast<size_t>(written);
  }
  return 0;
}

// Formats with snprintf into a malloc buffer of the measured size and writes the line with one
// write call (O_APPEND keeps concurrent lines whole). A line that cannot be allocated is dropped
// (and counts as written). Returns 0 or the errno of the failed write.
template <typename... Args> int write_line(int fd, const char* format, Args... args) {
  int length = snprintf(nullptr, 0, format, args...);
  if (length <= 0) return 0;
  char* line = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
  if (line == nullptr) return 0;
  snprintf(line, static_cast<size_t>(length) + 1, format, args...);
  int failure = write_all(fd, line, static_cast<size_t>(length));
  free(line);
  return failure;
}

// Set once a write to the log file has failed and the standard error stream has said so; the
// notice is not repeated for every line while the file stays unwritable. A new "qor.log" value
// or a line that reaches the file again clears it.
std::atomic<bool> write_failure_noticed{false};

// Opens the log file for one line. Non-blocking, so a FIFO without a reader or a device cannot
// stall the thread that logs; anything but a regular file is refused (-1), as an unusable path
// is, since a FIFO, a terminal or a device is no log file and /dev/full would swallow lines.
int open_log_file(const char* path) {
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

void replace_log_path(char* path) {
  if (log_lock == nullptr) {
    free(path);
    return;
  }
  char* old;
  {
    std::unique_lock<std::shared_mutex> guard(*log_lock);
    old = log_path;
    log_path = path;
  }
  free(old);
  write_failure_noticed.store(false);
}

// The path that log lines go to for an INI value, in malloc memory; null sends them to the
// standard error stream.
char* resolve_log_path(const zend_string* value) {
  const char* text = ZSTR_VAL(value);
  // No file name holds a NUL byte; the engine's own file functions refuse such paths too.
  if (ZSTR_LEN(value) == 0 || strlen(text) != ZSTR_LEN(value)) return nullptr;

  char resolved[MAXPATHLEN];
  const char* path = text;
  // A path that does not resolve (usually: the file does not exist yet) is kept as given; a
  // relative one then counts from the working directory at each write.
  if (!zend_string_equals_literal(value, "syslog") && tsrm_realpath(text, resolved) != nullptr) {
    path = resolved;
  }

  const char* open_basedir = PG(open_basedir);
  if (open_basedir != nullptr && *open_basedir != '\0') {
    // Under open_basedir the module writes only where a script could: the path is checked once
    // here and stored absolute, so a later chdir() cannot move it outside. A path outside the
    // allowed tree is not used (lines go to stderr), without a warning: the default "qor.log"
    // in a working directory outside open_basedir is common and harmless.
    char expanded[MAXPATHLEN];
    if (expand_filepath(path, expanded) == nullptr) return nullptr;
    if (php_check_open_basedir_ex(expanded, 0) != 0) return nullptr;
    return strdup(expanded);
  }
  return strdup(path);
}

} // namespace

void php_driver_log_setup() {
  // The globals constructor and destructor run in pairs on the PHP thread, once per load of the
  // module, so a plain test serves as the once-guard and a reloaded module sets up afresh.
  if (log_lock != nullptr) return;
  log_lock = new (std::nothrow) std::shared_mutex();
  closed.store(false);
  cass_log_set_level(CASS_LOG_ERROR);
  cass_log_set_callback(php_driver_log_callback, nullptr);
}

void php_driver_log_teardown() {
  cass_log_cleanup();
  // From here on the driver calls the no-op callback; wait for calls of ours already under way.
  cass_log_set_callback(nullptr, nullptr);
  closed.store(true);
  while (active_callbacks.load() != 0) {
    std::this_thread::yield();
  }
  delete log_lock;
  log_lock = nullptr;
  free(log_path);
  log_path = nullptr;
}

void php_driver_log_callback(const CassLogMessage* message, void*) {
  active_callbacks.fetch_add(1);
  if (closed.load()) {
    active_callbacks.fetch_sub(1);
    return;
  }
  char* path = copy_log_path();
  active_callbacks.fetch_sub(1);

  char text[escaped_size];
  escape_message(message->message, strnlen(message->message, sizeof(message->message)), text,
                 sizeof(text));
  const char* level = cass_log_level_string(message->severity);

  int fd = -1;
  if (path != nullptr && path[0] != '\0') fd = open_log_file(path);

  bool to_stderr = fd < 0;
  if (fd >= 0) {
    char when[64] = "";
    time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local) != nullptr) {
      strftime(when, sizeof(when), "%d-%m-%Y %H:%M:%S %Z", &local);
    }
    int failure = write_line(fd, "%s [%s] %s (%s:%d)%s", when, level, text, message->file,
                             message->line, "\r\n");
    close(fd);
    if (failure != 0) {
      // The file took the line only in part or not at all (a full disk, a size limit): the line
      // goes to stderr instead, after one notice that names the file and the reason.
      to_stderr = true;
      if (!write_failure_noticed.exchange(true)) {
        char name[escaped_size];
        escape_message(path, strlen(path), name, sizeof(name));
        char reason[128];
        // The GNU strerror_r, which may return a static text instead of filling the buffer.
        const char* why = strerror_r(failure, reason, sizeof(reason));
        write_line(STDERR_FILENO,
                   "qor | [%s] Cannot write to the log file %s (%s); log lines go to the "
                   "standard error stream%s",
                   cass_log_level_string(CASS_LOG_ERROR), name, why, "\r\n");
      }
    } else if (write_failure_noticed.load(std::memory_order_relaxed)) {
      write_failure_noticed.store(false);
    }
  }
  free(path);

  if (to_stderr) {
    write_line(STDERR_FILENO, "qor | [%s] %s (%s:%d)%s", level, text, message->file, message->line,
               "\r\n");
  }
}

ZEND_INI_MH(php_driver_on_update_log) {
  (void)entry;
  (void)mh_arg1;
  (void)mh_arg2;
  (void)mh_arg3;
  (void)stage;
  replace_log_path(new_value != nullptr ? resolve_log_path(new_value) : nullptr);
  return SUCCESS;
}

ZEND_INI_MH(php_driver_on_update_log_level) {
  (void)entry;
  (void)mh_arg1;
  (void)mh_arg2;
  (void)mh_arg3;
  (void)stage;
  if (new_value == nullptr) return SUCCESS;
  for (size_t i = 0; i < sizeof(level_names) / sizeof(level_names[0]); ++i) {
    if (zend_string_equals_cstr(new_value, level_names[i], strlen(level_names[i]))) {
      cass_log_set_level(level_values[i]);
      return SUCCESS;
    }
  }
  zend_error(E_NOTICE, "qor | Unknown log level '%s', using 'ERROR'", ZSTR_VAL(new_value));
  cass_log_set_level(CASS_LOG_ERROR);
  return SUCCESS;
}
