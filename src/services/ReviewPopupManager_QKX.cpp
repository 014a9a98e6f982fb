/*
 * Reacts to a won level with two coroutines in a chain: the first requests the review flow and
 * polls it once a frame, the second launches it with the returned information and polls in the
 * same way. Awake makes the subscription that sets the chain off, and makes none if no GameManager
 * exists at that moment.
 */
#include "services/ReviewPopupManager_QKX.h"

#include <string>

#include "core/GameManager.h"
#include "core/RemoteConfigManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace rs {

void ReviewPopupManager_QKX::Awake() {
  if (GameManager* game = GameManager::Instance()) {
    game->OnLevelSuccess.Add(this, &ReviewPopupManager_QKX::OpenReviewPopupOnLevelSuccess);
  }
}

void ReviewPopupManager_QKX::OpenReviewPopupOnLevelSuccess(int level) {
  // The test is equality, not a minimum: with 7 chosen, winning 8 asks for nothing.
  if (level != RemoteConfigManager::ReviewPopupDisplayLevelNo()) return;
  Log::Info("Review Popup Opened!" + std::to_string(level));
  StartCoroutine(SetAndShowAndroidReviewPopupCo());
}

Coroutine ReviewPopupManager_QKX::SetAndShowAndroidReviewPopupCo() {
  StoreReviewService* client = &Services::Review();
  // The coroutine's own shared pointer keeps the operation alive across the frames it waits.
  std::shared_ptr<const ReviewOperation> request = client->RequestReviewFlow();
  while (!request->IsDone()) co_await NextFrame();
  if (request->Error() != ReviewError::None) co_return;
  StartCoroutine(ShowAndroidReviewPopupCo(client, request->Info()));
}

Coroutine ReviewPopupManager_QKX::ShowAndroidReviewPopupCo(StoreReviewService* client, ReviewInfo info) {
  std::shared_ptr<const ReviewOperation> launch = client->LaunchReviewFlow(info);
  while (!launch->IsDone()) co_await NextFrame();
  // The outcome (shown or not, rated or not) is the store's.
}

RS_REGISTER_COMPONENT(ReviewPopupManager_QKX);

}  // namespace rs
