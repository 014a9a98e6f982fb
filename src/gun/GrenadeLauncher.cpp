/*
 * Lobs a grenade along an arc and deals its damage at the landing instead of at the shot. Fire
 * hands Explode to TrackBullet as a plain function pointer, so Explode is static and gets the gun,
 * grenade and target as arguments once the tween completes. While a group is still flying into its
 * slots, a shot gives feedback but moves no parts.
 */
#include "gun/GrenadeLauncher.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "presentation/CameraManager.h"
#include "presentation/Haptics.h"
#include "presentation/ParticleManager.h"
#include "track/Breakable.h"

namespace rs {
namespace {
constexpr int kBlastPuffEffect = 12;
}  // namespace

void GrenadeLauncher::DeclareFields(FieldList<GrenadeLauncher>& f) {
  f.Inherit<Gun>().Add("_middlePart", &GrenadeLauncher::_middlePart);
}

void GrenadeLauncher::PlayRecoil(bool withFeedback) {
  if (withFeedback) {
    Haptics::Medium();
    Recoil::Sound("Pop_2", 1.0f, 0.6f, 0.8f);
  }
  if (_isAssembling) return;
  Recoil::Turn(_middlePart);
  Recoil::Kick(_gunPartsParent, 0.5f, 0.18f);
}

void GrenadeLauncher::Fire(Transform& target) {
  lastFireTime = Time::time();
  bool fromPool = false;
  if (GameObject* grenade = TakeBullet(fromPool)) {
    const float seconds = FlightTime(DistanceTo(target), 0.02f);
    // The arc's height grows with the flight time: 10 units at range 20 take 0.2 s and rise 1
    // unit.
    const Tween lob = Tweens::Jump(grenade->transform(), LandingPoint(target), 5.0f * seconds, 1, seconds);
    lob.SetEase(Ease::Linear);
    TrackBullet(lob, *grenade, fromPool, &Explode, &target);
  }
  KnockBack();
}

void GrenadeLauncher::Explode(Gun& gun, GameObject& grenade, Transform* target, const Color&) {
  if (CameraManager* cameras = CameraManager::Instance()) cameras->ShakeCamera(0.3f, 0.3f);
  // A target broken or gone while the grenade flew takes nothing more.
  if (target)
    if (Breakable* hit = target->gameObject().GetComponent<Breakable>(); hit && !hit->IsBroken())
      hit->TakeDamage(gun.damage);
  const Vector3 at = grenade.transform().position();
  if (ParticleManager* particles = ParticleManager::Instance()) {
    particles->Launch(kBlastPuffEffect, at + Vector3{0, 0.5f, 0}, 1.5f);
    particles->Launch(gun.bulletBlastIndex, at, 1.0f);
  }
  // DamageArea is protected in Gun, so it has to be called through this class; the cast holds
  // because only Fire passes Explode on.
  static_cast<GrenadeLauncher&>(gun).DamageArea(at, kBlastHalfSizes);
}

RS_REGISTER_COMPONENT(GrenadeLauncher);

}  // namespace rs
