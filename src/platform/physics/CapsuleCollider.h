#pragma once
// A capsule collision volume: a cylinder with a half sphere on each end, lying along
// one of the object's axes. Its height counts the end spheres, as game engines do; a
// height below twice the radius makes it a sphere.
#include "platform/physics/Collider.h"

namespace rs {

/// The local axis a capsule lies along; files may give the name or the number.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };
RS_ENUM_NAMES(CapsuleDirection, {CapsuleDirection::X, "X"}, {CapsuleDirection::Y, "Y"}, {CapsuleDirection::Z, "Z"})

class CapsuleCollider final : public Collider {
 public:
  static void DeclareFields(FieldList<CapsuleCollider>& f);

  /// Radius before scale.
  float radius() const { return radius_; }
  void SetRadius(float radius);
  /// Whole length including both end spheres, before scale.
  float height() const { return height_; }
  void SetHeight(float height);
  /// The axis it lies along: 0 x, 1 y, 2 z.
  int direction() const { return static_cast<int>(direction_); }
  /// Values outside 0..2 are clamped into it.
  void SetDirection(int axis);

  ColliderShape shape() const override { return ColliderShape::Capsule; }
  ColliderGeometry WorldGeometry() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace rs
