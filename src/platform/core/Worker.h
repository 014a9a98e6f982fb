#pragma once
// rs::Worker: work on a thread of its own, like std::thread (the same joinable/join).
// Builds without threads (the web build, which then needs no cross-origin isolation)
// run the work at once on the starting thread, so it is finished before the
// constructor returns; code that polls or joins a worker works either way. Use it
// instead of std::thread in engine and game code.
#include <utility>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define RUNSHOT_HAS_THREADS 0
#else
#define RUNSHOT_HAS_THREADS 1
#include <thread>
#endif

namespace rs {

class Worker {
 public:
  /// True when workers run beside the starting thread.
  static constexpr bool kConcurrent = RUNSHOT_HAS_THREADS != 0;

  Worker() = default;
  template <class F>
  explicit Worker(F&& work) {
#if RUNSHOT_HAS_THREADS
    thread_ = std::thread(std::forward<F>(work));
#else
    std::forward<F>(work)();
#endif
  }
  Worker(Worker&&) noexcept = default;
  Worker& operator=(Worker&&) noexcept = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

#if RUNSHOT_HAS_THREADS
  bool joinable() const { return thread_.joinable(); }
  void join() { thread_.join(); }

 private:
  std::thread thread_;
#else
  bool joinable() const { return false; }
  void join() {}
#endif
};

}  // namespace rs
