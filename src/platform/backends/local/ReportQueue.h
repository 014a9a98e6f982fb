#pragma once
// Reports of a local stand-in service, waiting for their moment. A posted
// report is delivered from Tick once its delay has passed, and never in the
// Tick that is running when it is posted, so no report ever arrives inside
// the call that caused it.
#include <cstdint>
#include <functional>
#include <vector>

namespace rs {

class ReportQueue {
 public:
  ReportQueue();

  /// Delivers `report` once `delaySeconds` of Tick time have passed (at the earliest in the next Tick).
  void Post(double delaySeconds, std::function<void()> report);
  /// Advances the clock and delivers the due reports, earliest first, in posting order on ties.
  void Tick(double unscaledSeconds);
  /// Drops every waiting report.
  void Clear();
  /// True when nothing waits.
  bool Empty() const { return entries.empty(); }
  /// Seconds of Tick time so far.
  double Now() const { return now; }

 private:
  struct Entry {
    double due;
    uint64_t order;
    uint64_t postedInTick;
    std::function<void()> report;
  };

  std::vector<Entry> entries;
  double now = 0.0;
  uint64_t tickCount = 0;
  uint64_t nextOrder = 0;
};

}  // namespace rs
