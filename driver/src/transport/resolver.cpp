/*
 * Runs blocking getaddrinfo and getnameinfo calls on libuv's thread pool and reports each outcome
 * on the loop. Both resolvers follow one path: resolve allocates the object and queues on_work,
 * on_after_work turns the result into a status, and finish calls back and deletes the object. The
 * pool thread writes only the lookup's result fields, while status_ belongs to the loop, so
 * neither needs a lock. A timer that fires first only sets the status and asks for a cancel, since
 * the object has to outlive its queued work.
 */
#include "transport/resolver.hpp"

#include <cstring>

namespace cass {

// ---- Resolver

Resolver::Resolver(const std::string& hostname, int port, void* data, Callback callback,
                   Lookup lookup)
    : hostname_(hostname), port_(port), status_(NEW), data_(data), callback_(callback),
      lookup_(lookup != nullptr ? lookup : getaddrinfo), service_(std::to_string(port)),
      lookup_result_(0), result_(nullptr) {
  // libuv hands its callbacks only the request, so this pointer is their way back to the resolver.
  req_.data = this;
  // getaddrinfo requires the hint fields that are not used to be zero or null.
  memset(&hints_, 0, sizeof(hints_));
}

Resolver::~Resolver() {
  // Null when the lookup failed or never ran.
  if (result_ != nullptr) freeaddrinfo(result_);
}

void Resolver::resolve(uv_loop_t* loop, const std::string& hostname, int port, void* data,
                       Callback callback, uint64_t timeout_ms, const struct addrinfo* hints,
                       Lookup lookup) {
  Resolver* resolver = new Resolver(hostname, port, data, callback, lookup);
  // Only the flags and the family are taken from the caller; the other hint fields are dropped.
  if (hints != nullptr) {
    resolver->hints_.ai_flags = hints->ai_flags;
    resolver->hints_.ai_family = hints->ai_family;
  } else {
    resolver->hints_.ai_family = AF_UNSPEC;
  }
  // One entry per address: TCP is all the driver connects with.
  resolver->hints_.ai_socktype = SOCK_STREAM;

  if (timeout_ms > 0) resolver->timer_.start(loop, timeout_ms, resolver, on_timeout);
  int rc = uv_queue_work(loop, &resolver->req_, on_work, on_after_work);
  // Nothing was queued, so on_after_work will not run and finish is called here. The callback then
  // runs before resolve returns, so callers need their own state ready before they call.
  if (rc != 0) {
    resolver->status_ = FAILED_TO_START;
    resolver->finish();
  }
}

void Resolver::on_work(uv_work_t* req) {
  Resolver* resolver = static_cast<Resolver*>(req->data);
  // Pool thread: touch only the lookup's inputs and results here. The port goes in as service
  // text, 9042 as "9042", so the returned addresses already carry it.
  resolver->lookup_result_ =
      resolver->lookup_(resolver->hostname_.c_str(), resolver->service_.c_str(), &resolver->hints_,
                        &resolver->result_);
}

void Resolver::on_after_work(uv_work_t* req, int status) {
  Resolver* resolver = static_cast<Resolver*>(req->data);
  // Still NEW means the timer has not fired. Without this test a late result would overwrite
  // TIMED_OUT.
  if (resolver->status_ == NEW) {
    resolver->timer_.stop();
    if (status != 0 || resolver->lookup_result_ != 0) {
      resolver->status_ = FAILED_TO_RESOLVE;
    } else {
      for (const struct addrinfo* info = resolver->result_; info != nullptr; info = info->ai_next) {
        if (info->ai_family != AF_INET && info->ai_family != AF_INET6) continue;
        Address address;
        if (info->ai_addr != nullptr && address.init(info->ai_addr)) {
          resolver->addresses_.push_back(address);
        }
      }
      // A lookup can succeed and still leave nothing usable: if every entry is of another family
      // or is refused by init, the list stays empty and the status is NO_SUPPORTED_ADDRESS.
      resolver->status_ = resolver->addresses_.empty() ? NO_SUPPORTED_ADDRESS : SUCCESS;
    }
  }
  // Otherwise the timer already decided: TIMED_OUT, reported now that the lookup has ended.
  resolver->finish();
}

void Resolver::on_timeout(Timer* timer) {
  Resolver* resolver = static_cast<Resolver*>(timer->data());
  // finish is not called here: libuv still holds req_ and runs on_after_work whether or not the
  // cancel succeeds. With a 2000 ms limit and a running lookup that takes 5 s, the callback comes
  // after about 5 s.
  resolver->status_ = TIMED_OUT;
  // A lookup already running cannot be cancelled; its completion reports the time-out.
  uv_cancel(reinterpret_cast<uv_req_t*>(&resolver->req_));
}

// The resolver is gone once the callback returns, so the callback has to copy the addresses or
// status it wants to keep. The timer is stopped for the failed start too, where it may already be
// running.
void Resolver::finish() {
  timer_.stop();
  if (callback_ != nullptr) callback_(this);
  delete this;
}

// ---- NameResolver

NameResolver::NameResolver(const Address& address, void* data, Callback callback, int flags,
                           Lookup lookup)
    : address_(address), status_(NEW), data_(data), callback_(callback),
      lookup_(lookup != nullptr ? lookup : getnameinfo), flags_(flags), lookup_result_(0) {
  req_.data = this;
  host_buffer_[0] = '\0';
  service_buffer_[0] = '\0';
}

void NameResolver::resolve(uv_loop_t* loop, const Address& address, void* data, Callback callback,
                           uint64_t timeout_ms, int flags, Lookup lookup) {
  NameResolver* resolver = new NameResolver(address, data, callback, flags, lookup);
  // Checked before the timer or any work is started; as with a failed queue, the callback runs
  // inside resolve.
  if (!address.is_valid()) {
    resolver->status_ = FAILED_TO_START;
    resolver->finish();
    return;
  }
  if (timeout_ms > 0) resolver->timer_.start(loop, timeout_ms, resolver, on_timeout);
  int rc = uv_queue_work(loop, &resolver->req_, on_work, on_after_work);
  if (rc != 0) {
    resolver->status_ = FAILED_TO_START;
    resolver->finish();
  }
}

void NameResolver::on_work(uv_work_t* req) {
  NameResolver* resolver = static_cast<NameResolver*>(req->data);
  // Reads the resolver's own copy of the address, so the caller's may be gone by now.
  resolver->lookup_result_ = resolver->lookup_(
      resolver->address_.addr(), resolver->address_.addr_size(), resolver->host_buffer_,
      sizeof(resolver->host_buffer_), resolver->service_buffer_, sizeof(resolver->service_buffer_),
      resolver->flags_);
}

void NameResolver::on_after_work(uv_work_t* req, int status) {
  NameResolver* resolver = static_cast<NameResolver*>(req->data);
  if (resolver->status_ == NEW) {
    resolver->timer_.stop();
    if (status != 0 || resolver->lookup_result_ != 0) {
      resolver->status_ = FAILED_TO_RESOLVE;
    } else {
      // The buffers are terminated by the library; terminate them again in case a lookup filled
      // them to the brim.
      resolver->host_buffer_[sizeof(resolver->host_buffer_) - 1] = '\0';
      resolver->service_buffer_[sizeof(resolver->service_buffer_) - 1] = '\0';
      // Copied only on success; after any other outcome both strings stay empty. Unless the flags
      // demand a name, getnameinfo gives the numeric address when it finds none, so SUCCESS does
      // not prove that a name exists.
      resolver->hostname_ = resolver->host_buffer_;
      resolver->service_ = resolver->service_buffer_;
      resolver->status_ = SUCCESS;
    }
  }
  resolver->finish();
}

void NameResolver::on_timeout(Timer* timer) {
  NameResolver* resolver = static_cast<NameResolver*>(timer->data());
  // Keeps on_after_work from reading the buffers; that function still runs and makes the one call
  // to finish.
  resolver->status_ = TIMED_OUT;
  uv_cancel(reinterpret_cast<uv_req_t*>(&resolver->req_));
}

void NameResolver::finish() {
  timer_.stop();
  if (callback_ != nullptr) callback_(this);
  delete this;
}

} // namespace cass
