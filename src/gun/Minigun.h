#pragma once
// The minigun: the barrel cluster spins up with each shot and the gun shudders
// back a little; a small casing.
#include "gun/Gun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class ConstantRotator;

class Minigun : public Gun {
 public:
  static void DeclareFields(FieldList<Minigun>& f);

  /// The barrel cluster that spins.
  Ref<ConstantRotator> constantRotator;
  /// Where the casing flies out.
  Ref<GameObject> _bulletCasingPoint;

  void KnockBack() override;
  void KnockBackWithNoHaptic() override;

 private:
  // The recoil; `withFeedback` adds the pulse and the sound of a real shot.
  void PlayRecoil(bool withFeedback);
};

}  // namespace rs
