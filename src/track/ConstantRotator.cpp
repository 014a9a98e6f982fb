/*
 * Adds a step to a stored set of Euler angles each frame and writes them to the transform. A burst
 * raises rotateSpeed, which Update then eases back to 1, while the shared fading_ reference lets a
 * new burst end the previous rotator's fade.
 */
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
float Wrap360(float a) {
  // fmod keeps the sign, so -30 stays -30 and becomes 330 below.
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  return a;
}
}  // namespace

void ConstantRotator::DeclareFields(FieldList<ConstantRotator>& f) {
  f.Add("axis", &ConstantRotator::axis).Add("rotateSpeed", &ConstantRotator::rotateSpeed);
}

RS_REGISTER_COMPONENT(ConstantRotator);

void ConstantRotator::Start() { _transform = &transform(); }

void ConstantRotator::FinishFade() {
  fadeLeft_ = 0;
  rotateSpeed = 1;
}

void ConstantRotator::Update() {
  if (fadeLeft_ > 0) {
    fadeLeft_ = std::max(0.0f, fadeLeft_ - Time::deltaTime());
    const float progress = 1.0f - fadeLeft_ / kBurstFadeSeconds;
    // From a burst of 5, an eased value of 0.5 gives 5 + (1 - 5) * 0.5 = 3.
    rotateSpeed = burst_ + (1.0f - burst_) * EaseValue(Tweens::DefaultEase(), progress);
  }
  Transform* t = _transform.Get();
  if (!t) t = &transform();
  if (!hasWritten_ || t->localRotation() != written_) euler_ = t->localEulerAngles();
  const Vector3 step = axis * (Time::deltaTime() * rotateSpeed);
  euler_ = Vector3{Wrap360(euler_.x + step.x), Wrap360(euler_.y + step.y), Wrap360(euler_.z + step.z)};
  t->SetLocalEulerAngles(euler_);
  written_ = t->localRotation();
  hasWritten_ = true;
}

void ConstantRotator::SetRotaionSpeed(float speed) {
  // A repeat burst on the same rotator skips this and just restarts its fade.
  if (ConstantRotator* other = fading_.Get(); other && other != this && other->fadeLeft_ > 0) other->FinishFade();
  fading_ = this;
  rotateSpeed = speed;
  burst_ = speed;
  fadeLeft_ = kBurstFadeSeconds;
}

}  // namespace rs
