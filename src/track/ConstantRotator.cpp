#include "track/ConstantRotator.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/math/Ease.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace rs {
namespace {
float Normalised(float degrees) {
  const float r = std::fmod(degrees, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}
}  // namespace

void ConstantRotator::DeclareFields(FieldList<ConstantRotator>& f) {
  f.Add("axis", &ConstantRotator::axis).Add("rotateSpeed", &ConstantRotator::rotateSpeed);
}

void ConstantRotator::Start() { _transform = &transform(); }

void ConstantRotator::Update() {
  if (fadeLeft_ > 0.0f) {
    fadeLeft_ = std::max(0.0f, fadeLeft_ - Time::deltaTime());
    const float progress = 1.0f - fadeLeft_ / kFadeSeconds;
    rotateSpeed = burst_ + (1.0f - burst_) * EaseValue(Tweens::DefaultEase(), progress);
  }
  Transform& t = _transform ? *_transform : transform();
  const Vector3 e = t.localEulerAngles();
  const Vector3 now{Normalised(e.x), Normalised(e.y), Normalised(e.z)};
  t.SetLocalEulerAngles(now + axis * Time::deltaTime() * rotateSpeed);
}

void ConstantRotator::SetRotaionSpeed(float speed) {
  // A new burst replaces this rotator's fade; another rotator's fade runs on.
  rotateSpeed = speed;
  burst_ = speed;
  fadeLeft_ = kFadeSeconds;
}

RS_REGISTER_COMPONENT(ConstantRotator);

}  // namespace rs
