#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the
// frame loop after the updates.
//
//   Coroutine Door::Open() {
//     co_await Seconds(0.5f);            // game time (follows the time scale)
//     co_await NextFrame();
//     co_await Until([this] { return ready; });
//     co_await Blink();                  // runs a nested sequence to its end
//   }
//   StartCoroutine(Open());
//
// A sequence stops when its owner is destroyed or its object is deactivated;
// its locals are destroyed then. Write sequences as member functions (or free
// functions taking their arguments by value): a lambda's captures die with
// the lambda object, before the sequence resumes.
#include "platform/core/Coroutines.h"
#include <functional>
#include <memory>

namespace rs {

class Component;
class CoroutineScheduler;
struct CoroutineTask;

/// The return type of a timed sequence. Created suspended; StartCoroutine runs it.
class Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Coroutine& operator=(Coroutine&& o) noexcept;
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine();

  /// Hands the frame over (to the scheduler).
  Handle Release() { Handle h = handle_; handle_ = nullptr; return h; }
  bool valid() const { return static_cast<bool>(handle_); }

  /// Awaiting a Coroutine runs it as a nested sequence of the same owner.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> awaiting);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

/// What a suspended sequence waits for.
enum class WaitKind { None, Frame, GameTime, RealTime, Predicate, Task };

struct Coroutine::promise_type {
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;                    // clock value for GameTime / RealTime
  std::function<bool()> predicate;      // for Predicate
  std::shared_ptr<CoroutineTask> child; // for Task

  Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;
};

/// Refers to a started sequence; empty once it has ended.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(std::weak_ptr<CoroutineTask> t) : task_(std::move(t)) {}
  /// True while the sequence is still running.
  bool running() const;
  /// Awaiting a handle waits until that sequence has ended.
  bool await_ready() const noexcept { return !running(); }
  bool await_suspend(std::coroutine_handle<> awaiting);
  void await_resume() const noexcept {}
  std::shared_ptr<CoroutineTask> task() const { return task_.lock(); }

 private:
  std::weak_ptr<CoroutineTask> task_;
};

/// Waits this many seconds of game time (scaled by the time scale); at least one frame.
struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits this many seconds of real time (ignores the time scale); at least one frame.
struct RealSeconds {
  float seconds;
  explicit RealSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until the next frame's sequence step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until the predicate holds (checked now, then once a frame).
struct Until {
  std::function<bool()> predicate;
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Coroutine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace rs
