#pragma once
// The yaw a runner's model turns toward while its carrier moves sideways. The gain
// applies to the sideways speed, so the angle is the same at any frame rate; it is
// scaled to a frame of 1/60 s, where it equals one frame's sideways step × gain ×
// frame time, as the runners' gains were tuned.
#include "platform/math/Math.h"

namespace rs {

class RunnerYaw {
 public:
  /// The frame the gains are tuned for.
  static constexpr float kReferenceFrame = 1.0f / 60.0f;

  /// Target yaw in degrees for a sideways step `lateralStep` (local units) made in `dt`
  /// seconds with gain `rotationAmount`, clamped to [bounds.x, bounds.y]. A frame that
  /// took no time (time scale 0) asks for no yaw.
  static float Target(float lateralStep, float rotationAmount, float dt, Vector2 bounds);
};

}  // namespace rs
