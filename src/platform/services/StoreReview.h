#pragma once
// The app store's in-app review flow: request the flow, then launch it with
// the information the request returned. Both steps are asynchronous: each
// returns an operation that completes in a later Tick; callers poll IsDone()
// once a frame.
#include <cstdint>
#include <memory>

namespace rs {

/// Why a review step failed.
enum class ReviewError {
  None,         ///< no error
  Unavailable,  ///< the store's review service cannot be reached
  Network,      ///< no connection
  InvalidInfo,  ///< launched with information that is unknown or already used
};

/// What a successful request returns; launch it once.
struct ReviewInfo {
  uint64_t id = 0;  ///< opaque; 0 = none
};

/// One asynchronous review step.
class ReviewOperation {
 public:
  /// True once the step has finished.
  bool IsDone() const { return done; }
  /// The error of a finished step (None = success).
  ReviewError Error() const { return error; }
  /// The review information of a finished, successful request.
  const ReviewInfo& Info() const { return info; }

  /// Finishes the step (for service implementations).
  void Complete(ReviewError result, ReviewInfo returned = {}) {
    done = true;
    error = result;
    info = returned;
  }

 private:
  bool done = false;
  ReviewError error = ReviewError::None;
  ReviewInfo info;
};

class StoreReviewService {
 public:
  virtual ~StoreReviewService() = default;

  /// Asks the store for a review flow.
  virtual std::shared_ptr<const ReviewOperation> RequestReviewFlow() = 0;
  /// Launches the review dialog with the information of a finished request.
  virtual std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
  /// Advances the service's clock and finishes due steps (called once a frame).
  virtual void Tick(double unscaledSeconds) = 0;
};

}  // namespace rs
