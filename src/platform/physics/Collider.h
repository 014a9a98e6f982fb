#pragma once
// Base of the collision volumes (BoxCollider, SphereCollider, CapsuleCollider). A
// collider registers with its world's physics while it is enabled on an active object;
// see the rules at the top of Physics.h. Its fields are in the object's own space and
// the transform's scale applies to them, as game engines do: a box scales per axis, a
// sphere by the largest axis, a capsule's length by its own axis and its radius by the
// larger of the other two. Negative sizes count as their size.
#include <cstdint>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class PhysicsSystem;
class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

/// A collider's volume in world space, from its fields and its transform.
struct ColliderGeometry {
  ColliderShape shape = ColliderShape::Box;
  Vector3 position;     ///< world centre of the volume
  Quaternion rotation;  ///< world rotation of the volume
  Vector3 halfExtents;  ///< box: half sizes along its own axes
  float radius = 0;     ///< sphere and capsule
  float halfHeight = 0; ///< capsule: half the distance between the centres of its end spheres
  int axis = 1;         ///< capsule: the axis it lies along (0 x, 1 y, 2 z)
};

class Collider : public Component {
 public:
  static void DeclareFields(FieldList<Collider>& f);

  /// A trigger reports contacts and lets everything through; a solid collider stops bodies.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// Centre of the volume in the object's own space.
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);

  virtual ColliderShape shape() const = 0;
  /// The volume in world space as the transform places it now.
  virtual ColliderGeometry WorldGeometry() const = 0;
  /// The rigid body this collider moves with: the nearest enabled Rigidbody on its
  /// object or a parent; null for a static collider.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Where the physics system keeps this collider; for the system only. `slot` is -1
  /// while the collider is not registered.
  struct Registration {
    PhysicsSystem* system = nullptr;
    int slot = -1;
    uint32_t serial = 0;
  };
  Registration& registration() { return registration_; }
  const Registration& registration() const { return registration_; }

 protected:
  /// The world scale of the transform, each axis made positive.
  Vector3 AbsoluteScale() const;
  /// Tells the physics system that the volume changed.
  void Changed();

  Vector3 center_;
  bool isTrigger_ = false;

 private:
  Registration registration_;
};

}  // namespace rs
