#include "track/ConstantRotator.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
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
  Transform& t = _transform ? *_transform : transform();
  const Vector3 e = t.localEulerAngles();
  const Vector3 now{Normalised(e.x), Normalised(e.y), Normalised(e.z)};
  t.SetLocalEulerAngles(now + axis * Time::deltaTime() * rotateSpeed);
}

void ConstantRotator::SetRotaionSpeed(float speed) {
  // Each rotator fades on its own: a burst on one barrel leaves another's fade running.
  Tweens::Kill(this);
  rotateSpeed = speed;
  Tweens::FloatTo(
      this, [this] { return rotateSpeed; }, [this](float v) { rotateSpeed = v; }, 1.0f, kFadeSeconds);
}

RS_REGISTER_COMPONENT(ConstantRotator);

}  // namespace rs
