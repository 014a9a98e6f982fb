#pragma once
// Exact ray tests against collider volumes (box, sphere, capsule) in world space. A
// ray that starts inside a volume does not hit it, as game engines have it.
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"

namespace rs {

/// Where a ray first meets a volume.
struct ShapeRayHit {
  float distance = 0;
  Vector3 normal;
};

class ShapeRaycast {
 public:
  /// The ray from `origin` along the unit `direction`; false when it misses the volume
  /// within `maxDistance` or starts inside it.
  static bool Cast(const ColliderGeometry& g, Vector3 origin, Vector3 direction, float maxDistance,
                   ShapeRayHit& hit);

 private:
  static bool Box(const ColliderGeometry& g, Vector3 origin, Vector3 direction, float maxDistance, ShapeRayHit& hit);
  static bool Sphere(Vector3 center, float radius, Vector3 origin, Vector3 direction, float maxDistance,
                     ShapeRayHit& hit);
  static bool Capsule(const ColliderGeometry& g, Vector3 origin, Vector3 direction, float maxDistance,
                      ShapeRayHit& hit);
};

}  // namespace rs
