/*
 * Stands between the game and the ads service. Awake keeps one instance, starts the service and
 * subscribes to its reports, which then drive the state: initialisation leads to the banner, a
 * shown interstitial restarts the interval, and a rewarded result clears the on-screen flag.
 * Requests for ads check the stored off switch first, and the interstitial path also reads the
 * flag that ShowRewarded sets.
 */
#include "services/AdManager.h"

#include "core/RemoteConfigManager.h"
#include "core/SceneController.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Time.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"
#include "services/BannerBackgroundManager.h"
#include "services/VantikWrapper.h"

namespace rs {
namespace {
constexpr const char* kAdsDisable = "AdsDisable";
}  // namespace

void AdManager::DeclareFields(FieldList<AdManager>& f) {
  f.Method("DeactivateAds", &AdManager::DeactivateAds).Method("ActivateAds", &AdManager::ActivateAds);
}

// A missing key reads as 0, so ads stay on until the switch is first stored.
bool AdManager::AdsDisable() { return Prefs::GetInt(kAdsDisable, 0) == 1; }

void AdManager::SetAdsDisable(bool disabled) { Prefs::SetInt(kAdsDisable, disabled ? 1 : 0); }

void AdManager::DeactivateAds() { SetAdsDisable(true); }

void AdManager::ActivateAds() { SetAdsDisable(false); }

void AdManager::Awake() {
  // A duplicate leaves before it subscribes, so no report is handled twice and its OnDestroy has
  // nothing to remove.
  if (Instance) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  _appKey = Settings::Current().adsAppKey;
  AdsService& ads = Services::Ads();
  ads.Init(_appKey);
  subscriptions.Add(&AdsService::OnRewardedResult, [this](RewardedResult r) { RewardedAdResultCallback(r); });
  subscriptions.Add(&AdsService::OnInterstitialShown, [this] { OnPembloAdsInterstitialShownEvent(); });
  subscriptions.Add(&AdsService::OnBannerLoaded, [this] { OnBannerAdLoaded(); });
  subscriptions.Add(&AdsService::OnInitialised, [this] { OnSdkInit(); });
  gameObject().world().DontDestroyOnLoad(&gameObject());
}

void AdManager::OnDestroy() { subscriptions.RemoveAll(); }

void AdManager::OnSdkInit() { ShowBanner(); }

void AdManager::ShowBanner() {
  if (AdsDisable()) return;
  Services::Ads().LoadBanner();
}

void AdManager::OnBannerAdLoaded() {
  // Remembered because the report may come while no backdrop exists; the backdrop's Start reads
  // this flag later.
  BannerLoaded = true;
  if (BannerBackgroundManager* backdrop = BannerBackgroundManager::Instance()) backdrop->Show();
}

void AdManager::TryShowInterstitial() {
  if (AdsDisable()) return;
  Log::Info("Interr");
  AdsService& ads = Services::Ads();
  // A rewarded video is on screen until its result: never cover it.
  if (rewardedOnScreen) return;
  if (!ads.IsInterstitialReady()) return;
  // With a first level of 5, level 4 gives 4 <= 4 and stops here, while level 5 goes on.
  if (SceneController::AssetLevel() <= RemoteConfigManager::FirstInterstitialLevel() - 1) return;
  // With a duration of 30 and the last restart at 100 s, requests pass from 130 s on. The timer is
  // not touched here; the shown report restarts it.
  if (Time::time() - _lastInterstitialTime >= RemoteConfigManager::InterstitialAdTimerDuration()) {
    ads.ShowInterstitial();
    VantikWrapper::Event("interstitial_ad_shown");
  }
}

void AdManager::OnPembloAdsInterstitialShownEvent() {
  _lastInterstitialTime = Time::time();
  Services::Analytics().CustomEvent("Interstitial Ad Timer Reset", SceneController::AssetLevel(), AnalyticsParams());
}

bool AdManager::ShowRewarded() {
  if (AdsDisable()) return false;
  Log::Info("Reward");
  AdsService& ads = Services::Ads();
  if (!ads.IsRewardedVideoAvailable()) return false;
  // Set before the call so that a result reported from inside it still clears the flag; set
  // afterwards, it would stay true and block interstitials.
  rewardedOnScreen = true;
  ads.ShowRewardedVideo();
  return true;
}

void AdManager::RewardedAdResultCallback(RewardedResult result) {
  rewardedOnScreen = false;
  // The flag is cleared for every result, but the interval restarts only for a finished video, and
  // only if the remote value allows it.
  if (result == RewardedResult::Finished && RemoteConfigManager::InterstitialAdTimerResetStatusOnRewardedVideoWatched()) {
    _lastInterstitialTime = Time::time();
  }
}

RS_REGISTER_COMPONENT(AdManager);

}  // namespace rs
