#pragma once
// The crash-and-analytics backend played locally. The dependency check runs
// on a worker thread (it looks for the data directory, or returns the status a
// test forced) and its result reaches the caller from a later Tick on the main
// thread. Events are appended to <data>/backend_events.jsonl as
// {"name":"...","params":{...}}; events logged before collection is on wait in
// memory and are written when it is turned on.
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/local/JsonLinesFile.h"
#include "platform/core/Worker.h"
#include "platform/services/CrashBackend.h"

namespace rs {

/// One event as the local backend wrote it.
struct BackendEvent {
  std::string name;        ///< event name
  AnalyticsParams params;  ///< its parameters
  std::string line;        ///< the JSON line written
};

class LocalCrashBackend final : public CrashBackend {
 public:
  /// Writes to <dataDir>/backend_events.jsonl.
  explicit LocalCrashBackend(std::string dataDir);
  ~LocalCrashBackend() override;
  LocalCrashBackend(const LocalCrashBackend&) = delete;
  LocalCrashBackend& operator=(const LocalCrashBackend&) = delete;

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void EnableCollection(bool enabled) override;
  void LogEvent(std::string_view name, const AnalyticsParams& params) override;
  void Tick(double unscaledSeconds) override;

  /// Makes the next checks return this status (nothing = really look).
  void ForceDependencyStatus(std::optional<DependencyStatus> status);
  /// Blocks until a running check's worker is done (its result still waits for Tick).
  void WaitForCheck();
  /// True while collection is on.
  bool IsCollectionEnabled() const { return collectionEnabled; }
  /// Events written so far, oldest first.
  const std::vector<BackendEvent>& WrittenEvents() const { return written; }
  /// Number of events waiting for collection to be turned on.
  std::size_t WaitingEventCount() const { return waiting.size(); }

  /// At most this many events wait; older ones are dropped first.
  static constexpr std::size_t kMaxWaitingEvents = 1024;

 private:
  void Write(BackendEvent event);
  void JoinWorker();

  std::string dataDir;
  JsonLinesFile file;
  bool collectionEnabled = false;
  std::deque<BackendEvent> waiting;
  std::vector<BackendEvent> written;
  std::vector<std::function<void(DependencyStatus)>> checkCallbacks;

  bool checkRunning = false;  // from the start of a check until its result is delivered
  Worker worker;
  std::mutex resultMutex;
  std::optional<DependencyStatus> forcedStatus;  // read by the worker under resultMutex
  DependencyStatus checkResult = DependencyStatus::Failed;
  std::atomic<bool> checkFinished{false};
};

}  // namespace rs
