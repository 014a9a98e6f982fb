#pragma once
// The minigun: the barrel cluster spins up with each shot and the gun shudders
// back a little; a small casing.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class ConstantRotator;

class Minigun : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<Minigun>& f);

  /// The barrel cluster that spins.
  Ref<ConstantRotator> constantRotator;
  /// Where the casing flies out.
  Ref<GameObject> _bulletCasingPoint;


 private:
  void PlayRecoil(bool withFeedback) override;
};

}  // namespace rs
