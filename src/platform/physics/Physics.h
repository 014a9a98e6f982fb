#pragma once
// Physics of the engine: colliders (BoxCollider, SphereCollider, CapsuleCollider),
// rigid bodies (Rigidbody), trigger contacts delivered to components, and the
// queries game code asks (Physics::Raycast, Physics::OverlapBox).
//
// Rules every physics system follows:
// - A collider takes part while it is enabled on an active object; from the moment it
//   is disabled (also from inside a contact callback) or destroyed it sends no further
//   events and queries no longer see it. Colliders follow their transform (moves,
//   re-parenting, scale) at every step and before every query.
// - Trigger contacts: a pair of colliders on different objects, at least one of them a
//   trigger, on layers that interact (Layers' matrix), produces OnTriggerEnter once,
//   OnTriggerStay at every later step while they overlap, and OnTriggerExit once when
//   they stop overlapping. When one side is disabled or destroyed the other side gets
//   the exit (at the next step, or at once when the side leaving is destroyed); the side
//   that left gets nothing more. Colliders of one rigid body never contact each other.
// - Each event goes to every component of the collider's object (disabled components
//   included, as game engines do) and, when the collider belongs to a rigid body on
//   another object, to that object's components too. Within a step, events come in the
//   order of the pair (the older collider first), pair by pair; exits of colliders that
//   left come first.
// - Queries see triggers; they filter by layer mask only (not by the matrix).
// - Same inputs give the same results: fixed steps, no wall clock, ordered iteration.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

namespace rs {

class Collider;
class Rigidbody;
class SceneGraph;

/// What a world steps after its updates. The world has one made by the registered
/// backend (Bullet) unless another is set with World::SetPhysics.
class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;

  /// Makes the physics system of a new world.
  using Factory = std::unique_ptr<PhysicsSystem> (*)(SceneGraph& world);
  /// Registers the factory new worlds use (the physics backend does this at start-up).
  static void SetDefaultFactory(Factory factory);
  /// A system from the registered factory, or nullptr when none is registered.
  static std::unique_ptr<PhysicsSystem> CreateDefault(SceneGraph& world);

  /// Advances the simulation by one fixed step (game seconds) and delivers contacts.
  virtual void Step(SceneGraph& world, float fixedSeconds) = 0;

  // Colliders and bodies register while they are enabled on an active object. The
  // defaults do nothing, for systems that only count steps.
  virtual void AddCollider(Collider& collider) {}
  virtual void RemoveCollider(Collider& collider) {}
  /// Its shape, centre or trigger flag changed.
  virtual void ColliderChanged(Collider& collider) {}
  /// The collider is about to be freed (after RemoveCollider): pending exits naming it
  /// are delivered now.
  virtual void ColliderDestroyed(Collider& collider) {}
  virtual void AddBody(Rigidbody& body) {}
  virtual void RemoveBody(Rigidbody& body) {}

  /// Nearest collider on `mask` along a ray; see Physics::Raycast.
  virtual bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask, RaycastHit& hit) {
    return false;
  }
  /// Whether a collider on `mask` may reach into an axis-aligned box; see Physics::AnyNear.
  /// A system that cannot tell says it may.
  virtual bool AnyNear(Vector3 min, Vector3 max, uint32_t mask) { return true; }
  /// Enabled colliders on `mask` touching a box, in creation order; see Physics::OverlapBox.
  virtual void OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t mask,
                          std::vector<Collider*>& results) {
    results.clear();
  }
  virtual Vector3 gravity() const { return {0, -9.81f, 0}; }
  virtual void SetGravity(Vector3 gravity) {}
};

/// The queries of the current world's physics.
class Physics {
 public:
  /// Every layer.
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  /// Every layer but "Ignore Raycast" (2): what ray casts use unless told otherwise.
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The nearest collider on a layer in `mask` hit by the ray from `origin` along
  /// `direction` (any length) within `maxDistance`; triggers count. A collider the ray
  /// starts inside is not hit. False (and `hit` cleared) when nothing is hit.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask, RaycastHit& hit);
  /// The same, when only whether something is hit matters.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      uint32_t mask = kDefaultRaycastLayers);

  /// Whether a collider on a layer in `mask` may reach into the axis-aligned box from
  /// `min` to `max`. False means none does, so a ray or a volume inside the box hits
  /// nothing on `mask`; true means one's bounds reach in (it may still miss). Much
  /// cheaper than the exact queries: a caller can test a box around a ray before it
  /// works out the ray's exact start.
  static bool AnyNear(Vector3 min, Vector3 max, uint32_t mask);

  /// Every enabled collider on a layer in `mask` that touches the box (centre, half
  /// sizes, rotation), triggers included, in the order the colliders were created.
  static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                           Quaternion orientation = Quaternion::identity(),
                                           uint32_t mask = kAllLayers);
  /// The same into a caller-owned vector (cleared first), so that a hot path allocates
  /// nothing once the vector has grown. Returns the number found.
  static int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t mask,
                        std::vector<Collider*>& results);

  /// Gravity of the current world's bodies (0, -9.81, 0) unless changed.
  static Vector3 gravity();
  static void SetGravity(Vector3 gravity);
};

}  // namespace rs
