#include "platform/backends/local/LocalAds.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace rs {

LocalAds::LocalAds() { calls.reserve(32); }

void LocalAds::Init(const std::string& appKey) {
  calls.emplace_back("Init");
  if (appKey.empty()) {
    Log::Error("ads: cannot initialise without an application key");
    return;
  }
  if (initCalled) {
    Log::Info("ads: already initialised, ignoring a second start");
    return;
  }
  initCalled = true;
  Log::Info("ads: initialising with key " + Settings::Mask(appKey));
  reports.Post(0.0, [this] {
    initialised = true;
    Log::Info("ads: initialised");
    OnInitialised.Raise();
  });
}

bool LocalAds::IsInterstitialReady() const {
  calls.emplace_back("IsInterstitialReady");
  return interstitialReady;
}

bool LocalAds::IsRewardedVideoAvailable() const {
  calls.emplace_back("IsRewardedVideoAvailable");
  return rewardedAvailable;
}

void LocalAds::ShowInterstitial(const std::string& placement) {
  calls.push_back("ShowInterstitial:" + placement);
  // A queued outcome belongs to an ad that really starts.
  const char* why = showing ? "another ad is on screen" : !interstitialReady ? "none is loaded" : nullptr;
  if (!why && TakeOutcome() == AdOutcome::Fail) why = "it failed to play";
  if (why) {
    Log::Info(std::string("ads: interstitial not shown: ") + why);
    reports.Post(0.0, [this] { OnInterstitialFailed.Raise(); });
    return;
  }
  showing = true;
  Log::Info("ads: showing interstitial" + (placement.empty() ? std::string() : " " + placement));
  reports.Post(0.0, [this] {
    OnInterstitialShown.Raise();
    OnImpressionDataReady.Raise(Impression("interstitial"));
  });
  // Finish and skip look the same for an interstitial: it closes.
  reports.Post(showDuration, [this] {
    showing = false;
    Log::Info("ads: interstitial closed");
    OnInterstitialClosed.Raise();
  });
}

void LocalAds::ShowRewardedVideo(const std::string& placement) {
  calls.push_back("ShowRewardedVideo:" + placement);
  const char* why = showing ? "another ad is on screen" : !rewardedAvailable ? "none is loaded" : nullptr;
  const AdOutcome outcome = why ? AdOutcome::Fail : TakeOutcome();
  if (!why && outcome == AdOutcome::Fail) why = "it failed to play";
  if (why) {
    Log::Info(std::string("ads: rewarded video failed to play: ") + why);
    reports.Post(0.0, [this] {
      OnRewardedResult.Raise(RewardedResult::Failed);
      OnRewardedFailedToPlay.Raise();
    });
    return;
  }
  showing = true;
  const std::string name = placement.empty() ? kDefaultPlacement : placement;
  Log::Info("ads: showing rewarded video " + name);
  reports.Post(0.0, [this] { OnImpressionDataReady.Raise(Impression("rewarded_video")); });
  reports.Post(showDuration, [this, name, outcome] {
    if (outcome == AdOutcome::Finish) {
      Log::Info("ads: rewarded video " + name + " watched, reward granted");
      OnRewardReceived.Raise(name);  // the video is still on screen here
      showing = false;
      OnRewardedResult.Raise(RewardedResult::Finished);
    } else {
      Log::Info("ads: rewarded video " + name + " closed before the reward");
      showing = false;
      OnRewardedResult.Raise(RewardedResult::Skipped);
    }
    OnRewardedClosed.Raise();
  });
}

void LocalAds::LoadBanner() {
  calls.emplace_back("LoadBanner");
  if (bannerLoaded || bannerLoading) return;
  bannerLoading = true;
  Log::Info("ads: loading banner");
  reports.Post(0.0, [this] {
    bannerLoading = false;
    bannerLoaded = true;
    Log::Info("ads: banner loaded");
    OnBannerLoaded.Raise();
    OnImpressionDataReady.Raise(Impression("banner"));
  });
}

void LocalAds::HideBanner() {
  calls.emplace_back("HideBanner");
  bannerDisplayed = false;
}

void LocalAds::DisplayBanner() {
  calls.emplace_back("DisplayBanner");
  bannerDisplayed = true;
}

void LocalAds::Tick(double unscaledSeconds) { reports.Tick(unscaledSeconds); }

AdOutcome LocalAds::TakeOutcome() {
  if (queuedOutcomes.empty()) return standingOutcome;
  AdOutcome next = queuedOutcomes.front();
  queuedOutcomes.pop_front();
  return next;
}

AdImpressionData LocalAds::Impression(const char* adUnit) const {
  return AdImpressionData{"LocalNetwork", "Default", adUnit, impressionRevenue};
}

}  // namespace rs
