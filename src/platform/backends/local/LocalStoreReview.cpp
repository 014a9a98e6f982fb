/*
 * Plays a store review from request to dialog without a store. Each of the two flow methods hands
 * back an unfinished ReviewOperation and posts a closure to the steps queue; a later Tick runs it,
 * records the outcome and completes the operation. The set unusedInfos ties the two together: a
 * successful request adds an id and a launch takes it out.
 */
#include "platform/backends/local/LocalStoreReview.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace rs {

LocalStoreReview::LocalStoreReview(const std::string& dataDir) {
  if (!dataDir.empty()) file = std::make_unique<JsonLinesFile>(dataDir + "/review.jsonl");
}

// A negative error means the step has no result and leaves the key out, while 0 is written as a
// success.
void LocalStoreReview::Record(const char* step, int error) {
  if (!file) return;
  nlohmann::ordered_json j;
  j["t"] = std::round(steps.Now() * 1000.0) / 1000.0;  // milliseconds
  j["step"] = step;
  if (error >= 0) j["error"] = error;
  file->Append(j);
}

std::shared_ptr<const ReviewOperation> LocalStoreReview::RequestReviewFlow() {
  ++requests;
  Record("request");
  Log::Info("store review: review flow requested");
  auto op = std::make_shared<ReviewOperation>();
  // Fixed at the call, so a later SetRequestResult does not change a request already waiting.
  const ReviewError result = requestResult;
  steps.Post(delay, [this, op, result] {
    if (result != ReviewError::None) {
      Log::Info("store review: request failed with error " + std::to_string(static_cast<int>(result)));
      Record("request_done", static_cast<int>(result));
      op->Complete(result);
      return;
    }
    Record("request_done", 0);
    const ReviewInfo info{nextInfoId++};
    unusedInfos.insert(info.id);
    op->Complete(ReviewError::None, info);
  });
  return op;
}

std::shared_ptr<const ReviewOperation> LocalStoreReview::LaunchReviewFlow(const ReviewInfo& info) {
  ++launches;
  Record("launch");
  auto op = std::make_shared<ReviewOperation>();
  const ReviewError result = launchResult;
  const uint64_t id = info.id;
  steps.Post(delay, [this, op, result, id] {
    // Erasing comes before the result check, so a launch set to fail uses up its information too.
    if (unusedInfos.erase(id) == 0) {
      Log::Info("store review: launch with an unknown or used review information");
      Record("launch_done", static_cast<int>(ReviewError::InvalidInfo));
      op->Complete(ReviewError::InvalidInfo);
      return;
    }
    if (result != ReviewError::None) {
      Log::Info("store review: launch failed with error " + std::to_string(static_cast<int>(result)));
      Record("launch_done", static_cast<int>(result));
      op->Complete(result);
      return;
    }
    ++shown;
    dialogShowing = true;
    Log::Info("store review: review dialog shown");
    Record("shown");
    op->Complete(ReviewError::None);
  });
  return op;
}

}  // namespace rs
