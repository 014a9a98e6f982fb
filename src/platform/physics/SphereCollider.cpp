/*
 * Builds the world-space sphere that physics uses from the transform, centre and radius, and
 * reports radius changes through Changed().
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace rs {

void SphereCollider::DeclareFields(FieldList<SphereCollider>& f) {
  f.Inherit<Collider>().Add("radius", &SphereCollider::radius_);
}

RS_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  Changed();
}

ColliderGeometry SphereCollider::WorldGeometry() const {
  const Transform& t = transform();
  const Vector3 s = AbsoluteScale();
  ColliderGeometry g;
  g.shape = ColliderShape::Sphere;
  g.position = t.TransformPoint(center_);
  g.rotation = t.rotation();
  // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 3, 2) gives
  // 1.5, and a negative radius counts as positive.
  g.radius = std::fabs(radius_) * std::max({s.x, s.y, s.z});
  return g;
}

}  // namespace rs
