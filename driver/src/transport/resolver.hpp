// Name resolution on the session loop: Resolver turns a host name into addresses, NameResolver an
// address into a host name, and MultiResolver waits for a group of lookups and then calls back
// once. The lookups run on libuv's thread pool; everything else, the callbacks included, runs on
// the loop thread that started them.
//
// Each lookup ends with exactly one final status and one callback, after which the resolver is
// destroyed. A lookup whose timer fires first is cancelled and reports TIMED_OUT, even when the
// library still completes it afterwards.
#ifndef QOR_RESOLVER_HPP
#define QOR_RESOLVER_HPP

#include "core/address.hpp"
#include "core/loop/timer.hpp"
#include "core/ref_counted.hpp"

#include <netdb.h>
#include <uv.h>

#include <cstdint>
#include <string>

namespace cass {

class Resolver {
public:
  enum Status {
    NEW = 0,
    FAILED_TO_START = 1,
    NO_SUPPORTED_ADDRESS = 2,
    FAILED_TO_RESOLVE = 3,
    TIMED_OUT = 4,
    SUCCESS = 5
  };

  using Callback = void (*)(Resolver* resolver);
  // The lookup itself, run on a thread-pool thread; getaddrinfo unless a test injects another. A
  // result list it returns must be one that freeaddrinfo frees.
  using Lookup = int (*)(const char* node, const char* service, const struct addrinfo* hints,
                         struct addrinfo** result);

  // Loop thread. A timeout of 0 means none. Only stream sockets are asked for, whatever `hints`
  // say (null hints: any address family).
  static void resolve(uv_loop_t* loop, const std::string& hostname, int port, void* data,
                      Callback callback, uint64_t timeout_ms,
                      const struct addrinfo* hints = nullptr, Lookup lookup = nullptr);

  const std::string& hostname() const { return hostname_; }
  int port() const { return port_; }
  Status status() const { return status_; }
  bool is_success() const { return status_ == SUCCESS; }
  bool is_timed_out() const { return status_ == TIMED_OUT; }
  // IPv4 and IPv6 results in the library's order, each with the port.
  const AddressVec& addresses() const { return addresses_; }
  void* data() const { return data_; }

private:
  Resolver(const std::string& hostname, int port, void* data, Callback callback, Lookup lookup);
  ~Resolver();

  static void on_work(uv_work_t* req);
  static void on_after_work(uv_work_t* req, int status);
  static void on_timeout(Timer* timer);
  void finish();

  uv_work_t req_;
  Timer timer_;
  std::string hostname_;
  int port_;
  Status status_;
  AddressVec addresses_;
  void* data_;
  Callback callback_;

  // Handed to and filled by the thread-pool thread; read on the loop after it has finished.
  Lookup lookup_;
  std::string service_;
  struct addrinfo hints_;
  int lookup_result_;
  struct addrinfo* result_;
};

class NameResolver {
public:
  enum Status { NEW = 0, FAILED_TO_START = 1, FAILED_TO_RESOLVE = 2, TIMED_OUT = 3, SUCCESS = 4 };

  using Callback = void (*)(NameResolver* resolver);
  // The reverse lookup, run on a thread-pool thread; getnameinfo unless a test injects another.
  using Lookup = int (*)(const struct sockaddr* addr, socklen_t addr_length, char* host,
                         socklen_t host_length, char* service, socklen_t service_length, int flags);

  // Loop thread. A timeout of 0 means none; `flags` are getnameinfo's.
  static void resolve(uv_loop_t* loop, const Address& address, void* data, Callback callback,
                      uint64_t timeout_ms, int flags = 0, Lookup lookup = nullptr);

  const Address& address() const { return address_; }
  Status status() const { return status_; }
  bool is_success() const { return status_ == SUCCESS; }
  bool is_timed_out() const { return status_ == TIMED_OUT; }
  const std::string& hostname() const { return hostname_; }
  const std::string& service() const { return service_; }
  void* data() const { return data_; }

private:
  NameResolver(const Address& address, void* data, Callback callback, int flags, Lookup lookup);
  ~NameResolver() {}

  static void on_work(uv_work_t* req);
  static void on_after_work(uv_work_t* req, int status);
  static void on_timeout(Timer* timer);
  void finish();

  uv_work_t req_;
  Timer timer_;
  Address address_;
  Status status_;
  std::string hostname_;
  std::string service_;
  void* data_;
  Callback callback_;

  Lookup lookup_;
  int flags_;
  int lookup_result_;
  char host_buffer_[NI_MAXHOST];
  char service_buffer_[NI_MAXSERV];
};

// Waits for a group of lookups, on the loop thread. Every lookup started through it holds a
// reference, and so does its creator while it starts them (through a SharedRefPtr, or inc_ref and
// dec_ref); the release that drops the count to zero calls the finished callback once and deletes
// the multi-resolver.
template <class T> class MultiResolver {
public:
  using ResolveCallback = void (*)(MultiResolver* multi, Resolver* resolver);
  using ResolveNameCallback = void (*)(MultiResolver* multi, NameResolver* resolver);
  using FinishedCallback = void (*)(MultiResolver* multi);

  MultiResolver(const T& data, ResolveCallback resolve_callback,
                ResolveNameCallback resolve_name_callback, FinishedCallback finished_callback)
      : count_(0), data_(data), resolve_callback_(resolve_callback),
        resolve_name_callback_(resolve_name_callback), finished_callback_(finished_callback) {}

  MultiResolver(const MultiResolver&) = delete;
  MultiResolver& operator=(const MultiResolver&) = delete;

  const T& data() const { return data_; }

  void inc_ref() { ++count_; }
  void dec_ref() {
    if (--count_ == 0) {
      if (finished_callback_ != nullptr) finished_callback_(this);
      delete this;
    }
  }

  void resolve(uv_loop_t* loop, const std::string& hostname, int port, uint64_t timeout_ms,
               const struct addrinfo* hints = nullptr, Resolver::Lookup lookup = nullptr) {
    inc_ref();
    Resolver::resolve(loop, hostname, port, this, on_resolve, timeout_ms, hints, lookup);
  }

  void resolve_name(uv_loop_t* loop, const Address& address, uint64_t timeout_ms, int flags = 0,
                    NameResolver::Lookup lookup = nullptr) {
    inc_ref();
    NameResolver::resolve(loop, address, this, on_resolve_name, timeout_ms, flags, lookup);
  }

private:
  ~MultiResolver() {}

  static void on_resolve(Resolver* resolver) {
    MultiResolver* multi = static_cast<MultiResolver*>(resolver->data());
    if (multi->resolve_callback_ != nullptr) multi->resolve_callback_(multi, resolver);
    multi->dec_ref();
  }

  static void on_resolve_name(NameResolver* resolver) {
    MultiResolver* multi = static_cast<MultiResolver*>(resolver->data());
    if (multi->resolve_name_callback_ != nullptr) multi->resolve_name_callback_(multi, resolver);
    multi->dec_ref();
  }

  int count_;
  T data_;
  ResolveCallback resolve_callback_;
  ResolveNameCallback resolve_name_callback_;
  FinishedCallback finished_callback_;
};

} // namespace cass

#endif
