/*
 * Drives the frame callback until it returns false, then calls done if there is one. In a browser
 * the callbacks move into a heap-allocated Loop that Step deletes after the last frame; elsewhere
 * a plain loop runs them.
 */
#include "platform/core/MainLoop.h"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <malloc.h>
#endif

namespace rs {

#ifdef __EMSCRIPTEN__
namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<void()> done;
};

void Step(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  // Moved out first because deleting the loop destroys its members, and done must still be
  // callable afterwards.
  std::function<void()> done = std::move(loop->done);
  delete loop;
  if (done) done();
}
}  // namespace

bool MainLoopReturnsEarly() { return true; }

void KeepFreedMemory() {}

void RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
  // 0 frames a second: the browser's animation frames set the pace.
  emscripten_set_main_loop_arg(Step, new Loop{std::move(frame), std::move(done)}, 0, false);
}
#else
bool MainLoopReturnsEarly() { return false; }

void KeepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
  while (frame()) {
  }
  if (done) done();
}
#endif

}  // namespace rs
