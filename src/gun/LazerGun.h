#pragma once
// The laser gun: its coils spin up with each shot and the top rail kicks back; a
// high, soft zap.
#include "gun/Gun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class ConstantRotator;

class LazerGun : public Gun {
 public:
  static void DeclareFields(FieldList<LazerGun>& f);

  /// The rail that kicks back.
  Ref<GameObject> _topPart;
  /// The coils that spin.
  Ref<ConstantRotator> constantRotator;

  void KnockBack() override;
  void KnockBackWithNoHaptic() override;

 private:
  // The recoil; `withFeedback` adds the pulse and the sound of a real shot.
  void PlayRecoil(bool withFeedback);
};

}  // namespace rs
