#include "platform/motion/SplineFollower.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/motion/SplinePath.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace rs {

void SplineFollower::DeclareFields(FieldList<SplineFollower>& f) {
  f.Add("spline", &SplineFollower::spline)
      .Add("followSpeed", &SplineFollower::followSpeed)
      .Add("direction", &SplineFollower::direction)
      .Add("distance", &SplineFollower::distance)
      .Add("followRotation", &SplineFollower::followRotation);
}

RS_REGISTER_COMPONENT(SplineFollower);

bool SplineFollower::Place() {
  SplinePath* path = spline.Get();
  if (!path) return false;
  const float length = path->length();
  // NaN goes to the start rather than into the object's position.
  distance = distance >= 0.0f ? (distance < length ? distance : length) : 0.0f;
  const SplineSample at = path->Evaluate(distance);
  Transform& t = transform();
  if (followRotation) t.SetPositionAndRotation(at.position, Quaternion::LookRotation(at.tangent));
  else t.SetPosition(at.position);
  return direction == SplineDirection::Forward ? distance >= length : distance <= 0.0f;
}

void SplineFollower::SetDistance(float newDistance) {
  distance = newDistance;
  // Put at the end directly, it has not arrived there: leaving and coming back is
  // what raises the notice.
  atEnd_ = Place();
}

void SplineFollower::SetSpline(SplinePath* newSpline) {
  spline = newSpline;
  atEnd_ = Place();
}

void SplineFollower::Start() {
  // Stand on the path from the first frame; a follower placed at its end by the
  // file has not arrived there.
  atEnd_ = Place();
}

void SplineFollower::Update() {
  if (!spline) return;
  const float sign = direction == SplineDirection::Forward ? 1.0f : -1.0f;
  distance += followSpeed * Time::deltaTime() * sign;
  const bool arrived = Place();
  const bool raise = arrived && !atEnd_;
  atEnd_ = arrived;
  if (raise) onEndReached.Invoke();
}

}  // namespace rs
