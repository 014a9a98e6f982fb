#pragma once
// Tweens: values animated over time (positions, scales, colours, any getter/setter pair).
// Full API being written; the manager's frame entry points are stable.
#include <memory>

namespace rs {

/// Owns and advances every tween of a world. The world calls Update once a frame
/// after the physics step, and KillAll when it goes away.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Advances every running tween by dt game seconds (unscaledDt for tweens that ignore the time scale).
  void Update(float dt, float unscaledDt);
  /// Kills every tween silently (OnKill only).
  void KillAll();
};

}  // namespace rs
