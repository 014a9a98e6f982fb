#pragma once
// The crash-and-analytics backend: a dependency check before use, a switch for
// analytics collection, and named events with parameters.
#include <functional>
#include <string_view>

#include "platform/services/AnalyticsParams.h"

namespace rs {

/// Outcome of the backend's dependency check.
enum class DependencyStatus {
  Available,       ///< everything the backend needs is present
  Missing,         ///< a required part is missing
  UpdateRequired,  ///< a required part is too old
  Failed,          ///< the check itself failed
};

/// A readable name of a status, for log lines.
inline const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::Missing: return "Missing";
    case DependencyStatus::UpdateRequired: return "UpdateRequired";
    case DependencyStatus::Failed: return "Failed";
  }
  return "Unknown";
}

class CrashBackend {
 public:
  virtual ~CrashBackend() = default;

  /// Checks (and where possible fixes) the backend's dependencies in the
  /// background; `done` is called on the main thread from a later Tick.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  /// Turns analytics collection on or off.
  virtual void EnableCollection(bool enabled) = 0;
  /// Logs a named event with parameters.
  virtual void LogEvent(std::string_view name, const AnalyticsParams& params) = 0;
  /// Delivers finished background work (called once a frame).
  virtual void Tick(double unscaledSeconds) = 0;
};

}  // namespace rs
