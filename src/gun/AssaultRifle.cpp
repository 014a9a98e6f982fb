/*
 * Ejects a casing on each recoil, adds haptics and sound when feedback is wanted, and then kicks
 * the slide and the gun's parts.
 */
#include "gun/AssaultRifle.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "presentation/Haptics.h"

namespace rs {

void AssaultRifle::DeclareFields(FieldList<AssaultRifle>& f) {
  f.Inherit<Gun>()
      .Add("_topPart", &AssaultRifle::_topPart)
      .Add("_bulletCasingPoint", &AssaultRifle::_bulletCasingPoint);
}

void AssaultRifle::PlayRecoil(bool withFeedback) {
  Recoil::Casing(_bulletCasingPoint, 1.25f);
  if (withFeedback) {
    Haptics::Medium();
    Recoil::Sound("Pop_2", 1.0f, 0.8f, 1.0f);
  }
  // Only the kicks are held back during assembly; the casing and the feedback have already gone
  // out.
  if (_isAssembling) return;
  Recoil::Kick(_topPart, 0.7f, 0.16f);
  Recoil::Kick(_gunPartsParent, 0.3f, 0.07f);
}

RS_REGISTER_COMPONENT(AssaultRifle);

}  // namespace rs
