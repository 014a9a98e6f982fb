/*
 * Plays the pistol's recoil for real and empty shots alike; the feedback flag alone decides
 * whether the pulse and the sound go with it.
 */
#include "gun/Pistol.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "presentation/Haptics.h"

namespace rs {

void Pistol::DeclareFields(FieldList<Pistol>& f) {
  f.Inherit<Gun>()
      .Add("_topPart", &Pistol::_topPart)
      .Add("_bulletCasingPoint", &Pistol::_bulletCasingPoint);
}

void Pistol::PlayRecoil(bool withFeedback) {
  Recoil::Casing(_bulletCasingPoint, 0.75f);
  if (withFeedback) {
    Haptics::Light();
    Recoil::Sound("Pop_2", 1.0f, 0.9f, 1.1f);
  }
  // The casing has already flown by now; while stickmen are being seated only the moves are
  // skipped.
  if (_isAssembling) return;
  Recoil::Kick(_topPart, 0.7f, 0.18f);
  Recoil::Tilt(_gunPartsParent, -15.0f, 0.18f);
}

RS_REGISTER_COMPONENT(Pistol);

}  // namespace rs
