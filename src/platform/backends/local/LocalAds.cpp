/*
 * Plays ads against the queue's clock: Init, LoadBanner and the show methods change state at once
 * and post closures to `reports`, and listeners hear of it when Tick runs those closures. A show
 * is refused while an ad is on screen or none is loaded, and only then takes an outcome, so a
 * refused show leaves the outcome queue alone. The ad on screen is held in shownKind and
 * shownUntil. A rewarded video can end by its timer or by the player's close, and both paths meet
 * in EndRewarded.
 */
#include "platform/backends/local/LocalAds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace rs {

LocalAds::LocalAds() { calls.reserve(32); }

LocalAds::LocalAds(const std::string& dataDir) : LocalAds() {
  // With an empty directory `file` stays null and Record returns early, while `calls` is still
  // filled.
  if (!dataDir.empty()) file = std::make_unique<JsonLinesFile>(dataDir + "/ads.jsonl");
}

void LocalAds::Record(const char* field, const char* name, const char* extraKey, const std::string& extra) const {
  if (!file) return;
  nlohmann::ordered_json j;
  // Rounds to three decimals, so 12.34567 is written as 12.346.
  j["t"] = std::round(reports.Now() * 1000.0) / 1000.0;  // milliseconds
  j[field] = name;
  if (extraKey && !extra.empty()) j[extraKey] = extra;
  file->Append(j);
}

void LocalAds::Init(const std::string& appKey) {
  calls.emplace_back("Init");
  Record("call", "Init");
  // An empty key returns before initCalled is set, so a later Init with a real key still works.
  if (appKey.empty()) {
    Log::Error("ads: cannot initialise without an application key");
    return;
  }
  if (initCalled) {
    Log::Info("ads: already initialised, ignoring a second start");
    return;
  }
  // Set at once, while `initialised` waits for the posted report; a second Init between the two is
  // therefore ignored as well.
  initCalled = true;
  Log::Info("ads: initialising with key " + Settings::Mask(appKey));
  reports.Post(0.0, [this] {
    initialised = true;
    Log::Info("ads: initialised");
    Record("report", "Initialised");
    OnInitialised.Raise();
  });
}

bool LocalAds::IsInterstitialReady() const {
  // Even a query is logged, which a const method can do because `calls` is mutable.
  calls.emplace_back("IsInterstitialReady");
  Record("call", interstitialReady ? "IsInterstitialReady:yes" : "IsInterstitialReady:no");
  return interstitialReady;
}

bool LocalAds::IsRewardedVideoAvailable() const {
  calls.emplace_back("IsRewardedVideoAvailable");
  Record("call", rewardedAvailable ? "IsRewardedVideoAvailable:yes" : "IsRewardedVideoAvailable:no");
  return rewardedAvailable;
}

// An ad shown at 10 for 2 seconds gives 0.5 at 11.5; the result is held at zero and never goes
// negative.
double LocalAds::SecondsLeft() const { return IsShowing() ? std::max(0.0, shownUntil - reports.Now()) : 0.0; }

void LocalAds::ShowInterstitial(const std::string& placement) {
  calls.push_back("ShowInterstitial:" + placement);
  Record("call", "ShowInterstitial", "placement", placement);
  // A queued outcome belongs to an ad that really starts.
  const char* why = IsShowing() ? "another ad is on screen" : !interstitialReady ? "none is loaded" : nullptr;
  if (!why && TakeOutcome() == AdOutcome::Fail) why = "it failed to play";
  if (why) {
    Log::Info(std::string("ads: interstitial not shown: ") + why);
    reports.Post(0.0, [this] {
      Record("report", "InterstitialFailed");
      OnInterstitialFailed.Raise();
    });
    return;
  }
  // Marked as showing before any report goes out, so a second show made before the next Tick is
  // refused.
  shownKind = AdKind::Interstitial;
  shownUntil = reports.Now() + showDuration;
  Log::Info("ads: showing interstitial" + (placement.empty() ? std::string() : " " + placement));
  reports.Post(0.0, [this] {
    Record("report", "InterstitialShown");
    OnInterstitialShown.Raise();
    Record("report", "ImpressionDataReady", "ad_unit", "interstitial");
    OnImpressionDataReady.Raise(Impression("interstitial"));
  });
  // Finish and skip look the same for an interstitial: it closes.
  reports.Post(showDuration, [this] {
    // Cleared before the closed report is raised, so a handler may show the next ad straight away.
    shownKind = AdKind::None;
    Log::Info("ads: interstitial closed");
    Record("report", "InterstitialClosed");
    OnInterstitialClosed.Raise();
  });
}

