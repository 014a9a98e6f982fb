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

// The three steps one after another by their delays: a sequence would build its
// list of steps anew at every pulse.
void RotationShaker::Pulse() {
  Transform& t = transform();
  Tweens::Scale(t, scaleAmount, kScaleSeconds);
  Tweens::ShakeRotation(t, kShakeSeconds, Vector3{0, 0, rotateAmount}, 10, 0, true).SetDelay(kScaleSeconds);
  Tweens::Scale(t, 1.0f, kScaleSeconds).SetDelay(kScaleSeconds + kShakeSeconds);
}

}  // namespace rs
