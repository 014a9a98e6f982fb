/*
 * Builds the Bullet shape for a collider's size inside the object's own buffer. Fit raises sizes
 * that are too small, compares them with those the current shape was built from, and on a
 * difference destroys that shape and constructs the next one in the same bytes. A pointer taken
 * from get() before a rebuild is therefore dead after it.
 */
#include "platform/backends/bullet/BulletShape.h"

#include <new>

#include "platform/backends/bullet/BulletMath.h"

namespace rs {

void BulletShape::Destroy() {
  // Placement new made the shape, so the destructor is run by hand and no memory is freed.
  if (shape_) shape_->~btConvexShape();
  shape_ = nullptr;
}

bool BulletShape::Fit(const ColliderGeometry& g) {
  const float m = kMinimumSize;
  const Vector3 half{std::max(m, g.halfExtents.x), std::max(m, g.halfExtents.y), std::max(m, g.halfExtents.z)};
  const float radius = std::max(m, g.radius);
  const float halfHeight = std::max(0.0f, g.halfHeight);
  if (shape_ && kind_ == g.shape) {
    switch (g.shape) {
      case ColliderShape::Box:
        if (half == halfExtents_) return false;
        break;
      case ColliderShape::Sphere:
        // Raised sizes are compared: radii 0 and 0.00005 both become 0.0001, so going from one to
        // the other rebuilds nothing.
        if (radius == radius_) return false;
        break;
      case ColliderShape::Capsule:
        if (radius == radius_ && halfHeight == halfHeight_ && g.axis == axis_) return false;
        break;
    }
  }
  Destroy();
  kind_ = g.shape;
  halfExtents_ = half;
  radius_ = radius;
  halfHeight_ = halfHeight;
  axis_ = g.axis;
  switch (g.shape) {
    case ColliderShape::Box: shape_ = new (storage_) btBoxShape(ToBullet(half)); break;
    case ColliderShape::Sphere: shape_ = new (storage_) btSphereShape(radius); break;
    // Radius 0.5 and half height 1 pass a height of 2, which makes 3 from tip to tip.
    case ColliderShape::Capsule:
      // Bullet's capsule height is the distance between the end-sphere centres.
      if (g.axis == 0) shape_ = new (storage_) btCapsuleShapeX(radius, 2 * halfHeight);
      else if (g.axis == 2) shape_ = new (storage_) btCapsuleShapeZ(radius, 2 * halfHeight);
      else shape_ = new (storage_) btCapsuleShape(radius, 2 * halfHeight);
      break;
  }
  return true;
}

}  // namespace rs
