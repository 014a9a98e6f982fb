/*
 * Plays the shot reaction of a gun with a spinning ring; haptics and sound depend on withFeedback,
 * while the spin does not.
 */
#include "gun/HaloGun.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "presentation/Haptics.h"
#include "track/ConstantRotator.h"

namespace rs {

void HaloGun::DeclareFields(FieldList<HaloGun>& f) {
  f.Inherit<Gun>()
      .Add("constantRotator", &HaloGun::constantRotator);
}

void HaloGun::PlayRecoil(bool withFeedback) {
  if (withFeedback) {
    Haptics::Medium();
    Recoil::Sound("Pop_5", 0.3f, 1.2f, 1.4f);
  }
  Recoil::Spin(constantRotator, 15.0f);
  // During assembly the ring still spins, but the gun body is not kicked.
  if (_isAssembling) return;
  Recoil::Kick(_gunPartsParent, 0.07f, 0.1f);
}

RS_REGISTER_COMPONENT(HaloGun);

}  // namespace rs
