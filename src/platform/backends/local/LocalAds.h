#pragma once
// The ads service played locally: an ad "shows" for a set number of seconds of
// Tick time and then ends the way the test (or the player's settings) chose.
// Reports come from Tick only, in the order the real mediation gives them.
// With a data directory, every call of the game and every report is appended
// to <data>/ads.jsonl, one JSON object a line:
//   {"t":12.5,"call":"ShowRewardedVideo","placement":"..."}
//   {"t":14.5,"report":"RewardReceived","placement":"..."}
//   {"t":12.5,"report":"ImpressionDataReady","ad_unit":"rewarded_video"}
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/local/JsonLinesFile.h"
#include "platform/backends/local/ReportQueue.h"
#include "platform/services/Ads.h"

namespace rs {

/// How the next shown ad ends.
enum class AdOutcome {
  Finish,  ///< watched to the end (rewarded: the reward is granted)
  Skip,    ///< closed early (rewarded: no reward)
  Fail,    ///< cannot be played
};

/// The kind of ad on screen.
enum class AdKind { None, Interstitial, Rewarded };

class LocalAds final : public AdsService {
 public:
  /// Keeps no records file.
  LocalAds();
  /// Appends every call and report to <dataDir>/ads.jsonl.
  explicit LocalAds(const std::string& dataDir);

  void Init(const std::string& appKey) override;
  bool IsInterstitialReady() const override;
  void ShowInterstitial(const std::string& placement = {}) override;
  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo(const std::string& placement = {}) override;
  void LoadBanner() override;
  void HideBanner() override;
  void DisplayBanner() override;
  void Tick(double unscaledSeconds) override;

  /// Whether an interstitial counts as loaded (default true).
  void SetInterstitialReady(bool ready) { interstitialReady = ready; }
  /// Whether a rewarded video counts as loaded (default true).
  void SetRewardedVideoAvailable(bool available) { rewardedAvailable = available; }
  /// Seconds an ad stays on screen before it ends (default 1).
  void SetShowDuration(double seconds) { showDuration = seconds; }
  /// How every following ad ends, unless a queued outcome comes first (default Finish).
  void SetOutcome(AdOutcome outcome) { standingOutcome = outcome; }
  /// How the next ad ends, for that one ad only; queued outcomes are used in order.
  void QueueOutcome(AdOutcome outcome) { queuedOutcomes.push_back(outcome); }
  /// Revenue reported in the impression data (nothing = the network gave none).
  void SetImpressionRevenue(std::optional<double> revenue) { impressionRevenue = revenue; }

  /// Every call the game made, in order: "Init", "IsInterstitialReady",
  /// "ShowInterstitial:<placement>", "IsRewardedVideoAvailable",
  /// "ShowRewardedVideo:<placement>", "LoadBanner", "HideBanner", "DisplayBanner".
  const std::vector<std::string>& Calls() const { return calls; }
  /// Forgets the calls so far.
  void ClearCalls() { calls.clear(); }
  /// True once the initialised report was delivered.
  bool IsInitialised() const { return initialised; }
  /// True while an ad is on screen.
  bool IsShowing() const { return shownKind != AdKind::None; }
  /// True while a loaded banner is displayed.
  bool IsBannerVisible() const { return bannerLoaded && bannerDisplayed; }
  /// The ad on screen (None when there is none).
  AdKind OnScreen() const { return shownKind; }
  /// Seconds until the ad on screen ends by itself (0 when none is shown).
  double SecondsLeft() const;
  /// Seconds the ad on screen lasts in all.
  double ShowDuration() const { return showDuration; }
  /// The player closes the rewarded video on screen before its end: no reward,
  /// the result Skipped and the closed report follow from the next Tick.
  /// Returns false when no rewarded video is on screen.
  bool CloseRewardedVideo();

  /// Placement reported when a show names none.
  static constexpr const char* kDefaultPlacement = "DefaultRewardedVideo";

 private:
  AdOutcome TakeOutcome();
  AdImpressionData Impression(const char* adUnit) const;
  // One line of ads.jsonl: a call of the game or a report to it.
  void Record(const char* field, const char* name, const char* extraKey = nullptr, const std::string& extra = {}) const;
  void EndRewarded(uint64_t video, const std::string& name, AdOutcome outcome);

  std::unique_ptr<JsonLinesFile> file;
  ReportQueue reports;
  AdKind shownKind = AdKind::None;
  double shownUntil = 0.0;
  uint64_t videoSerial = 0;     // the latest rewarded video; the end of an earlier one is dropped
  std::string shownPlacement;  // of the rewarded video on screen
  mutable std::vector<std::string> calls;
  std::deque<AdOutcome> queuedOutcomes;
  AdOutcome standingOutcome = AdOutcome::Finish;
  std::optional<double> impressionRevenue = 0.01;
  double showDuration = 1.0;
  bool interstitialReady = true;
  bool rewardedAvailable = true;
  bool initCalled = false;
  bool initialised = false;
  bool bannerLoading = false;
  bool bannerLoaded = false;
  bool bannerDisplayed = true;
};

}  // namespace rs
