#include "routing/load_balancing.hpp"

namespace cass {

namespace {

// Index of the first host of equal address, or the size when there is none.
size_t find_host(const HostVec& hosts, const Host& host) {
  for (size_t i = 0; i < hosts.size(); ++i) {
    if (hosts[i]->address() == host.address()) return i;
  }
  return hosts.size();
}

} // namespace

void add_host(CopyOnWriteHostVec* hosts, const SharedRefPtr<Host>& host) {
  HostVec* vec = hosts->mutable_get();
  size_t i = find_host(*vec, *host);
  if (i == vec->size()) {
    vec->push_back(host);
  } else if ((*vec)[i].get() != host.get()) {
    (*vec)[i] = host;
  }
}

void remove_host(CopyOnWriteHostVec* hosts, const SharedRefPtr<Host>& host) {
  // Look before detaching: a host that is not there costs no copy.
  size_t i = find_host(**hosts, *host);
  if (i == (*hosts)->size()) return;
  HostVec* vec = hosts->mutable_get();
  vec->erase(vec->begin() + static_cast<std::ptrdiff_t>(i));
}

uint64_t initial_plan_index(Random* random, size_t host_count) {
  if (random == nullptr) return 0;
  return random->next(host_count < 2 ? 1 : host_count);
}

} // namespace cass
