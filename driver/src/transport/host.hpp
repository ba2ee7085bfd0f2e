// One node of the cluster as the driver knows it, shared by reference count between the session's
// host map, the load-balancing policies and their plans, pools, request handlers and the token
// map; the last holder frees it, on any thread.
//
// Threads: `address` never changes. `state` is written on the session loop thread and read
// anywhere (an atomic 32-bit value). The host name may be set on the session loop once a reverse
// lookup completes while connections on other threads read it, so it is kept under a lock. The
// other texts, the version and the token map's ids are written on the session loop thread before
// the host is handed to other threads and never change afterwards: a node whose data center or
// rack changes is replaced by a new Host object.
#ifndef QOR_HOST_HPP
#define QOR_HOST_HPP

#include "core/address.hpp"
#include "core/copy_on_write_ptr.hpp"
#include "core/ref_counted.hpp"
#include "core/timestamped_average.hpp"
#include "core/version_number.hpp"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace cass {

class Host : public RefCounted<Host> {
public:
  enum HostState { HOST_ADDED = 0, HOST_UP = 1, HOST_DOWN = 2 };

  // Told of hosts joining, leaving, coming up and going down; called on the session loop thread.
  class StateListener {
  public:
    virtual ~StateListener() {}
    virtual void on_add(const SharedRefPtr<Host>& host) = 0;
    virtual void on_remove(const SharedRefPtr<Host>& host) = 0;
    virtual void on_up(const SharedRefPtr<Host>& host) = 0;
    virtual void on_down(const SharedRefPtr<Host>& host) = 0;
  };

  Host(const Address& address, bool mark);
  ~Host();

  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  const Address& address() const { return address_; }
  // The address without port, as logs and certificate checks show it.
  const std::string& address_text() const { return address_text_; }

  // The purge generation mark, used on the session loop thread only.
  bool mark() const { return mark_; }
  void set_mark(bool mark) { mark_ = mark; }

  HostState state() const { return static_cast<HostState>(state_.load(std::memory_order_acquire)); }
  void set_up() { state_.store(HOST_UP, std::memory_order_release); }
  void set_down() { state_.store(HOST_DOWN, std::memory_order_release); }
  bool is_up() const { return state() == HOST_UP; }

  const std::string& listen_address() const { return listen_address_; }
  void set_listen_address(const std::string& listen_address) { listen_address_ = listen_address; }

  const VersionNumber& release_version() const { return release_version_; }
  void set_release_version(const VersionNumber& version) { release_version_ = version; }

  // A copy, taken under the lock. Empty until a reverse lookup gives a name.
  std::string hostname() const;
  // One trailing "." (of a fully qualified name) is dropped.
  void set_hostname(const std::string& hostname);

  const std::string& rack() const { return rack_; }
  const std::string& dc() const { return dc_; }
  void set_rack_and_dc(const std::string& rack, const std::string& dc) {
    rack_ = rack;
    dc_ = dc;
  }

  // Ids of the rack and data-center names that the token map assigns (0 = no name).
  uint32_t rack_id() const { return rack_id_; }
  uint32_t dc_id() const { return dc_id_; }
  void set_rack_and_dc_ids(uint32_t rack_id, uint32_t dc_id) {
    rack_id_ = rack_id;
    dc_id_ = dc_id;
  }

  // The host's text form for logs: the address text, then " [rack:dc]" when either is set.
  std::string address_string() const;

  // Latency tracking. The record is created by the first enable (session loop thread) and never
  // replaced or freed before the host, so readers on other threads may keep the pointer.
  void enable_latency_tracking(uint64_t scale_ns, uint64_t min_measured);
  // One sample (nanoseconds since the attempt started); ignored while tracking is off.
  void update_latency(uint64_t latency_ns);
  // Null while tracking is off. The record locks itself, so any thread may read or update it.
  TimestampedAverage* latency_record() const {
    return latency_record_.load(std::memory_order_acquire);
  }

private:
  const Address address_;
  bool mark_;
  std::atomic<int32_t> state_;
  const std::string address_text_;
  std::string listen_address_;
  VersionNumber release_version_;
  mutable std::mutex hostname_mutex_;
  std::string hostname_;
  std::string rack_;
  std::string dc_;
  uint32_t rack_id_;
  uint32_t dc_id_;
  std::atomic<TimestampedAverage*> latency_record_;
};

using HostPtr = SharedRefPtr<Host>;
// All hosts of a session in address order (the port included).
using HostMap = std::map<Address, HostPtr>;
using HostVec = std::vector<HostPtr>;
using CopyOnWriteHostVec = CopyOnWritePtr<HostVec>;

} // namespace cass

#endif
