/*
 * Forwards trigger enter, stay and exit to the Interractable on the touched volume's own object,
 * handing over this object's transform; a volume whose object has none is ignored. The controller
 * reference is looked up once, in Start, and the touch handlers work without it.
 */
#include "player/Player.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/Interractable.h"

namespace rs {
namespace {
// The one Interractable a touch goes to: the first on the touched volume's own object.
Interractable* TouchedObject(Collider& other) { return other.gameObject().GetComponent<Interractable>(); }
}  // namespace

void Player::Start() {
  // With no parent, cc keeps the value it had, so code that reads it must allow for an empty
  // reference.
  if (Transform* parent = transform().parent()) cc = parent->gameObject().GetComponent<ICharacterController>();
}

void Player::OnTriggerEnter(Collider& other) {
  if (Interractable* i = TouchedObject(other)) i->Interract(transform());
}

void Player::OnTriggerStay(Collider& other) {
  if (Interractable* i = TouchedObject(other)) i->InterractStay(transform());
}

void Player::OnTriggerExit(Collider& other) {
  if (Interractable* i = TouchedObject(other)) i->InterractExit(transform());
}

void Player::DisableCollision() {
  if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
}

void Player::EnableCollision() {
  if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(true);
}

RS_REGISTER_COMPONENT(Player);

}  // namespace rs
