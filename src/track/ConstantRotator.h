#pragma once
// Endless rotation by frame steps: the object turns by `axis` degrees a second about
// its own axes, times `rotateSpeed`. A burst of speed (a spinning barrel firing) fades
// back to normal speed over 1.5 s; a new burst replaces the one still fading.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class Transform;

class ConstantRotator : public Component {
 public:
  static void DeclareFields(FieldList<ConstantRotator>& f);

  /// Seconds it takes a burst of speed to fade back to speed 1.
  static constexpr float kFadeSeconds = 1.5f;

  /// Degrees a second about local x, y, z at speed 1.
  Vector3 axis;
  /// Speed factor.
  float rotateSpeed = 1.0f;
  /// Its own transform, taken when it first runs.
  Ref<Transform> _transform;

  void Start() override;
  /// One frame's turn (and the fade of a burst).
  void Update() override;
  /// Spins at `speed` now, fading back to speed 1 over 1.5 s.
  void SetRotaionSpeed(float speed);

 private:
  // The burst fading back: from `burst_`, `fadeLeft_` seconds to go. A fade stepped by
  // the frame, as a value tween would run it, costs no allocation per burst (a spinning
  // barrel bursts on every shot).
  float burst_ = 1.0f;
  float fadeLeft_ = 0.0f;
};

}  // namespace rs
