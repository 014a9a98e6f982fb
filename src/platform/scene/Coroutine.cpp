/*
 * Connects co_await expressions to the scheduler: each await_suspend that waits records in the
 * awaiting sequence's promise what it waits for, and the scheduler reads that record later to
 * decide when to resume. Nested sequences and handles find the awaiting task through the current
 * world's scheduler, so they can wait only inside a running sequence.
 */
#include "platform/scene/Coroutine.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/CoroutineScheduler.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
  if (this != &o) {
    // The sequence held so far would leak if its frame were not destroyed here.
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (handle_) handle_.destroy();  // never started
}

void Coroutine::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrows the exception in flight to learn its type; it ends here, so an awaiting sequence
    // carries on.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("timed sequence stopped by an error: ") + e.what());
  } catch (...) {
    Log::Error("timed sequence stopped by an unknown error");
  }
}

namespace {
CoroutineScheduler& Scheduler() { return SceneGraph::Current().coroutines(); }
}  // namespace

bool Coroutine::await_suspend(std::coroutine_handle<>) {
  CoroutineScheduler& s = Scheduler();
  CoroutineTask* parent = s.current();
  if (!parent || !parent->owner) {
    Log::Error("a nested timed sequence was awaited outside a running sequence");
    return false;
  }
  // Start runs the child up to its first wait, so it may already have ended on return.
  auto child = s.Start(*parent->owner.Get(), std::move(*this), parent->self.lock());
  if (!child || child->done) return false;  // finished at once: carry on without waiting
  parent->handle.promise().wait = WaitKind::Task;
  parent->handle.promise().child = child;
  return true;
}

bool CoroutineHandle::running() const {
  auto t = task_.lock();
  return t && !t->done;
}

bool CoroutineHandle::await_suspend(std::coroutine_handle<>) {
  CoroutineTask* cur = Scheduler().current();
  auto target = task_.lock();
  if (!cur || !target || target->done) return false;
  cur->handle.promise().wait = WaitKind::Task;
  cur->handle.promise().child = target;
  return true;
}

void Seconds::await_suspend(Coroutine::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::GameTime;
  // An absolute clock value: Seconds(0.5f) awaited at time 10 wakes once the clock reaches 10.5.
  p.wakeAt = SceneGraph::Current().clock().time + static_cast<double>(seconds);
}

void RealSeconds::await_suspend(Coroutine::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::RealTime;
  p.wakeAt = SceneGraph::Current().clock().unscaledTime + static_cast<double>(seconds);
}

void NextFrame::await_suspend(Coroutine::Handle h) const { h.promise().wait = WaitKind::Frame; }

void Until::await_suspend(Coroutine::Handle h) {
  auto& p = h.promise();
  p.wait = WaitKind::Predicate;
  p.predicate = std::move(predicate);
}

}  // namespace rs
