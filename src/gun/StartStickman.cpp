/*
 * Brings the player's starting stickman into the gun when the first stickman is collected. Init
 * has to run first: it activates the stickman and subscribes AddToGun, which later unsubscribes
 * itself and joins the gun.
 */
#include "gun/StartStickman.h"

#include "core/GameManager.h"
#include "gun/CollectableStickman.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace rs {

CollectableStickman* StartStickman::stickman() const { return GetComponent<CollectableStickman>(); }

void StartStickman::Init() {
  CollectableStickman* own = stickman();
  if (!own) {
    Log::Error("StartStickman: its object has no CollectableStickman; no start stickman joins the gun");
    return;
  }
  own->Activate();  // registered and initialised
  // The flag keeps a second Init from subscribing twice. With no GameManager it stays false, so a
  // later Init can still subscribe.
  if (GameManager* game = GameManager::Instance(); game && !listening_) {
    game->OnStickmanCollected.Add(this, &StartStickman::AddToGun);
    listening_ = true;
  }
}

void StartStickman::AddToGun() {
  // Off first: the gun's own signal raise below must not bring this back here.
  if (listening_) {
    if (GameManager* game = GameManager::Instance()) game->OnStickmanCollected.Remove(this, &StartStickman::AddToGun);
    listening_ = false;
  }
  CollectableStickman* own = stickman();
  if (!own) return;
  own->JoinGun();
}

RS_REGISTER_COMPONENT(StartStickman);

}  // namespace rs
