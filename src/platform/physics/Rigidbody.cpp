/*
 * Keeps a rigid body's settings and queues what game code asks of it until the physics system
 * takes the requests at a step. Forces and torques only add up in the queue, while set velocities
 * and sleep also change the stored state at once, so getters read them before the step.
 * StoreSimulated brings the results back. Enabling and disabling register the body with the
 * world's system and remove it.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

void Rigidbody::DeclareFields(FieldList<Rigidbody>& f) {
  f.Add("mass", &Rigidbody::mass_)
      .Add("drag", &Rigidbody::drag_)
      .Add("angularDrag", &Rigidbody::angularDrag_)
      .Add("useGravity", &Rigidbody::useGravity_)
      .Add("isKinematic", &Rigidbody::isKinematic_)
      .Add("constraints", &Rigidbody::constraints_);
}

RS_REGISTER_COMPONENT(Rigidbody);

void Rigidbody::SetMass(float mass) { mass_ = std::max(1e-7f, mass); }
void Rigidbody::SetDrag(float drag) { drag_ = std::max(0.0f, drag); }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again must not reach the reset below, which would drop requests still
  // waiting for the step.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (kinematic) requests_ = {};  // forces do not act on a kinematic body
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  maxAngularVelocity_ = std::max(0.0f, radiansPerSecond);
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  velocity_ = velocity;
  requests_.velocitySet = true;
  WakeUp();
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
  // Clamping shortens the vector but keeps its axis: with the limit at 7, (0, 14, 0) becomes (0,
  // 7, 0). The limit is applied when the velocity is set, so lowering it later leaves the stored
  // value as it is.
  angularVelocity_ = Vector3::ClampMagnitude(angularVelocity, maxAngularVelocity_);
  requests_.angularVelocitySet = true;
  WakeUp();
}

Vector3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic_) return;
  // Each mode sums into its own vector because mass and step length enter differently for each;
  // two Force calls of (0, 5, 0) leave (0, 10, 0) waiting.
  switch (mode) {
    case ForceMode::Force: requests_.force += force; break;
    case ForceMode::Acceleration: requests_.acceleration += force; break;
    case ForceMode::Impulse: requests_.impulse += force; break;
    case ForceMode::VelocityChange: requests_.velocityChange += force; break;
  }
  WakeUp();
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: requests_.torque += torque; break;
    case ForceMode::Acceleration: requests_.angularAcceleration += torque; break;
    case ForceMode::Impulse: requests_.angularImpulse += torque; break;
    case ForceMode::VelocityChange: requests_.angularVelocityChange += torque; break;
  }
  WakeUp();
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (isKinematic_) return;
  const Vector3 at = position();
  const float distance = Vector3::Distance(at, explosionPosition);
  if (explosionRadius > 0 && distance > explosionRadius) return;
  // The falloff uses the distance to the real centre, not the lowered one: force 100 with radius
  // 10 at distance 4 pushes with 60.
  const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
  // Pushing away from a centre moved down makes the blast lift what it throws.
  Vector3 away = (at - (explosionPosition - Vector3::up() * upwardsModifier)).Normalized();
  // A body exactly at the lowered centre has no direction away from it, so it is pushed straight
  // up.
  if (away == Vector3::zero()) away = Vector3::up();
  AddForce(away * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
  requests_.sleep = true;
  // Sleep and wake requests cancel each other, so the later call before a step wins.
  requests_.wake = false;
  sleeping_ = true;
  velocity_ = {};
  angularVelocity_ = {};
}

void Rigidbody::WakeUp() {
  if (!sleeping_ && !requests_.sleep) return;
  requests_.wake = true;
  requests_.sleep = false;
  sleeping_ = false;
}

void Rigidbody::OnEnable() {
  registration_.system = gameObject().world().system<PhysicsSystem>();
  if (registration_.system) registration_.system->AddBody(*this);
}

void Rigidbody::OnDisable() {
  // A negative slot means the system does not hold this body, so there is nothing to remove.
  if (registration_.system && registration_.slot >= 0) registration_.system->RemoveBody(*this);
}

// Writes the fields directly, since the setters would queue the step's own results as new requests
// and wake the body.
void Rigidbody::StoreSimulated(Vector3 velocity, Vector3 angularVelocity, bool sleeping) {
  velocity_ = velocity;
  angularVelocity_ = angularVelocity;
  sleeping_ = sleeping;
}

}  // namespace rs
