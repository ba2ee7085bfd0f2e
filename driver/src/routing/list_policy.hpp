// Host filters over a child policy: a host the filter rejects is never shown to the child (no
// listener calls, not in the child's init) and is rated DISTANCE_IGNORE, so the session opens no
// pools to it and no plan contains it. Entries match exactly: a host's address text without port
// (no name resolution, no normalisation) or its data-center name.
#ifndef QOR_LIST_POLICY_HPP
#define QOR_LIST_POLICY_HPP

#include "routing/load_balancing.hpp"

#include <string>
#include <vector>

namespace cass {

class ListPolicy : public ChainedLoadBalancingPolicy {
public:
  ListPolicy(LoadBalancingPolicy* child, const std::vector<std::string>& list)
      : ChainedLoadBalancingPolicy(child), list_(list) {}

  void init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
            Random* random) override;
  Distance distance(const SharedRefPtr<Host>& host) const override;
  QueryPlan* new_query_plan(const std::string& keyspace, const QueryPlanRequest* request,
                            const TokenMap* token_map) override;

  void on_add(const SharedRefPtr<Host>& host) override;
  void on_remove(const SharedRefPtr<Host>& host) override;
  void on_up(const SharedRefPtr<Host>& host) override;
  void on_down(const SharedRefPtr<Host>& host) override;

  virtual bool is_valid_host(const Host& host) const = 0;

  const std::vector<std::string>& list() const { return list_; }

protected:
  bool contains(const std::string& text) const;

private:
  const std::vector<std::string> list_;
};

// Accepts only hosts whose address text is in the list; an empty list accepts nothing.
class WhitelistPolicy : public ListPolicy {
public:
  WhitelistPolicy(LoadBalancingPolicy* child, const std::vector<std::string>& hosts)
      : ListPolicy(child, hosts) {}
  bool is_valid_host(const Host& host) const override { return contains(host.address_text()); }
  LoadBalancingPolicy* new_instance() const override {
    return new WhitelistPolicy(child_policy_->new_instance(), list());
  }
};

// Rejects hosts whose address text is in the list; an empty list accepts everything.
class BlacklistPolicy : public ListPolicy {
public:
  BlacklistPolicy(LoadBalancingPolicy* child, const std::vector<std::string>& hosts)
      : ListPolicy(child, hosts) {}
  bool is_valid_host(const Host& host) const override { return !contains(host.address_text()); }
  LoadBalancingPolicy* new_instance() const override {
    return new BlacklistPolicy(child_policy_->new_instance(), list());
  }
};

// Accepts only hosts whose data center is in the list.
class WhitelistDCPolicy : public ListPolicy {
public:
  WhitelistDCPolicy(LoadBalancingPolicy* child, const std::vector<std::string>& dcs)
      : ListPolicy(child, dcs) {}
  bool is_valid_host(const Host& host) const override { return contains(host.dc()); }
  LoadBalancingPolicy* new_instance() const override {
    return new WhitelistDCPolicy(child_policy_->new_instance(), list());
  }
};

// Rejects hosts whose data center is in the list.
class BlacklistDCPolicy : public ListPolicy {
public:
  BlacklistDCPolicy(LoadBalancingPolicy* child, const std::vector<std::string>& dcs)
      : ListPolicy(child, dcs) {}
  bool is_valid_host(const Host& host) const override { return !contains(host.dc()); }
  LoadBalancingPolicy* new_instance() const override {
    return new BlacklistDCPolicy(child_policy_->new_instance(), list());
  }
};

} // namespace cass

#endif
