/*
 * Steps a borrowed World by a fixed frame time and feeds it scripted touches. Touch, Drag and
 * Release put events on input_, which the world polls at the start of its next frame, so a gesture
 * has no effect until a frame runs. The constructor changes the world's input source and load time
 * and the destructor undoes this, so the world must outlive the driver.
 */
#include "platform/world/HeadlessDriver.h"

#include <cmath>

namespace rs {

HeadlessDriver::HeadlessDriver(World& world, float frameSeconds) : world_(world), frameSeconds_(frameSeconds) {
  world_.SetInputSource(&input_);
  // Frames come as fast as they can be run, so a load must not finish by the wall clock.
  previousLoadSeconds_ = world_.scenes().backgroundLoadSeconds;
  world_.scenes().backgroundLoadSeconds = kBackgroundLoadSeconds;
}

HeadlessDriver::~HeadlessDriver() {
  world_.SetInputSource(nullptr);
  world_.scenes().backgroundLoadSeconds = previousLoadSeconds_;
}

void HeadlessDriver::RunFrames(int n) {
  for (int i = 0; i < n && !world_.quitRequested(); ++i) world_.Frame(frameSeconds_);
}

void HeadlessDriver::RunSeconds(float seconds) {
  // The small slack keeps 1.0 s at 60 frames from becoming 61.
  int frames = std::max(1, static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f)));
  RunFrames(frames);
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    world_.Frame(frameSeconds_);
  }
  // Asked once more after the last frame, so a condition that frame number maxFrames brings about
  // still counts.
  return pred();
}

void HeadlessDriver::Touch(Vector2 screen) {
  // A touch still held is lifted first, which keeps every Down paired with an Up.
  if (touching_) input_.Up();
  input_.Down(screen);
  pointer_ = screen;
  touching_ = true;
}

void HeadlessDriver::Drag(Vector2 screen, float seconds) {
  int frames = std::max(1, static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f)));
  Vector2 from = pointer_;
  for (int i = 1; i <= frames; ++i) {
    Vector2 p = Vector2::LerpUnclamped(from, screen, static_cast<float>(i) / frames);
    if (touching_) input_.Move(p);
    pointer_ = p;
    world_.Frame(frameSeconds_);
  }
}

bool HeadlessDriver::SettleInput(int maxFrames) {
  return RunUntil([this] { return input_.empty() && InputState::Of(world_).settled(); }, maxFrames);
}

void HeadlessDriver::Release() {
  if (!touching_) return;
  input_.Up();
  touching_ = false;
}

}  // namespace rs
