/*
 * Turns the stored size and the object's transform into a world-space box, and reports size edits
 * to physics through Changed.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace rs {

void BoxCollider::DeclareFields(FieldList<BoxCollider>& f) { f.Inherit<Collider>().Add("size", &BoxCollider::size_); }

RS_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetSize(Vector3 size) {
  if (size_ == size) return;
  size_ = size;
  Changed();
}

ColliderGeometry BoxCollider::WorldGeometry() const {
  const Transform& t = transform();
  const Vector3 s = Vector3::Scale(AbsoluteScale(), size_);
  ColliderGeometry g;
  g.shape = ColliderShape::Box;
  g.position = t.TransformPoint(center_);
  g.rotation = t.rotation();
  // Half of each scaled side, with the sign dropped: a size of -4 at scale 3 gives -12, so 6.
  g.halfExtents = {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
  return g;
}

}  // namespace rs
