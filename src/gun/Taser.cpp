#include "gun/Taser.h"

#include "gun/GunManager.h"
#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "presentation/Haptics.h"
#include "track/Breakable.h"

namespace rs {

void Taser::DeclareFields(FieldList<Taser>& f) { f.Inherit<Gun>(); }

void Taser::PlayRecoil(bool withFeedback) {
  if (withFeedback) Haptics::Medium();
  // While stickmen take their places the taser is silent too.
  if (_isAssembling) return;
  if (withFeedback) Recoil::Sound("Pop_2", 1.0f, 0.7f, 0.9f);
  Recoil::TiltAndKick(_gunPartsParent, -3.0f, 0.25f, 1.0f, 0.25f);
}

void Taser::Fire(Transform& target) {
  Breakable* breakable = target.gameObject().GetComponent<Breakable>();
  if (breakable) breakable->TakeDamage(damage);
  lastFireTime = Time::time();
  const GunManager* guns = Manager();
  bool fromPool = false;
  if (GameObject* dart = TakeBullet(fromPool, guns && guns->usePool)) {
    const float seconds = FlightTime(DistanceTo(target), 0.005f);
    TrackBullet(Tweens::Move(dart->transform(), LandingPoint(target), seconds), *dart, fromPool, &Blast);
  }
  KnockBack();
  if (breakable) breakable->ApplyElectricity();
}

RS_REGISTER_COMPONENT(Taser);

}  // namespace rs