void LocalAds::ShowRewardedVideo(const std::string& placement) {
  calls.push_back("ShowRewardedVideo:" + placement);
  Record("call", "ShowRewardedVideo", "placement", placement);
  const char* why = IsShowing() ? "another ad is on screen" : !rewardedAvailable ? "none is loaded" : nullptr;
  // A refused show gets Fail here without calling TakeOutcome, which would use up a queued
  // outcome.
  const AdOutcome outcome = why ? AdOutcome::Fail : TakeOutcome();
  if (!why && outcome == AdOutcome::Fail) why = "it failed to play";
  if (why) {
    Log::Info(std::string("ads: rewarded video failed to play: ") + why);
    // A failure raises the Failed result first and the failed-to-play report second; no closed
    // report follows.
    reports.Post(0.0, [this] {
      Record("report", "RewardedResult:Failed");
      OnRewardedResult.Raise(RewardedResult::Failed);
      Record("report", "RewardedFailedToPlay");
      OnRewardedFailedToPlay.Raise();
    });
    return;
  }
  shownKind = AdKind::Rewarded;
  shownUntil = reports.Now() + showDuration;
  // The serial ties a posted end to its video. With a duration of 1, if video 1 starts at 0, is
  // closed at 0.3 and video 2 starts at 0.5, the end due at 1.0 still carries serial 1 and is
  // dropped while video 2 plays on.
  const uint64_t video = ++videoSerial;
  const std::string name = placement.empty() ? kDefaultPlacement : placement;
  shownPlacement = name;
  Log::Info("ads: showing rewarded video " + name);
  reports.Post(0.0, [this] {
    Record("report", "ImpressionDataReady", "ad_unit", "rewarded_video");
    OnImpressionDataReady.Raise(Impression("rewarded_video"));
  });
  // The outcome is fixed when the show starts, so a later SetOutcome does not change how this
  // video ends.
  reports.Post(showDuration, [this, video, name, outcome] { EndRewarded(video, name, outcome); });
}

bool LocalAds::CloseRewardedVideo() {
  if (shownKind != AdKind::Rewarded) return false;
  // Goes to the records file only; `calls` gets no entry for it.
  Record("call", "CloseRewardedVideo");
  // The service sees the player's close at its next Tick; whichever end comes
  // first ends the video and the other finds it gone.
  reports.Post(0.0, [this, video = videoSerial, name = shownPlacement] { EndRewarded(video, name, AdOutcome::Skip); });
  return true;
}

void LocalAds::EndRewarded(uint64_t video, const std::string& name, AdOutcome outcome) {
  if (video != videoSerial || !IsShowing()) return;
  if (outcome == AdOutcome::Finish) {
    Log::Info("ads: rewarded video " + name + " watched, reward granted");
    Record("report", "RewardReceived", "placement", name);
    OnRewardReceived.Raise(name);  // the video is still on screen here
    // Cleared between the two reports: a show made from the reward handler is refused, one made
    // from the result handler can start.
    shownKind = AdKind::None;
    Record("report", "RewardedResult:Finished");
    OnRewardedResult.Raise(RewardedResult::Finished);
  } else {
    Log::Info("ads: rewarded video " + name + " closed before the reward");
    shownKind = AdKind::None;
    Record("report", "RewardedResult:Skipped");
    OnRewardedResult.Raise(RewardedResult::Skipped);
  }
  // Raised after either result, and also when a result handler has already started another ad.
  Record("report", "RewardedClosed");
  OnRewardedClosed.Raise();
}

void LocalAds::LoadBanner() {
  calls.emplace_back("LoadBanner");
  Record("call", "LoadBanner");
  // A repeated load while one is pending or done is recorded but posts no second BannerLoaded.
  if (bannerLoaded || bannerLoading) return;
  bannerLoading = true;
  Log::Info("ads: loading banner");
  reports.Post(0.0, [this] {
    bannerLoading = false;
    bannerLoaded = true;
    Log::Info("ads: banner loaded");
    Record("report", "BannerLoaded");
    OnBannerLoaded.Raise();
    Record("report", "ImpressionDataReady", "ad_unit", "banner");
    OnImpressionDataReady.Raise(Impression("banner"));
  });
}

void LocalAds::HideBanner() {
  calls.emplace_back("HideBanner");
  Record("call", "HideBanner");
  // Only the display wish changes, not the loaded state, so hiding before the load completes keeps
  // the banner hidden once it is loaded.
  bannerDisplayed = false;
}

void LocalAds::DisplayBanner() {
  calls.emplace_back("DisplayBanner");
  Record("call", "DisplayBanner");
  bannerDisplayed = true;
}

void LocalAds::Tick(double unscaledSeconds) { reports.Tick(unscaledSeconds); }

AdOutcome LocalAds::TakeOutcome() {
  // The standing outcome is returned without being used up; a queued one serves a single show.
  if (queuedOutcomes.empty()) return standingOutcome;
  AdOutcome next = queuedOutcomes.front();
  queuedOutcomes.pop_front();
  return next;
}

AdImpressionData LocalAds::Impression(const char* adUnit) const {
  return AdImpressionData{"LocalNetwork", "Default", adUnit, impressionRevenue};
}

}  // namespace rs
