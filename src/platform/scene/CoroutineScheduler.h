#pragma once
// Runs the world's timed sequences in the frame loop's sequence step.
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Coroutine.h"

namespace rs {

class SceneGraph;

/// One started sequence.
struct CoroutineTask {
  Coroutine::Handle handle;
  Ref<Component> owner;
  std::weak_ptr<CoroutineTask> self;
  std::weak_ptr<CoroutineTask> parent;      // set for a nested sequence: stops with its parent
  std::shared_ptr<CoroutineTask> awaiter;   // resumed as soon as this one ends
  uint64_t suspendedFrame = 0;              // resumes only in a later frame
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  ~CoroutineTask();
};

class CoroutineScheduler {
 public:
  explicit CoroutineScheduler(SceneGraph& world) : world_(world) {}
  ~CoroutineScheduler();

  /// Registers a sequence for `owner` and runs it up to its first wait.
  std::shared_ptr<CoroutineTask> Start(Component& owner, Coroutine coroutine,
                                       std::shared_ptr<CoroutineTask> parent = nullptr);
  /// Stops one sequence (and the nested one it waits for).
  void Stop(const std::shared_ptr<CoroutineTask>& task);
  /// Stops every sequence of this owner.
  void StopAll(const Component& owner);
  /// Resumes every sequence whose wait is over (the frame loop's sequence step).
  void Tick();
  /// Stops everything (world shutdown).
  void Clear();
  size_t runningCount() const;
  /// The task whose frame is executing now (for the awaitables).
  CoroutineTask* current() const { return current_; }
  SceneGraph& world() const { return world_; }

 private:
  void Resume(const std::shared_ptr<CoroutineTask>& task);
  void Finish(const std::shared_ptr<CoroutineTask>& task);
  bool Ready(const CoroutineTask& task) const;

  SceneGraph& world_;
  std::vector<std::shared_ptr<CoroutineTask>> tasks_;
  CoroutineTask* current_ = nullptr;
};

}  // namespace rs
