/*
 * Connects the ads service's impression reports to the backend's event log. Awake settles which
 * tracker survives, starts the dependency check and subscribes; from then on each report runs
 * OnImpressionTrackedEvent. The check and the subscription do not wait for each other, so a report
 * may be handled before the check has ended.
 */
#include "services/ImpressionTracker.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/services/Services.h"

namespace rs {

void ImpressionTracker::Awake() {
  if (Instance) {
    gameObject().SetActive(false);
    gameObject().world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  gameObject().world().DontDestroyOnLoad(&gameObject());
  // The check ends on the main thread in a later frame; collection goes on whatever it found.
  Services::Crash().CheckDependencies([](DependencyStatus status) {
    // This callback captures nothing of the tracker, so it stays valid even if the tracker is
    // destroyed before the check ends.
    Services::Crash().EnableCollection(true);
    if (status == DependencyStatus::Available) {
      Log::Info("backend: using the default app " + Settings::Mask(Settings::Current().backendAppId) + " of " +
                Settings::Mask(Settings::Current().backendProjectId));
    } else {
      Log::Error(std::string("Could not resolve all backend dependencies: ") + DependencyStatusName(status));
    }
  });
  subscriptions.Add(&AdsService::OnImpressionDataReady,
                    [this](const AdImpressionData& data) { OnImpressionTrackedEvent(data); });
}

void ImpressionTracker::OnDestroy() { subscriptions.RemoveAll(); }

void ImpressionTracker::OnImpressionTrackedEvent(const AdImpressionData& data) {
  // Tests whether a revenue is present, not how large it is: a present 0 is still sent, while an
  // absent one leaves only the log line below.
  if (data.revenue) {
    AnalyticsParams params;
    params.Set("ad_platform", Settings::Current().adPlatform)
        .Set("ad_source", data.adNetwork)
        .Set("ad_unit_name", data.instanceName)
        .Set("ad_format", data.adUnit)
        .Set("value", *data.revenue)
        .Set("currency", "USD");
    Services::Crash().LogEvent("ad_impression", params);
    Services::Crash().LogEvent("custom_ad_impression", params);
  }
  Log::Info("ad impression tracked: " + data.adUnit + " from " + data.adNetwork);
}

RS_REGISTER_COMPONENT(ImpressionTracker);

}  // namespace rs
