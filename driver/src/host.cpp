/*
 * Holds a host's address text, built once in the constructor, and a hostname that one mutex guards
 * for both reading and writing.
 */
#include "host.hpp"

namespace cass {

Host::Host(const Address& address, bool mark)
    : address_(address), mark_(mark), state_(HOST_ADDED), address_text_(address.to_string(false)),
      rack_id_(0), dc_id_(0) {
  uv_mutex_init(&hostname_mutex_);
}

Host::~Host() { uv_mutex_destroy(&hostname_mutex_); }

std::string Host::hostname() const {
  ScopedMutex lock(&hostname_mutex_);
  return hostname_;
}

void Host::set_hostname(const std::string& hostname) {
  std::string name(hostname);
  if (!name.empty() && name[name.size() - 1] == '.') name.resize(name.size() - 1);
  ScopedMutex lock(&hostname_mutex_);
  // The swap leaves the old text in name, which is declared before lock and so is freed after the
  // mutex is released.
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

} // namespace cass
