#include "platform/backends/local/ReportQueue.h"

#include <cmath>
#include <utility>

namespace rs {
namespace {
// Frame times summed in doubles fall a hair short of round delays (60 x 1/60 < 1).
constexpr double kTimeSlack = 1e-9;
}  // namespace

ReportQueue::ReportQueue() { entries.reserve(8); }

void ReportQueue::Post(double delaySeconds, std::function<void()> report) {
  if (!report) return;
  if (!std::isfinite(delaySeconds) || delaySeconds < 0.0) delaySeconds = 0.0;
  entries.push_back({now + delaySeconds, nextOrder++, tickCount, std::move(report)});
}

void ReportQueue::Tick(double unscaledSeconds) {
  ++tickCount;
  if (std::isfinite(unscaledSeconds) && unscaledSeconds > 0.0) now += unscaledSeconds;
  const uint64_t thisTick = tickCount;
  for (;;) {
    // The earliest due report that was posted before this Tick began.
    std::size_t best = entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      if (e.postedInTick >= thisTick || e.due > now + kTimeSlack) continue;
      if (best == entries.size() || e.due < entries[best].due ||
          (e.due == entries[best].due && e.order < entries[best].order)) {
        best = i;
      }
    }
    if (best == entries.size()) return;
    // Taken out before the call: the report may post or clear.
    std::function<void()> report = std::move(entries[best].report);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(best));
    report();
  }
}

void ReportQueue::Clear() { entries.clear(); }

}  // namespace rs
