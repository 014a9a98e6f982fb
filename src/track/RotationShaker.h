#pragma once
// An attention pulse for a screen element: it swells to `scaleAmount`, shakes
// about the screen axis and settles back, then pulses again
// `delayBetweenSequences` + 1.3 s after the last pulse began. It starts when it is
// created; StartShaking adds another, overlapping pulse loop.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

namespace rs {

class RectTransform;

class RotationShaker : public Component {
 public:
  static void DeclareFields(FieldList<RotationShaker>& f);

  /// Seconds of the swell, of the shake and of the settling.
  static constexpr float kScaleSeconds = 0.35f;
  static constexpr float kShakeSeconds = 0.4f;
  /// Time between the starts of two pulses beyond `delayBetweenSequences`.
  static constexpr float kPulseGap = 1.3f;

  /// Scale at the top of the pulse.
  float scaleAmount = 1.1f;
  /// Shake strength about the screen axis, degrees.
  float rotateAmount = 10;
  /// Extra pause between pulses, seconds.
  float delayBetweenSequences = 0;
  /// Its own rectangle, taken when created.
  Ref<RectTransform> rectTransform;

  void Awake() override;
  /// Starts one more pulse loop.
  void StartShaking();

 private:
  Coroutine PulseLoop();
  void Pulse();
};

}  // namespace rs
