/*
 * Keeps a node's host name under a lock and its latency average behind an atomic pointer, so other
 * threads can use both while they change. Latency samples are dropped until
 * enable_latency_tracking has published a record, which the destructor frees.
 */
#include "transport/host.hpp"

#include "core/logger.hpp"
#include "core/loop/get_time.hpp"

namespace cass {

Host::Host(const Address& address, bool mark)
    : address_(address), mark_(mark), state_(HOST_ADDED), address_text_(address.to_string(false)),
      rack_id_(0), dc_id_(0), latency_record_(nullptr) {}

Host::~Host() {
  delete latency_record_.load(std::memory_order_acquire);
}

std::string Host::hostname() const {
  std::lock_guard<std::mutex> lock(hostname_mutex_);
  return hostname_;
}

void Host::set_hostname(const std::string& hostname) {
  std::string name(hostname);
  if (!name.empty() && name[name.size() - 1] == '.') name.resize(name.size() - 1);
  // Locked only for the swap; name outlives the lock, so the old text is freed after the lock is
  // released.
  std::lock_guard<std::mutex> lock(hostname_mutex_);
  hostname_.swap(name);
}

std::string Host::address_string() const {
  std::string text(address_text_);
  if (!rack_.empty() || !dc_.empty()) {
    text.append(" [");
    text.append(rack_);
    text.push_back(':');
    text.append(dc_);
    text.push_back(']');
  }
  return text;
}

void Host::enable_latency_tracking(uint64_t scale_ns, uint64_t min_measured) {
  // A second call keeps the first record and ignores the new arguments. Check and store are
  // separate steps, so calls must not overlap.
  if (latency_record_.load(std::memory_order_acquire) == nullptr) {
    latency_record_.store(new TimestampedAverage(scale_ns, min_measured), std::memory_order_release);
  }
}

void Host::update_latency(uint64_t latency_ns) {
  TimestampedAverage* record = latency_record_.load(std::memory_order_acquire);
  if (record == nullptr) return;
  LOG_TRACE("Latency %f ms for %s", static_cast<double>(latency_ns) / 1e6, address_string().c_str());
  record->update(latency_ns, get_time_monotonic_ns());
}

} // namespace cass
