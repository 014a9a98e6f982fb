#include "track/RotationShaker.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void RotationShaker::DeclareFields(FieldList<RotationShaker>& f) {
  f.Add("scaleAmount", &RotationShaker::scaleAmount)
      .Add("rotateAmount", &RotationShaker::rotateAmount)
      .Add("delayBetweenSequences", &RotationShaker::delayBetweenSequences);
}

RS_REGISTER_COMPONENT(RotationShaker);

void RotationShaker::Awake() {
  rectTransform = GetComponent<RectTransform>();
  StartShaking();
}

void RotationShaker::StartShaking() { StartCoroutine(PulseLoop()); }

Coroutine RotationShaker::PulseLoop() {
  for (;;) {
    Pulse();
    co_await Seconds(delayBetweenSequences + kPulseGap);
  }
}

void RotationShaker::Pulse() {
  Transform& t = transform();
  Tweens::NewSequence()
      .Append(Tweens::Scale(t, scaleAmount, kScaleSeconds))
      .Append(Tweens::ShakeRotation(t, kShakeSeconds, Vector3{0, 0, rotateAmount}, 10, 0, true))
      .Append(Tweens::Scale(t, 1.0f, kScaleSeconds))
      .SetTarget(&gameObject());
}

}  // namespace rs
