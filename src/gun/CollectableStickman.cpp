/*
 * Turns a stickman on the track into a part of the current gun. Init caches the skeleton and the
 * components that the setters use. A touch goes through Interract to JoinGun, which hands the
 * stickman to the gun, while Activate registers and prepares one released from a target.
 */
#include "gun/CollectableStickman.h"

#include "core/GameManager.h"
#include "gun/CollectableStickmanManager.h"
#include "gun/Gun.h"
#include "gun/GunManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"
#include "presentation/AudioManager.h"

namespace rs {

void CollectableStickman::DeclareFields(FieldList<CollectableStickman>& f) {
  f.Add("rig", &CollectableStickman::rig).Add("rigParts", &CollectableStickman::rigParts);
}

Transform* TransformOf(const Ref<GameObject>& object) {
  GameObject* o = object.Get();
  return o ? &o->transform() : nullptr;
}

// Depth first, parents before children: a root with children A and B, where A holds A1, gives
// root, A, A1, B. Code that pairs two skeletons by index depends on this order.
void CollectableStickman::CollectBones(Transform& root, std::vector<Ref<GameObject>>& out) {
  out.push_back(&root.gameObject());
  for (Transform* child : root.children()) CollectBones(*child, out);
}

void CollectableStickman::PlayPop() {
  const float pitch = Random::Range(0.9f, 1.1f);
  if (AudioManager* audio = AudioManager::Instance()) audio->Play("Pop_3", 0.0f, 1.0f, pitch);
}

void CollectableStickman::Init() {
  // Init can run more than once on a stickman, and without the clear its bones would be listed
  // twice.
  rigParts.clear();
  if (Transform* root = TransformOf(rig)) CollectBones(*root, rigParts);
  stickmanAnimator = GetComponentInChildren<Animator>(true);
  stickmanRenderer = GetComponentInChildren<SkinnedMeshRenderer>(true);
  stickmanModel = transform().childCount() > 0 ? &transform().GetChild(0)->gameObject() : nullptr;
}

void CollectableStickman::Interract(Transform&) {
  JoinGun();
  // Raised after the join, so listeners find the stickman already handed over. It is raised even
  // when there is no current gun.
  if (GameManager* game = GameManager::Instance()) game->OnStickmanCollected.Invoke();
}

void CollectableStickman::JoinGun() {
  // Comes first, so the volume is already off when the gun takes the stickman over.
  DisableCollision();
  PlayPop();
  if (GunManager* guns = GunManager::Instance())
    if (Gun* gun = guns->currentGun.Get()) gun->AddToGun(*this);
}

void CollectableStickman::Activate() {
  if (CollectableStickmanManager* registry = CollectableStickmanManager::Instance()) registry->stickmen.push_back(this);
  // Runs even without a registry, since the bones and components are needed either way.
  Init();
}

Collider* CollectableStickman::CollisionVolume() const { return GetComponent<Collider>(); }

void CollectableStickman::DisableCollision() {
  if (Collider* volume = CollisionVolume()) volume->SetEnabled(false);
}

void CollectableStickman::SetAnimatorEnabled(bool enabled) {
  if (Animator* animator = stickmanAnimator.Get()) animator->SetEnabled(enabled);
}

void CollectableStickman::SetColor(Color color) {
  if (SkinnedMeshRenderer* renderer = stickmanRenderer.Get()) renderer->color = color;
}

RS_REGISTER_COMPONENT(CollectableStickman);

}  // namespace rs
