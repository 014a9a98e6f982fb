#pragma once
// One offer's request of a rewarded video, the way every offer asks for one:
//   1. no video available (or ads off): the offer's floating message at the
//      screen centre, nothing subscribed; the offer may also grey its button;
//   2. otherwise its reward handler goes on the reward-received report and its
//      failure handler on the failed-to-play and closed reports;
//   3. AdManager::Instance shows the video;
//   4. in both cases the offer's "..._tapped" event is sent;
//   5. the first report decides: reward received -> all three handlers off, the
//      "..._finished_watching" event, then the reward; failed to play or closed
//      without a reward -> all three off, the "..._failed_watching" event and the
//      offer's failure message.
// Whichever handler runs first removes all three, so the closed report that
// follows a reward reaches nobody and a second report of the same video pays
// nothing. While a request waits for its report, a second tap is ignored. The
// offer keeps its RewardedRequest as a member: when the offer goes with its
// scene, the request's handlers go too, and a late report reaches nobody.
//
// An offer's use:
//   RewardedRequest levelVideo;
//   void OpenLevelRewardedVideo() {
//     levelVideo.Request(kLevelOffer, [this] { GetLevelReward(); });
//   }
#include <functional>
#include <string>

#include "platform/services/AnalyticsParams.h"
#include "services/AdsSubscriptions.h"

namespace rs {

/// What an offer names for its requests.
struct RewardedOffer {
  std::string tappedEvent;           ///< sent at every press ("..._tapped")
  std::string finishedEvent;         ///< sent before the reward ("..._finished_watching"); empty: the reward sends its own
  std::string failedEvent;           ///< sent when the video fails or is skipped ("..._failed_watching"); empty: as above
  std::string notAvailableMessage;   ///< floating message when no video is available
  std::string failedMessage;         ///< floating message after a failed or skipped video; empty = none
  AnalyticsParams params;            ///< parameters of the three events (often none)
};

class RewardedRequest {
 public:
  /// The success panel's money and weapon-unlock offers and the upgrade buttons.
  static constexpr const char* kAdNotReady = "Ad not ready.";
  /// Every other offer, and most offers' failure message.
  static constexpr const char* kAdNotLoaded = "Ad Not Loaded.";

  /// How a press went.
  enum class Start {
    Showing,       ///< a video is on its way; one of the handlers will run
    NotAvailable,  ///< no video (or ads off): the message was shown, nothing subscribed
    Pending,       ///< this offer's earlier video has not reported yet: ignored
  };

  RewardedRequest() = default;
  RewardedRequest(const RewardedRequest&) = delete;
  RewardedRequest& operator=(const RewardedRequest&) = delete;
  ~RewardedRequest() { Cancel(); }

  /// A press of the offer's video button. `onReward` runs once, after the finished
  /// event; `onFailed` (optional) runs after the failure message.
  Start Request(const RewardedOffer& offer, std::function<void()> onReward, std::function<void()> onFailed = {});
  /// True from a shown request until its first report.
  bool Pending() const { return subscriptions.Any(); }
  /// Removes the handlers without an outcome.
  void Cancel() { subscriptions.RemoveAll(); }

  /// The floating message at the screen centre, in white.
  static void ShowMessage(const std::string& text);

 private:
  void Finished();
  void Failed();

  AdsSubscriptions subscriptions;
  RewardedOffer current;
  std::function<void()> reward;
  std::function<void()> failed;
};

}  // namespace rs
