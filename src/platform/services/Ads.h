#pragma once
// The ads mediation service: interstitials, rewarded videos and a banner.
// Every report reaches the game on the main thread from Services::Tick, never
// from inside the call that caused it (a show call returns before any report).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/ServiceReport.h"

namespace rs {

/// How a rewarded video ended, as the rewarded-result report gives it.
enum class RewardedResult : int32_t {
  Failed = 0,    ///< the video failed to play
  Skipped = 1,   ///< the video closed without the reward being reported
  Finished = 2,  ///< the reward was reported
};

/// Revenue data of one shown ad, as the mediation reports it.
struct AdImpressionData {
  std::string adNetwork;           ///< the ad network that served the impression
  std::string instanceName;        ///< the mediation instance name
  std::string adUnit;              ///< the ad unit (format): "interstitial", "rewarded_video", "banner"
  std::optional<double> revenue;   ///< revenue in USD; absent when the network gives none
};

/// The ads service. Reports are public ServiceReport members: subscribe with
/// Add (keep the token), unsubscribe with Remove. Order of the rewarded reports
/// for one video: reward granted -> OnRewardReceived, then at closing
/// OnRewardedResult(Finished) and OnRewardedClosed; closed without reward ->
/// OnRewardedResult(Skipped), OnRewardedClosed; cannot play ->
/// OnRewardedResult(Failed), OnRewardedFailedToPlay.
class AdsService {
 public:
  virtual ~AdsService() = default;

  /// Starts the service with the application key; OnInitialised follows.
  virtual void Init(const std::string& appKey) = 0;
  /// Whether an interstitial is loaded and can be shown now.
  virtual bool IsInterstitialReady() const = 0;
  /// Shows the interstitial: OnInterstitialShown, later OnInterstitialClosed; or OnInterstitialFailed.
  virtual void ShowInterstitial(const std::string& placement = {}) = 0;
  /// Whether a rewarded video is loaded and can be shown now.
  virtual bool IsRewardedVideoAvailable() const = 0;
  /// Shows a rewarded video; the reports follow in the order given above.
  virtual void ShowRewardedVideo(const std::string& placement = {}) = 0;
  /// Loads the banner; the service shows it once loaded and raises OnBannerLoaded.
  virtual void LoadBanner() = 0;
  /// Hides a loaded banner (it stays loaded).
  virtual void HideBanner() = 0;
  /// Shows a hidden banner again.
  virtual void DisplayBanner() = 0;
  /// Advances the service's clock and delivers due reports (called once a frame).
  virtual void Tick(double unscaledSeconds) = 0;

  /// The service finished initialising.
  ServiceReport<> OnInitialised;
  /// A banner loaded (and is shown).
  ServiceReport<> OnBannerLoaded;
  /// An interstitial opened on screen.
  ServiceReport<> OnInterstitialShown;
  /// The shown interstitial closed.
  ServiceReport<> OnInterstitialClosed;
  /// An interstitial could not be shown.
  ServiceReport<> OnInterstitialFailed;
  /// A rewarded video granted its reward; the argument is the placement.
  ServiceReport<const std::string&> OnRewardReceived;
  /// A rewarded video could not be played.
  ServiceReport<> OnRewardedFailedToPlay;
  /// A rewarded video closed.
  ServiceReport<> OnRewardedClosed;
  /// The result of a rewarded video (at closing, or at a failure to play).
  ServiceReport<RewardedResult> OnRewardedResult;
  /// Impression data of an ad that was shown.
  ServiceReport<const AdImpressionData&> OnImpressionDataReady;
};

}  // namespace rs
