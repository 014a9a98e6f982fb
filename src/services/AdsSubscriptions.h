#pragma once
// Handlers a game object keeps on the ads service's reports, removed together.
// It remembers which service it subscribed to: after the services were
// replaced (tests, tools) it drops its tokens instead of removing someone
// else's handlers from the new service.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/Ads.h"

namespace rs {

class AdsSubscriptions {
 public:
  AdsSubscriptions() = default;
  AdsSubscriptions(const AdsSubscriptions&) = delete;
  AdsSubscriptions& operator=(const AdsSubscriptions&) = delete;
  ~AdsSubscriptions() { RemoveAll(); }

  /// Adds `handler` to `report` of the service in use (Services::Ads()).
  template <typename... Args, typename Fn>
  void Add(ServiceReport<Args...> AdsService::*report, Fn handler) {
    AdsService& ads = Current();
    if (service != &ads) {
      entries.clear();  // tokens of a service that is gone
      service = &ads;
    }
    const int token = (ads.*report).Add(std::move(handler));
    entries.push_back({token, [report, token](AdsService& s) { (s.*report).Remove(token); }});
  }

  /// Removes every handler added here (from the service still in use).
  void RemoveAll();
  /// True while handlers are added.
  bool Any() const { return !entries.empty(); }

 private:
  struct Entry {
    int token;
    std::function<void(AdsService&)> remove;
  };
  static AdsService& Current();

  AdsService* service = nullptr;
  std::vector<Entry> entries;
};

}  // namespace rs
