#pragma once
// Sends the revenue of every ad impression to the crash-and-analytics backend.
// The first one made starts the backend (its dependency check, then analytics
// collection) and survives scene loads; any later one goes at once.
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/services/Ads.h"
#include "services/AdsSubscriptions.h"

namespace rs {

class ImpressionTracker : public Component {
 public:
  /// The surviving tracker; empty until one is created.
  static inline Ref<ImpressionTracker> Instance;

  /// An impression with a revenue: the backend events "ad_impression" and
  /// "custom_ad_impression" with the same six parameters; without: none.
  void OnImpressionTrackedEvent(const AdImpressionData& data);

  void Awake() override;
  void OnDestroy() override;

 private:
  AdsSubscriptions subscriptions;
};

}  // namespace rs
