#include "player/RunnerYaw.h"

namespace rs {

float RunnerYaw::Target(float lateralStep, float rotationAmount, float dt, Vector2 bounds) {
  if (!(dt > 0)) return Mathf::Clamp(0.0f, bounds.x, bounds.y);
  // step / dt is the speed; written this way a 1/60 s frame gives exactly
  // step × gain × 1/60 (the factor kReferenceFrame / dt is then 1).
  return Mathf::Clamp(lateralStep * rotationAmount * kReferenceFrame * (kReferenceFrame / dt), bounds.x, bounds.y);
}

}  // namespace rs
