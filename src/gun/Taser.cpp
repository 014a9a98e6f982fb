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
  // A plain shot, and what it hits carries the current.
  Breakable* breakable = target.gameObject().GetComponent<Breakable>();
  Gun::Fire(target);
  if (breakable) breakable->ApplyElectricity();
}

bool Taser::BulletPoolAllowed() const {
  const GunManager* guns = Manager();
  return guns && guns->usePool;
}

RS_REGISTER_COMPONENT(Taser);

}  // namespace rs
