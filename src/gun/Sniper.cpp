/*
 * Plays the sniper rifle's recoil; an empty shot throws the casing and moves the parts too, but
 * without pulse or sound.
 */
#include "gun/Sniper.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "presentation/Haptics.h"

namespace rs {

void Sniper::DeclareFields(FieldList<Sniper>& f) {
  f.Inherit<Gun>()
      .Add("_topPart", &Sniper::_topPart)
      .Add("_bulletCasingPoint", &Sniper::_bulletCasingPoint);
}

void Sniper::PlayRecoil(bool withFeedback) {
  Recoil::Casing(_bulletCasingPoint, 1.65f);
  if (withFeedback) {
    Haptics::Medium();
    Recoil::Sound("Pop_2", 1.0f, 0.7f, 0.9f);
  }
  // Returning here keeps the bolt and the gun's parent still during seating, after the casing has
  // flown.
  if (_isAssembling) return;
  Recoil::Kick(_topPart, 1.7f, 0.25f);
  Recoil::TiltAndKick(_gunPartsParent, -3.0f, 0.25f, 2.0f, 0.25f);
}

RS_REGISTER_COMPONENT(Sniper);

}  // namespace rs
