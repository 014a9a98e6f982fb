#pragma once
// The store's review flow played locally: each step finishes after a set
// delay of Tick time with the result a test chose. A review information is
// good for one launch. With a data directory each step is appended to
// <data>/review.jsonl: {"t":3.2,"step":"request"}, {"t":3.2,"step":"request_done","error":0},
// {"t":3.3,"step":"launch"}, {"t":3.3,"step":"shown"} (or "launch_done" with its error).
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/backends/local/JsonLinesFile.h"
#include "platform/backends/local/ReportQueue.h"
#include "platform/services/StoreReview.h"

namespace rs {

class LocalStoreReview final : public StoreReviewService {
 public:
  /// Keeps no records file.
  LocalStoreReview() = default;
  /// Appends every step to <dataDir>/review.jsonl.
  explicit LocalStoreReview(const std::string& dataDir);

  std::shared_ptr<const ReviewOperation> RequestReviewFlow() override;
  std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
  void Tick(double unscaledSeconds) override { steps.Tick(unscaledSeconds); }

  /// Result of the following requests (None = success, the default).
  void SetRequestResult(ReviewError result) { requestResult = result; }
  /// Result of the following launches of a valid information (None = the dialog shows).
  void SetLaunchResult(ReviewError result) { launchResult = result; }
  /// Seconds each step takes (default 0: done at the next Tick).
  void SetDelay(double seconds) { delay = seconds; }

  /// Number of review flows requested.
  int RequestCount() const { return requests; }
  /// Number of launches asked for.
  int LaunchCount() const { return launches; }
  /// Number of times the review dialog was shown.
  int ShownCount() const { return shown; }
  /// True from a shown dialog until the player closes it.
  bool IsDialogShowing() const { return dialogShowing; }
  /// The player closes the dialog.
  void CloseDialog() { dialogShowing = false; }

 private:
  void Record(const char* step, int error = -1);

  std::unique_ptr<JsonLinesFile> file;
  ReportQueue steps;
  bool dialogShowing = false;
  std::set<uint64_t> unusedInfos;
  uint64_t nextInfoId = 1;
  ReviewError requestResult = ReviewError::None;
  ReviewError launchResult = ReviewError::None;
  double delay = 0.0;
  int requests = 0;
  int launches = 0;
  int shown = 0;
};

}  // namespace rs
