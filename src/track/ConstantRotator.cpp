#include "track/ConstantRotator.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace rs {
namespace {
float Wrap360(float a) {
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

void ConstantRotator::Update() {
  Transform* t = _transform.Get();
  if (!t) return;
  if (!hasWritten_ || t->localRotation() != written_) euler_ = t->localEulerAngles();
  const Vector3 step = axis * (Time::deltaTime() * rotateSpeed);
  euler_ = Vector3{Wrap360(euler_.x + step.x), Wrap360(euler_.y + step.y), Wrap360(euler_.z + step.z)};
  t->SetLocalEulerAngles(euler_);
  written_ = t->localRotation();
  hasWritten_ = true;
}

void ConstantRotator::SetRotaionSpeed(float speed) {
  // The fade of another rotator is finished rather than dropped, so that no rotator
  // is left spinning at a burst's speed.
  Tweens::CompleteId(kSpeedTweenId);
  rotateSpeed = speed;
  Tweens::FloatTo(
      this, [this] { return rotateSpeed; }, [this](float v) { rotateSpeed = v; }, 1.0f, kBurstFadeSeconds)
      .SetId(kSpeedTweenId);
}

}  // namespace rs
