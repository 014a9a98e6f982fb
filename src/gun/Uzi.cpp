/*
 * Plays the Uzi's recoil, with the pulse and sound added when the shot is real.
 */
#include "gun/Uzi.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "presentation/Haptics.h"

namespace rs {

void Uzi::DeclareFields(FieldList<Uzi>& f) {
  f.Inherit<Gun>()
      .Add("_topPart", &Uzi::_topPart)
      .Add("_bulletCasingPoint", &Uzi::_bulletCasingPoint);
}

void Uzi::PlayRecoil(bool withFeedback) {
  Recoil::Casing(_bulletCasingPoint, 0.85f);
  if (withFeedback) {
    Haptics::Light();
    Recoil::Sound("Pop_2", 1.0f, 0.9f, 1.1f);
  }
  if (_isAssembling) return;
  // Only this part moves; the gun's parent is left alone, where the pistol tilts it as well.
  Recoil::Kick(_topPart, 0.7f, 0.18f);
}

RS_REGISTER_COMPONENT(Uzi);

}  // namespace rs
