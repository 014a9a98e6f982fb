/*
 * Keeps an object turning by letting each finished tween start the next. Start picks the world or
 * the local chain once, so changing rotationMode afterwards has no effect.
 */
#include "track/Rotator.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace rs {

void Rotator::DeclareFields(FieldList<Rotator>& f) {
  f.Add("rotationAxis", &Rotator::rotationAxis).Add("rotationMode", &Rotator::rotationMode);
}

RS_REGISTER_COMPONENT(Rotator);

void Rotator::Start() {
  // rotateMode must be set before the first step, because each step passes it to its tween. With a
  // rotationAxis of (0, 90, 0), a full turn takes four steps, or 4 s.
  if (rotationMode == RotationMode::World) {
    rotateMode = RotateMode::WorldAxisAdd;
    WorldRotate();
  } else {
    rotateMode = RotateMode::LocalAxisAdd;
    LocalRotate();
  }
}

void Rotator::LocalRotate() {
  Tweens::LocalRotate(transform(), rotationAxis, kStepSeconds, rotateMode)
      .SetEase(Ease::Linear)
      .SetTarget(this)  // the step dies with the rotator, not only with its object
      .OnComplete([this] { LocalRotate(); });
}

void Rotator::WorldRotate() {
  Tweens::Rotate(transform(), rotationAxis, kStepSeconds, rotateMode)
      .SetEase(Ease::Linear)
      .SetTarget(this)
      .OnComplete([this] { WorldRotate(); });
}

}  // namespace rs
