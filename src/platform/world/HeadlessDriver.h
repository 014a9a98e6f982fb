#pragma once
// Runs a world without a window: fixed frame time, scripted input, and background
// scene loads that take kBackgroundLoadSeconds of the frame clock. Headless runs
// with the same seed and the same script repeat exactly.
#include <functional>

#include "platform/input/Input.h"
#include "platform/world/World.h"

namespace rs {

class HeadlessDriver {
 public:
  explicit HeadlessDriver(World& world, float frameSeconds = 1.0f / 60.0f);
  ~HeadlessDriver();

  /// Seconds of the frame clock a background scene load takes while the driver runs
  /// the world (the file is still read on its worker thread; a slow read is waited for).
  static constexpr float kBackgroundLoadSeconds = 0.5f;

  World& world() const { return world_; }
  ScriptedInput& input() { return input_; }
  float frameSeconds() const { return frameSeconds_; }

  /// Runs n frames.
  void RunFrames(int n);
  /// Runs as many whole frames as cover `seconds` of real time (at least one).
  void RunSeconds(float seconds);
  /// Runs frames until pred holds or maxFrames have run; true when pred held.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames);

  /// Touch 0 goes down at a screen position (arrives with the next frame) and stays down.
  void Touch(Vector2 screen);
  /// Moves the held touch to `screen` in equal steps over `seconds`, running those frames.
  void Drag(Vector2 screen, float seconds);
  /// Touch 0 lifts (arrives with the next frame).
  void Release();
  /// Runs frames (at most `maxFrames`) until no touch is down or ending and no scripted
  /// event waits: what comes next starts on a quiet screen. True when it got there.
  bool SettleInput(int maxFrames = 4);
  /// Where touch 0 is (or last was).
  Vector2 pointer() const { return pointer_; }
  bool touching() const { return touching_; }

 private:
  World& world_;
  ScriptedInput input_;
  float frameSeconds_;
  float previousLoadSeconds_ = 0;
  Vector2 pointer_;
  bool touching_ = false;
};

}  // namespace rs
