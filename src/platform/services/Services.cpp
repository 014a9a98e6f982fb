/*
 * Holds one set of service objects for the whole program and hands out references to them. Each
 * accessor creates a missing service as its local implementation on first use, through OrLocal
 * over the shared Installed set. Install clears the old set, takes the new one and calls the
 * accessors to fill what is empty; Tick and Reset touch only what exists.
 */
#include "platform/services/Services.h"

#include "platform/backends/local/LocalAds.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/backends/local/LocalAttribution.h"
#include "platform/backends/local/LocalCrashBackend.h"
#include "platform/backends/local/LocalStoreReview.h"
#include "platform/core/Paths.h"

namespace rs {
namespace {

ServiceSet& Installed() {
  // Built on the first call, so it is ready even for a static object that asks for a service
  // during start-up.
  static ServiceSet set;
  return set;
}

template <typename Local, typename Service, typename... Args>
Service& OrLocal(std::unique_ptr<Service>& slot, Args&&... args) {
  if (!slot) slot = std::make_unique<Local>(std::forward<Args>(args)...);
  return *slot;
}

}  // namespace

AdsService& Services::Ads() { return OrLocal<LocalAds>(Installed().ads, Paths::DataDir()); }
AdsService* Services::InstalledAds() { return Installed().ads.get(); }
AnalyticsService& Services::Analytics() { return OrLocal<LocalAnalytics>(Installed().analytics, Paths::DataDir()); }
CrashBackend& Services::Crash() { return OrLocal<LocalCrashBackend>(Installed().crash, Paths::DataDir()); }
AttributionService& Services::Attribution() {
  return OrLocal<LocalAttribution>(Installed().attribution, Paths::DataDir());
}
StoreReviewService& Services::Review() { return OrLocal<LocalStoreReview>(Installed().review, Paths::DataDir()); }

void Services::Install(ServiceSet set) {
  // The old services are destroyed, in the order Reset sets, before the new ones move in.
  Reset();
  Installed() = std::move(set);
  // Fill the gaps now, so that they use the data directory of this moment.
  Ads();
  Analytics();
  Crash();
  Attribution();
  Review();
}

LocalServiceSet Services::InstallLocal(const std::string& dataDir) {
  auto ads = std::make_unique<LocalAds>(dataDir);
  auto analytics = std::make_unique<LocalAnalytics>(dataDir);
  auto crash = std::make_unique<LocalCrashBackend>(dataDir);
  auto attribution = std::make_unique<LocalAttribution>(dataDir);
  auto review = std::make_unique<LocalStoreReview>(dataDir);
  // Moving a unique_ptr leaves its object where it is, so these references stay valid until the
  // next Install or Reset.
  LocalServiceSet locals{*ads, *analytics, *crash, *attribution, *review};
  Install(ServiceSet{std::move(ads), std::move(analytics), std::move(crash), std::move(attribution),
                     std::move(review)});
  return locals;
}

void Services::Tick(double unscaledSeconds) {
  ServiceSet& s = Installed();
  // The slots are tested directly because the accessors would create a service nobody has asked
  // for.
  if (s.ads) s.ads->Tick(unscaledSeconds);
  if (s.analytics) s.analytics->Tick(unscaledSeconds);
  if (s.crash) s.crash->Tick(unscaledSeconds);
  if (s.attribution) s.attribution->Tick(unscaledSeconds);
  if (s.review) s.review->Tick(unscaledSeconds);
}

void Services::Reset() {
  ServiceSet& s = Installed();
  // Reverse order of creation.
  s.review.reset();
  s.attribution.reset();
  s.crash.reset();
  s.analytics.reset();
  s.ads.reset();
}

}  // namespace rs
