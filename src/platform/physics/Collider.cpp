/*
 * Ties a collider to its world's physics system and passes its edits on. OnEnable looks the system
 * up and stores it in registration_; OnDisable, OnDestroy and Changed go through that stored
 * pointer, so before the first enabling they do nothing. Removal and change notices also need a
 * slot of 0 or more, which means the collider is registered now.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

void Collider::DeclareFields(FieldList<Collider>& f) {
  f.Add("isTrigger", &Collider::isTrigger_).Add("center", &Collider::center_);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Changed();
}

void Collider::SetCenter(Vector3 center) {
  if (center_ == center) return;
  center_ = center;
  Changed();
}

// Walks from this object up to the root on each call, and the first live, enabled body wins. A
// disabled body is passed over, so one higher up can take its place.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->IsAlive() && body->isActiveAndEnabled())
        return body;
  return nullptr;
}

void Collider::OnEnable() {
  // The system is kept: OnDestroy tells the same one, even after the world's changed.
  registration_.system = gameObject().world().system<PhysicsSystem>();
  if (registration_.system) registration_.system->AddCollider(*this);
}

void Collider::OnDisable() {
  if (registration_.system && registration_.slot >= 0) registration_.system->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  // The slot is not tested: a collider that was disabled first no longer has one, yet the system
  // is still told.
  if (registration_.system) registration_.system->ColliderDestroyed(*this);
}

Vector3 Collider::AbsoluteScale() const {
  // lossyScale()'s column lengths without the walk up the parents for mirrored axes:
  // their signs are dropped here anyway.
  const Matrix4x4& m = transform().localToWorldMatrix();
  auto len = [](const float* c) { return std::fabs(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2])); };
  return {len(m.m[0]), len(m.m[1]), len(m.m[2])};
}

void Collider::Changed() {
  if (registration_.system && registration_.slot >= 0) registration_.system->ColliderChanged(*this);
}

}  // namespace rs
