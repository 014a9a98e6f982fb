#include "platform/scene/CoroutineScheduler.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

CoroutineTask::~CoroutineTask() {
  if (handle) handle.destroy();
}

CoroutineScheduler::~CoroutineScheduler() { Clear(); }

std::shared_ptr<CoroutineTask> CoroutineScheduler::Start(Component& owner, Coroutine coroutine,
                                                         std::shared_ptr<CoroutineTask> parent) {
  if (!coroutine.valid()) return nullptr;
  auto task = std::make_shared<CoroutineTask>();
  task->handle = coroutine.Release();
  task->owner = &owner;
  task->self = task;
  task->parent = parent;
  tasks_.push_back(task);
  Resume(task);  // runs at once up to its first wait
  return task;
}

bool CoroutineScheduler::Ready(const CoroutineTask& task) const {
  const auto& p = task.handle.promise();
  const GameClock& c = world_.clock();
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::Frame: return true;
    // A tiny tolerance so that waits summed from frame times do not slip a frame.
    case WaitKind::GameTime: return c.time + 1e-9 >= p.wakeAt;
    case WaitKind::RealTime: return c.unscaledTime + 1e-9 >= p.wakeAt;
    case WaitKind::Predicate: return !p.predicate || p.predicate();
    case WaitKind::Task: return !p.child || p.child->done;
  }
  return true;
}

void CoroutineScheduler::Resume(const std::shared_ptr<CoroutineTask>& task) {
  CoroutineTask* previous = current_;
  current_ = task.get();
  task->running = true;
  auto& p = task->handle.promise();
  p.wait = WaitKind::None;
  p.predicate = nullptr;
  p.child.reset();
  task->handle.resume();
  task->running = false;
  current_ = previous;
  if (task->handle.done() || task->stopRequested) {
    Finish(task);
    return;
  }
  task->suspendedFrame = world_.clock().frameCount;
  // Waiting on a nested sequence: remember who to wake when it ends.
  if (p.wait == WaitKind::Task && p.child && !p.child->done) p.child->awaiter = task;
}

void CoroutineScheduler::Finish(const std::shared_ptr<CoroutineTask>& task) {
  if (task->done) return;
  task->done = true;
  std::shared_ptr<CoroutineTask> child;
  if (task->handle) {
    auto& p = task->handle.promise();
    if (p.wait == WaitKind::Task) child = p.child;
    p.child.reset();
    task->handle.destroy();  // runs the destructors of the sequence's locals
    task->handle = nullptr;
  }
  // A stopped sequence takes the nested one it was waiting for with it.
  if (child && !child->done) {
    child->awaiter.reset();
    if (child->parent.lock() == task) Stop(child);
  }
  std::shared_ptr<CoroutineTask> awaiter = std::move(task->awaiter);
  if (awaiter && !awaiter->done && !awaiter->running && awaiter->owner) Resume(awaiter);
}

void CoroutineScheduler::Stop(const std::shared_ptr<CoroutineTask>& task) {
  if (!task || task->done) return;
  if (task->running) {
    task->stopRequested = true;  // ends when it next suspends
    return;
  }
  Finish(task);
}

void CoroutineScheduler::StopAll(const Component& owner) {
  // Called for every component a scene load destroys: only a match is copied out.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (tasks_[i]->done || tasks_[i]->owner.Get() != &owner) continue;
    auto task = tasks_[i];  // Stop may change the list
    Stop(task);
  }
}

void CoroutineScheduler::Tick() {
  const uint64_t frame = world_.clock().frameCount;
  const size_t n = tasks_.size();  // sequences started during this step wait for the next
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<CoroutineTask> task = tasks_[i];
    if (task->done || task->running) continue;
    if (!task->owner) { Finish(task); continue; }
    if (task->suspendedFrame >= frame) continue;
    if (Ready(*task)) Resume(task);
  }
  std::erase_if(tasks_, [](const std::shared_ptr<CoroutineTask>& t) { return t->done; });
}

void CoroutineScheduler::Clear() {
  auto tasks = std::move(tasks_);
  tasks_.clear();
  for (auto& t : tasks) {
    t->awaiter.reset();
    if (!t->done && !t->running) {
      t->done = true;
      if (t->handle) { t->handle.destroy(); t->handle = nullptr; }
    }
  }
}

size_t CoroutineScheduler::runningCount() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->done; }));
}

}  // namespace rs
