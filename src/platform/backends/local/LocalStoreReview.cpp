#include "platform/backends/local/LocalStoreReview.h"

#include <string>

#include "platform/core/Log.h"

namespace rs {

std::shared_ptr<const ReviewOperation> LocalStoreReview::RequestReviewFlow() {
  ++requests;
  Log::Info("store review: review flow requested");
  auto op = std::make_shared<ReviewOperation>();
  const ReviewError result = requestResult;
  steps.Post(delay, [this, op, result] {
    if (result != ReviewError::None) {
      Log::Info("store review: request failed with error " + std::to_string(static_cast<int>(result)));
      op->Complete(result);
      return;
    }
    const ReviewInfo info{nextInfoId++};
    unusedInfos.insert(info.id);
    op->Complete(ReviewError::None, info);
  });
  return op;
}

std::shared_ptr<const ReviewOperation> LocalStoreReview::LaunchReviewFlow(const ReviewInfo& info) {
  ++launches;
  auto op = std::make_shared<ReviewOperation>();
  const ReviewError result = launchResult;
  const uint64_t id = info.id;
  steps.Post(delay, [this, op, result, id] {
    if (unusedInfos.erase(id) == 0) {
      Log::Info("store review: launch with an unknown or used review information");
      op->Complete(ReviewError::InvalidInfo);
      return;
    }
    if (result != ReviewError::None) {
      Log::Info("store review: launch failed with error " + std::to_string(static_cast<int>(result)));
      op->Complete(result);
      return;
    }
    ++shown;
    Log::Info("store review: review dialog shown");
    op->Complete(ReviewError::None);
  });
  return op;
}

}  // namespace rs
