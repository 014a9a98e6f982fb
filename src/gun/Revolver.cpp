/*
 * Plays the revolver's recoil: the casing for every shot, the pulse and sound for a real one, and
 * the moves of the parts once no stickmen are being seated.
 */
#include "gun/Revolver.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "presentation/Haptics.h"

namespace rs {

void Revolver::DeclareFields(FieldList<Revolver>& f) {
  f.Inherit<Gun>()
      .Add("_middlePart", &Revolver::_middlePart)
      .Add("_topPart", &Revolver::_topPart)
      .Add("_bulletCasingPoint", &Revolver::_bulletCasingPoint);
}

void Revolver::PlayRecoil(bool withFeedback) {
  Recoil::Casing(_bulletCasingPoint, 1.0f);
  if (withFeedback) {
    Haptics::Medium();
    Recoil::Sound("Pop_2", 1.0f, 0.6f, 0.8f);
  }
  if (_isAssembling) return;
  Recoil::Turn(_middlePart);
  Recoil::Kick(_topPart, 1.2f, 0.25f);
  // Runs beside the strap's kick because it moves another transform, and ends sooner: 0.18 s
  // against 0.25 s.
  Recoil::Kick(_gunPartsParent, 0.75f, 0.18f);
}

RS_REGISTER_COMPONENT(Revolver);

}  // namespace rs
