#pragma once
// What a ray cast found.
#include "platform/math/Math.h"

namespace rs {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  /// The collider hit; null when nothing was hit.
  Collider* collider = nullptr;
  /// World point where the ray meets the collider's surface.
  Vector3 point;
  /// Surface normal there (unit length, facing the ray's origin).
  Vector3 normal;
  /// Distance from the ray's origin to `point`.
  float distance = 0;

  /// The hit collider's object and transform (null when nothing was hit).
  GameObject* gameObject() const;
  Transform* transform() const;
  /// The rigid body the hit collider belongs to, or null.
  Rigidbody* rigidbody() const;
};

}  // namespace rs
