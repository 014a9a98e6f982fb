#pragma once
// A sphere collision volume.
#include "platform/physics/Collider.h"

namespace rs {

class SphereCollider final : public Collider {
 public:
  static void DeclareFields(FieldList<SphereCollider>& f);

  /// Radius before scale (the largest axis of the world scale applies).
  float radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderShape shape() const override { return ColliderShape::Sphere; }
  ColliderGeometry WorldGeometry() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace rs
