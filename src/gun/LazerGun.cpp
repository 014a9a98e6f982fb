/*
 * Plays the shot reaction of a gun with spinning coils and a sliding rail; haptics and sound
 * depend on withFeedback, the spin does not.
 */
#include "gun/LazerGun.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "presentation/Haptics.h"
#include "track/ConstantRotator.h"

namespace rs {

void LazerGun::DeclareFields(FieldList<LazerGun>& f) {
  f.Inherit<Gun>()
      .Add("_topPart", &LazerGun::_topPart)
      .Add("constantRotator", &LazerGun::constantRotator);
}

void LazerGun::PlayRecoil(bool withFeedback) {
  if (withFeedback) {
    Haptics::Medium();
    Recoil::Sound("Pop_5", 0.3f, 1.2f, 1.4f);
  }
  Recoil::Spin(constantRotator, 25.0f);
  // During assembly the coils still spin, but the rail stays put.
  if (_isAssembling) return;
  Recoil::Kick(_topPart, 0.7f, 0.18f);
}

RS_REGISTER_COMPONENT(LazerGun);

}  // namespace rs
