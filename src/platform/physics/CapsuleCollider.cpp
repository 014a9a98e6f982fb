/*
 * Turns a radius, height and axis, all stored before scale, into a world-space capsule. The
 * setters report through Changed only when the value differs, and WorldGeometry works everything
 * out afresh on each call.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace rs {

void CapsuleCollider::DeclareFields(FieldList<CapsuleCollider>& f) {
  f.Inherit<Collider>()
      .Add("radius", &CapsuleCollider::radius_)
      .Add("height", &CapsuleCollider::height_)
      .Add("direction", &CapsuleCollider::direction_);
}

RS_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  Changed();
}

void CapsuleCollider::SetHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  Changed();
}

void CapsuleCollider::SetDirection(int axis) {
  const auto d = static_cast<CapsuleDirection>(std::clamp(axis, 0, 2));
  if (direction_ == d) return;
  direction_ = d;
  Changed();
}

ColliderGeometry CapsuleCollider::WorldGeometry() const {
  const Transform& t = transform();
  const Vector3 s = AbsoluteScale();
  // DeclareFields exposes direction_ without SetDirection's clamp, so it is limited again before
  // it indexes s.
  const int axis = std::clamp(static_cast<int>(direction_), 0, 2);
  // The remainder picks the other two axes: for axis 1 they are 2 and 0.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  ColliderGeometry g;
  g.shape = ColliderShape::Capsule;
  g.position = t.TransformPoint(center_);
  g.rotation = t.rotation();
  g.axis = axis;
  g.radius = std::fabs(radius_) * across;
  // Height 2 and radius 0.5 at scale 1 leave 1 - 0.5 = 0.5; height 0.8 would give -0.1 and is held
  // at 0, a sphere.
  g.halfHeight = std::max(0.0f, std::fabs(height_) * s[axis] * 0.5f - g.radius);
  return g;
}

}  // namespace rs
