/*
 * Runs one offer's video from press to outcome. Request stores the offer and its callbacks,
 * subscribes three handlers and asks AdManager for the video; the live subscriptions themselves
 * are the pending state. Finished and Failed both begin by removing the handlers, which ends that
 * state, then send their event and run the matching callback.
 */
#include "services/RewardedRequest.h"

#include "platform/services/Ads.h"
#include "platform/services/Services.h"
#include "presentation/FloatingText.h"
#include "services/AdManager.h"
#include "services/VantikWrapper.h"

namespace rs {

void RewardedRequest::ShowMessage(const std::string& text) {
  if (FloatingText* floating = FloatingText::Instance()) floating->LaunchScreenPos(text, Color::white(), Vector3());
}

RewardedRequest::Start RewardedRequest::Request(const RewardedOffer& offer, std::function<void()> onReward,
                                                std::function<void()> onFailed) {
  // Returns before the tapped event, so an ignored tap is not recorded either.
  if (Pending()) return Start::Pending;
  Start start = Start::NotAvailable;
  AdManager* ads = AdManager::Instance.Get();
  if (ads && Services::Ads().IsRewardedVideoAvailable()) {
    // Offer and callbacks are in place before ShowRewarded, in case a report arrives during that
    // call.
    current = offer;
    reward = std::move(onReward);
    failed = std::move(onFailed);
    subscriptions.Add(&AdsService::OnRewardReceived, [this](const std::string&) { Finished(); });
    subscriptions.Add(&AdsService::OnRewardedFailedToPlay, [this] { Failed(); });
    subscriptions.Add(&AdsService::OnRewardedClosed, [this] { Failed(); });
    // Ads switched off show nothing and report nothing: take the not-available path
    // instead of leaving the handlers waiting for another offer's video.
    if (ads->ShowRewarded()) start = Start::Showing;
    else subscriptions.RemoveAll();
  }
  if (start == Start::NotAvailable) ShowMessage(offer.notAvailableMessage);
  VantikWrapper::Event(offer.tappedEvent, offer.params);
  return start;
}

void RewardedRequest::Finished() {
  subscriptions.RemoveAll();
  // Taken out first: the reward may start this offer's next request.
  std::function<void()> grant = std::move(reward);
  // A moved-from std::function has unspecified content, so it is emptied explicitly.
  reward = nullptr;
  failed = nullptr;
  if (!current.finishedEvent.empty()) VantikWrapper::Event(current.finishedEvent, current.params);
  if (grant) grant();
}

void RewardedRequest::Failed() {
  subscriptions.RemoveAll();
  // Held in a local for the same reason as the reward: `then` runs last and may call Request,
  // which replaces these members.
  std::function<void()> then = std::move(failed);
  reward = nullptr;
  failed = nullptr;
  if (!current.failedEvent.empty()) VantikWrapper::Event(current.failedEvent, current.params);
  if (!current.failedMessage.empty()) ShowMessage(current.failedMessage);
  if (then) then();
}

}  // namespace rs
