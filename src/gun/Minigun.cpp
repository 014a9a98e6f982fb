/*
 * Plays the shot reaction of a gun with a spinning barrel cluster; the casing and the spin come
 * with each call, haptics and sound just with feedback.
 */
#include "gun/Minigun.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "presentation/Haptics.h"
#include "track/ConstantRotator.h"

namespace rs {

void Minigun::DeclareFields(FieldList<Minigun>& f) {
  f.Inherit<Gun>()
      .Add("constantRotator", &Minigun::constantRotator)
      .Add("_bulletCasingPoint", &Minigun::_bulletCasingPoint);
}

void Minigun::PlayRecoil(bool withFeedback) {
  Recoil::Casing(_bulletCasingPoint, 0.95f);
  if (withFeedback) {
    Haptics::Medium();
    Recoil::Sound("Pop_2", 1.0f, 0.7f, 0.9f);
  }
  Recoil::Spin(constantRotator, 25.0f);
  // During assembly the barrels still spin, but the body is not kicked.
  if (_isAssembling) return;
  Recoil::Kick(_gunPartsParent, 0.17f, 0.1f);
}

RS_REGISTER_COMPONENT(Minigun);

}  // namespace rs
