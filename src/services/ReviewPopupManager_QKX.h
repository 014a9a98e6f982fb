#pragma once
// Asks the app store for its in-app review dialog after the player wins the
// level whose analytics number the operators chose (ReviewPopupDisplayLevelNo).
// The store decides whether the dialog really shows; its errors end the request
// quietly, without a retry.
#include <memory>

#include "platform/scene/Coroutine.h"
#include "platform/scene/Component.h"
#include "platform/services/StoreReview.h"

namespace rs {

class ReviewPopupManager_QKX : public Component {
 public:
  /// Listens to GameManager's OnLevelSuccess.
  void Awake() override;

  /// A won level (its analytics number): the request when it is the chosen one.
  void OpenReviewPopupOnLevelSuccess(int level);
  /// Requests the review flow, waits for it, then launches it unless the store failed.
  Coroutine SetAndShowAndroidReviewPopupCo();
  /// Launches the review flow with the returned information and waits for it.
  Coroutine ShowAndroidReviewPopupCo(StoreReviewService* client, ReviewInfo info);
};

}  // namespace rs
