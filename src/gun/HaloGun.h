#pragma once
// The halo gun: its ring spins up with each shot and the gun twitches back a
// little; a high, soft zap.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class ConstantRotator;

class HaloGun : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<HaloGun>& f);

  /// The ring that spins.
  Ref<ConstantRotator> constantRotator;


 private:
  void PlayRecoil(bool withFeedback) override;
};

}  // namespace rs
