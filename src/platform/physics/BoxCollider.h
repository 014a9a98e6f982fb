#pragma once
// A box collision volume.
#include "platform/physics/Collider.h"

namespace rs {

class BoxCollider final : public Collider {
 public:
  static void DeclareFields(FieldList<BoxCollider>& f);

  /// Full size along the object's own axes, before scale.
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);

  ColliderShape shape() const override { return ColliderShape::Box; }
  ColliderGeometry WorldGeometry() const override;

 private:
  Vector3 size_ = Vector3::one();
};

}  // namespace rs
