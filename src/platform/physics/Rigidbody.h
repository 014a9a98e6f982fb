#pragma once
// A rigid body: the physics moves its object under gravity, forces and contacts with
// solid colliders, and writes the pose back to the transform after each step. Its
// shape is every enabled solid collider on its object and on children that have no
// nearer Rigidbody. The centre of mass is the object's origin.
//
// A kinematic body is moved by its transform (tweens, game code) and pushes dynamic
// bodies; forces do not act on it. Moving a dynamic body's transform teleports it.
// Forces and impulses act at the next physics step (then they are used up); a velocity
// set now is what velocity() reads until that step. Drag slows the body by
// 1 / (1 + drag × step) each step, as game engines do.
#include <cstdint>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class PhysicsSystem;

/// How AddForce / AddTorque treat their vector.
enum class ForceMode {
  Force,          ///< newtons, spread over the next step (mass matters)
  Acceleration,   ///< metres per second², over the next step (mass ignored)
  Impulse,        ///< newton-seconds, at once (mass matters)
  VelocityChange  ///< metres per second, at once (mass ignored)
};

/// Bits of Rigidbody::constraints: axes the physics may not move or turn the body along.
struct RigidbodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 2;
  static constexpr int FreezePositionY = 4;
  static constexpr int FreezePositionZ = 8;
  static constexpr int FreezeRotationX = 16;
  static constexpr int FreezeRotationY = 32;
  static constexpr int FreezeRotationZ = 64;
  static constexpr int FreezePosition = 14;
  static constexpr int FreezeRotation = 112;
  static constexpr int FreezeAll = 126;
};

class Rigidbody final : public Component {
 public:
  static void DeclareFields(FieldList<Rigidbody>& f);

  /// Kilograms (at least 1e-7).
  float mass() const { return mass_; }
  void SetMass(float mass);
  /// Linear and angular drag (0 or more).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  /// RigidbodyConstraints bits.
  int constraints() const { return constraints_; }
  void SetConstraints(int constraints) { constraints_ = constraints; }
  /// Turning speed limit in radians per second (7 unless changed, as game engines have it).
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  /// World velocity in metres per second.
  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 velocity);
  /// World angular velocity in radians per second (limited by maxAngularVelocity).
  Vector3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vector3 angularVelocity);
  /// World position of the body (its object's position).
  Vector3 position() const;

  /// Adds a force at the centre of mass; ignored by a kinematic body.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Adds a torque around the centre of mass; ignored by a kinematic body.
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  /// An explosion at `explosionPosition`: a force of `explosionForce` at the body, pointing
  /// away from the explosion and falling off linearly to zero at `explosionRadius` (none
  /// beyond it; radius 0 means full force at any distance). `upwardsModifier` moves the
  /// apparent centre that far down, so that the push lifts the body.
  void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

  /// A sleeping body rests until something wakes it (a force, a set velocity, a contact).
  bool IsSleeping() const { return sleeping_; }
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  // ---- For the physics system ----
  /// What the game asked for since the last step; the system applies and clears it.
  struct Requests {
    Vector3 force, acceleration, impulse, velocityChange;
    Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
    bool velocitySet = false;
    bool angularVelocitySet = false;
    bool sleep = false;
    bool wake = false;
  };
  Requests& requests() { return requests_; }
  /// The simulated state after a step.
  void StoreSimulated(Vector3 velocity, Vector3 angularVelocity, bool sleeping);
  /// Where the physics system keeps this body (slot -1 while not registered).
  struct Registration {
    PhysicsSystem* system = nullptr;
    int slot = -1;
  };
  Registration& registration() { return registration_; }

 private:
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = RigidbodyConstraints::None;
  float maxAngularVelocity_ = 7.0f;
  Vector3 velocity_;
  Vector3 angularVelocity_;
  bool sleeping_ = false;
  Requests requests_;
  Registration registration_;
};

}  // namespace rs
