#pragma once
// The outside services the game talks to, reached through static access.
// Access is never empty: until something is installed, each kind is its local
// stand-in writing to the current data directory. Game code asks for the
// service each time instead of keeping the reference: Install and Reset
// replace the objects (and drop their subscribers). Neither may be called
// from inside a service report.
#include <memory>
#include <string>

#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/CrashBackend.h"
#include "platform/services/StoreReview.h"

namespace rs {

class LocalAds;
class LocalAnalytics;
class LocalCrashBackend;
class LocalAttribution;
class LocalStoreReview;

/// Services to install; an empty member means the local stand-in.
struct ServiceSet {
  std::unique_ptr<AdsService> ads;
  std::unique_ptr<AnalyticsService> analytics;
  std::unique_ptr<CrashBackend> crash;
  std::unique_ptr<AttributionService> attribution;
  std::unique_ptr<StoreReviewService> review;
};

/// The stand-ins InstallLocal created, for test control.
struct LocalServiceSet {
  LocalAds& ads;
  LocalAnalytics& analytics;
  LocalCrashBackend& crash;
  LocalAttribution& attribution;
  LocalStoreReview& review;
};

class Services {
 public:
  /// The ads service.
  static AdsService& Ads();
  /// The ads service installed now, or null (never creates one).
  static AdsService* InstalledAds();
  /// The analytics service with remote configuration.
  static AnalyticsService& Analytics();
  /// The crash-and-analytics backend.
  static CrashBackend& Crash();
  /// The attribution service.
  static AttributionService& Attribution();
  /// The store review service.
  static StoreReviewService& Review();

  /// Installs these services (empty members: local stand-ins in Paths::DataDir()).
  static void Install(ServiceSet set);
  /// Installs the local stand-ins, writing to and reading from `dataDir`.
  static LocalServiceSet InstallLocal(const std::string& dataDir);
  /// Advances every service and delivers its due reports; the frame loop calls
  /// it once at the start of each frame with the unscaled frame time.
  static void Tick(double unscaledSeconds);
  /// Drops every installed service (tests); the next access creates stand-ins.
  static void Reset();
};

}  // namespace rs
