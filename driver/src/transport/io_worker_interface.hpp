// What a connection pool needs of the IO worker that owns it: the loop and settings it runs with,
// the keyspace and protocol version new connections and writes must use, and the reports the
// pool sends back (ready, closed, host availability, a flush wanted before the loop waits).
//
// Threads: every call comes from the worker's own loop thread.
#ifndef QOR_IO_WORKER_INTERFACE_HPP
#define QOR_IO_WORKER_INTERFACE_HPP

#include "core/address.hpp"
#include "transport/settings.hpp"

#include <uv.h>

#include <string>

namespace cass {

class Metrics;
class Pool;

class IOWorkerInterface {
public:
  virtual ~IOWorkerInterface() {}

  virtual uv_loop_t* loop() = 0;
  // What the pools of the worker and their connections read; it outlives every pool.
  virtual const PoolSettings& pool_settings() const = 0;
  virtual Metrics* metrics() const = 0;
  // The version the control connection settled, read when a connection is made.
  virtual int protocol_version() const = 0;
  // The keyspace every connection of the worker must be using before its next request.
  virtual std::string keyspace() const = 0;

  // The pool finished connecting (its error says whether one of its connections failed).
  virtual void notify_pool_ready(Pool* pool) = 0;
  // The pool's last connection has closed; the worker drops it and may reconnect the host.
  virtual void notify_pool_closed(Pool* pool) = 0;
  virtual void set_host_is_available(const Address& address, bool is_available) = 0;
  // The pool wrote without flushing; the worker calls Pool::flush once before the loop waits.
  virtual void add_pending_flush(Pool* pool) = 0;
};

} // namespace cass

#endif
