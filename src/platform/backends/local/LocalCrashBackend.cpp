/*
 * Runs a dependency check on a worker thread and writes named events as JSON lines. The worker
 * leaves its status in checkResult and raises checkFinished; Tick then joins it and calls the
 * waiting callbacks on its own thread, so a check is not reported until Tick runs. Events logged
 * while collection is off wait in a bounded queue and are written, oldest first, when it is turned
 * on.
 */
#include "platform/backends/local/LocalCrashBackend.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace rs {

// `dir` has been moved from by the time `file` is built, so the path comes from the member, which
// must be declared before `file`.
LocalCrashBackend::LocalCrashBackend(std::string dir)
    : dataDir(std::move(dir)), file(dataDir + "/backend_events.jsonl") {}

// The worker reads and writes members through `this`, so it has to end before they are destroyed.
LocalCrashBackend::~LocalCrashBackend() { JoinWorker(); }

void LocalCrashBackend::CheckDependencies(std::function<void(DependencyStatus)> done) {
  if (done) checkCallbacks.push_back(std::move(done));
  // A check already under way answers every caller that asked meanwhile.
  if (checkRunning) return;
  Log::Info("backend: checking dependencies");
  JoinWorker();
  checkRunning = true;
  checkFinished = false;
  worker = Worker([this] {
    std::optional<DependencyStatus> forced;
    {
      std::lock_guard<std::mutex> lock(resultMutex);
      forced = forcedStatus;
    }
    DependencyStatus status = DependencyStatus::Available;
    if (forced) {
      status = *forced;
    } else {
      // The local backend needs nothing but the directory it writes to.
      std::error_code ec;
      const std::filesystem::file_status st = std::filesystem::status(dataDir, ec);
      // A missing path may set `ec` too, so not_found is tested first; otherwise it would count as
      // Failed instead of Missing.
      if (st.type() == std::filesystem::file_type::not_found || (!ec && !std::filesystem::is_directory(st))) {
        status = DependencyStatus::Missing;
      } else if (ec) {
        status = DependencyStatus::Failed;
      }
    }
    {
      std::lock_guard<std::mutex> lock(resultMutex);
      checkResult = status;
    }
    // Raised after the result is stored, because Tick reads the result once it sees this flag.
    checkFinished = true;
  });
}

void LocalCrashBackend::Tick(double) {
  if (!checkRunning || !checkFinished) return;
  JoinWorker();
  checkRunning = false;
  DependencyStatus status;
  {
    std::lock_guard<std::mutex> lock(resultMutex);
    status = checkResult;
  }
  Log::Info(std::string("backend: dependency check finished: ") + DependencyStatusName(status));
  // Taken out first: a callback may start another check.
  auto callbacks = std::move(checkCallbacks);
  checkCallbacks.clear();
  for (auto& done : callbacks) done(status);
}

void LocalCrashBackend::EnableCollection(bool enabled) {
  // Repeating the current setting does nothing, so the waiting queue is flushed only on a change
  // from off to on.
  if (collectionEnabled == enabled) return;
  collectionEnabled = enabled;
  Log::Info(enabled ? "backend: analytics collection on" : "backend: analytics collection off");
  if (!enabled) return;
  while (!waiting.empty()) {
    BackendEvent event = std::move(waiting.front());
    waiting.pop_front();
    Write(std::move(event));
  }
}

void LocalCrashBackend::LogEvent(std::string_view name, const AnalyticsParams& params) {
  BackendEvent event{std::string(name), params, {}};
  if (collectionEnabled) {
    Write(std::move(event));
    return;
  }
  // When full, the oldest event makes room, so the newest kMaxWaitingEvents are the ones kept.
  if (waiting.size() == kMaxWaitingEvents) {
    waiting.pop_front();
    Log::Error("backend: collection is off and too many events wait; dropped the oldest");
  }
  waiting.push_back(std::move(event));
}

void LocalCrashBackend::Write(BackendEvent event) {
  nlohmann::ordered_json j;
  j["name"] = event.name;
  j["params"] = JsonLinesFile::ParamsToJson(event.params);
  event.line = file.Append(j);
  written.push_back(std::move(event));
}

void LocalCrashBackend::ForceDependencyStatus(std::optional<DependencyStatus> status) {
  std::lock_guard<std::mutex> lock(resultMutex);
  forcedStatus = status;
}

// Waits for the worker only; the callbacks still need a Tick afterwards.
void LocalCrashBackend::WaitForCheck() { JoinWorker(); }

void LocalCrashBackend::JoinWorker() {
  if (worker.joinable()) worker.join();
}

}  // namespace rs
