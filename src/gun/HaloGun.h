#pragma once
// The halo gun: its ring spins up with each shot and the gun twitches back a
// little; a high, soft zap.
#include "gun/Gun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class ConstantRotator;

class HaloGun : public Gun {
 public:
  static void DeclareFields(FieldList<HaloGun>& f);

  /// The ring that spins.
  Ref<ConstantRotator> constantRotator;

  void KnockBack() override;
  void KnockBackWithNoHaptic() override;

 private:
  // The recoil; `withFeedback` adds the pulse and the sound of a real shot.
  void PlayRecoil(bool withFeedback);
};

}  // namespace rs
