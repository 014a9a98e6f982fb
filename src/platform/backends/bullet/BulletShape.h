#pragma once
// The Bullet shape of one collider volume, built in place (no heap) and rebuilt only
// when the volume's kind or world size changes. Sizes below 0.1 mm are raised to it:
// Bullet's closest-point tests need some volume.
#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/Collider.h"

namespace rs {

class BulletShape {
 public:
  BulletShape() = default;
  ~BulletShape() { Destroy(); }
  BulletShape(const BulletShape&) = delete;
  BulletShape& operator=(const BulletShape&) = delete;

  /// Makes the shape fit the volume `g` (its position and rotation are not used);
  /// true when the shape was rebuilt.
  bool Fit(const ColliderGeometry& g);
  /// The shape; null before the first Fit.
  btConvexShape* get() const { return shape_; }

  static constexpr float kMinimumSize = 1e-4f;

 private:
  void Destroy();

  static constexpr size_t kStorage =
      std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape), sizeof(btCapsuleShapeX),
                sizeof(btCapsuleShapeZ)});
  alignas(16) unsigned char storage_[kStorage];
  btConvexShape* shape_ = nullptr;
  ColliderShape kind_ = ColliderShape::Box;
  int axis_ = 1;
  Vector3 halfExtents_;
  float radius_ = 0;
  float halfHeight_ = 0;
};

}  // namespace rs
