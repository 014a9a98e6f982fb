#pragma once
// The game's single front to the ads service: it starts the service with the
// application key, paces interstitials under the remote values, shows rewarded
// videos for the offers, loads the banner and keeps the switch that turns ads
// off. The first one made survives scene loads and keeps its own static
// Instance (it is not a scene manager); any later one destroys itself.
//
// Interstitial pacing, read afresh at every request: none while ads are off,
// while no interstitial is loaded, before the level asset FirstInterstitialLevel,
// within InterstitialAdTimerDuration seconds of the game clock since the last
// interstitial opened (or since the app started), or while a rewarded video is
// on screen.
#include <string>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/services/Ads.h"
#include "services/AdsSubscriptions.h"

namespace rs {

class AdManager : public Component {
 public:
  static void DeclareFields(FieldList<AdManager>& f);

  /// The surviving AdManager; empty until one is created.
  static inline Ref<AdManager> Instance;

  /// The stored switch "AdsDisable" (1 = ads off), read from the store at every use.
  static bool AdsDisable();
  static void SetAdsDisable(bool disabled);
  /// Turns ads off / on (bound to controls in the scenes).
  void DeactivateAds();
  void ActivateAds();

  /// Asks for an interstitial under the pacing rules (level success, failure or moving on).
  virtual void TryShowInterstitial();
  /// Shows a rewarded video now. Returns whether one was asked for: false while ads
  /// are off or no video is available, and then no report of this request will come.
  bool ShowRewarded();
  /// Loads the banner unless ads are off.
  void ShowBanner();
  /// True from a rewarded video's show until its result.
  bool IsRewardedVideoOnScreen() const { return rewardedOnScreen; }

  // Handlers of the service's reports.
  void OnSdkInit();
  void OnBannerAdLoaded();
  void OnPembloAdsInterstitialShownEvent();
  void RewardedAdResultCallback(RewardedResult result);

  /// The first one becomes Instance, starts the service and survives scene loads.
  void Awake() override;
  void OnDestroy() override;

  /// The ads service's application key (from the settings).
  std::string _appKey;
  /// Game-clock seconds when the interval between interstitials last restarted.
  float _lastInterstitialTime = 0.0f;
  /// True once the service reported a loaded banner.
  bool BannerLoaded = false;

 private:
  AdsSubscriptions subscriptions;
  bool rewardedOnScreen = false;
};

}  // namespace rs
