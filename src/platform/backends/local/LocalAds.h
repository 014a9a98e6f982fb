#pragma once
// The ads service played locally: an ad "shows" for a set number of seconds of
// Tick time and then ends the way the test (or the player's settings) chose.
// Reports come from Tick only, in the order the real mediation gives them.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/local/ReportQueue.h"
#include "platform/services/Ads.h"

namespace rs {

/// How the next shown ad ends.
enum class AdOutcome {
  Finish,  ///< watched to the end (rewarded: the reward is granted)
  Skip,    ///< closed early (rewarded: no reward)
  Fail,    ///< cannot be played
};

class LocalAds final : public AdsService {
 public:
  LocalAds();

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
  bool IsShowing() const { return showing; }
  /// True while a loaded banner is displayed.
  bool IsBannerVisible() const { return bannerLoaded && bannerDisplayed; }

  /// Placement reported when a show names none.
  static constexpr const char* kDefaultPlacement = "DefaultRewardedVideo";

 private:
  AdOutcome TakeOutcome();
  AdImpressionData Impression(const char* adUnit) const;

  ReportQueue reports;
  mutable std::vector<std::string> calls;
  std::deque<AdOutcome> queuedOutcomes;
  AdOutcome standingOutcome = AdOutcome::Finish;
  std::optional<double> impressionRevenue = 0.01;
  double showDuration = 1.0;
  bool interstitialReady = true;
  bool rewardedAvailable = true;
  bool initCalled = false;
  bool initialised = false;
  bool showing = false;
  bool bannerLoading = false;
  bool bannerLoaded = false;
  bool bannerDisplayed = true;
};

}  // namespace rs
