/*
 * Plays the shot reaction of a gun with a moving top part; the casing is ejected on each call,
 * with or without haptics and sound.
 */
#include "gun/LMG.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "presentation/Haptics.h"

namespace rs {

void LMG::DeclareFields(FieldList<LMG>& f) {
  f.Inherit<Gun>()
      .Add("_topPart", &LMG::_topPart)
      .Add("_bulletCasingPoint", &LMG::_bulletCasingPoint);
}

void LMG::PlayRecoil(bool withFeedback) {
  Recoil::Casing(_bulletCasingPoint, 1.25f);
  if (withFeedback) {
    Haptics::Medium();
    Recoil::Sound("Pop_2", 1.0f, 0.7f, 0.9f);
  }
  // During assembly neither the top part nor the gun body is moved.
  if (_isAssembling) return;
  Recoil::Kick(_topPart, 1.7f, 0.25f);
  Recoil::TiltAndKick(_gunPartsParent, -3.0f, 0.25f, 0.3f, 0.03f);
}

RS_REGISTER_COMPONENT(LMG);

}  // namespace rs
