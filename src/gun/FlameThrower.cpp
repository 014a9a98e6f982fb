/*
 * Adds fire to the plain gun: a shot also ignites a breakable target, and the flame effect follows
 * the gun-changed signal. Start subscribes and OnDestroy unsubscribes, with followed_ linking the
 * two.
 */
#include "gun/FlameThrower.h"

#include "core/GameManager.h"
#include "gun/GunManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "track/Breakable.h"

namespace rs {

void FlameThrower::DeclareFields(FieldList<FlameThrower>& f) {
  f.Inherit<Gun>().Add("flameEffect", &FlameThrower::flameEffect);
}

void FlameThrower::Start() {
  if (GameManager* game = GameManager::Instance()) {
    game->OnGunChanged.Add(this, &FlameThrower::HandleOnGunChanged);
    // Remembered so that OnDestroy leaves the very manager that was joined, if it still exists,
    // whatever Instance returns by then.
    followed_ = game;
  }
}

void FlameThrower::OnDestroy() {
  if (GameManager* game = followed_.Get()) game->OnGunChanged.Remove(this, &FlameThrower::HandleOnGunChanged);
  followed_ = nullptr;
}

void FlameThrower::HandleOnGunChanged(int) {
  GunManager* guns = Manager();
  // Compares the gun object itself and ignores the index from the signal, so only the current
  // instance burns.
  if (guns && guns->currentGun.Get() == this) StartFlameEffect();
  else StopFlameEffect();
}

void FlameThrower::StartFlameEffect() {
  if (ParticleSystem* flame = flameEffect.Get()) flame->Play();
}

void FlameThrower::StopFlameEffect() {
  if (ParticleSystem* flame = flameEffect.Get()) flame->Stop();
}

void FlameThrower::Fire(Transform& target) {
  // A plain shot, and what it hits burns.
  Breakable* breakable = target.gameObject().GetComponent<Breakable>();
  // The target's Breakable is fetched before the shot and set alight after it; a target without
  // one just takes the plain shot.
  Gun::Fire(target);
  if (breakable) breakable->ApplyFire();
}

RS_REGISTER_COMPONENT(FlameThrower);

}  // namespace rs
