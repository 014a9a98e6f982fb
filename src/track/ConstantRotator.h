#pragma once
// Endless turning by frame steps: `axis` degrees a second about the object's own
// axes, times `rotateSpeed`. Spinning weapon parts take a burst of speed when they
// fire, which fades back to normal in 1.5 s. All rotators share one fade: a new burst
// anywhere finishes the fade still running elsewhere (that rotator is back at speed 1)
// rather than leaving it spinning at a burst's speed.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class Transform;

class ConstantRotator : public Component {
 public:
  static void DeclareFields(FieldList<ConstantRotator>& f);

  /// Seconds a burst takes to fade back to speed 1.
  static constexpr float kBurstFadeSeconds = 1.5f;

  /// Degrees per second about local x, y, z at speed 1.
  Vector3 axis;
  /// Speed factor.
  float rotateSpeed = 1;
  /// Its own transform, taken when it first runs.
  Ref<Transform> _transform;

  void Start() override;
  /// One frame's turn (and the fade of a burst).
  void Update() override;
  /// A burst: `speed` now, back to 1 over 1.5 s; a new burst replaces the old one.
  void SetRotaionSpeed(float speed);

 private:
  // The burst fading back: from `burst_`, `fadeLeft_` seconds to go. Stepped by the
  // frame, so a burst (one per shot of a spinning barrel) allocates nothing.
  float burst_ = 1;
  float fadeLeft_ = 0;
  // A burst anywhere finishes every other fade, so at most one runs: this one's.
  static inline Ref<ConstantRotator> fading_;
  void FinishFade();

  // The angles as last written: read back from a rotation, Euler angles jump at
  // 90° about x, so the spin keeps its own count (re-read when someone else turned it).
  Vector3 euler_;
  Quaternion written_;
  bool hasWritten_ = false;
};

}  // namespace rs
