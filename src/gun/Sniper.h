#pragma once
// The sniper rifle: a long bolt kick, the muzzle climbing and the whole gun thrown
// back, the biggest casing.
#include "gun/Gun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class Sniper : public Gun {
 public:
  static void DeclareFields(FieldList<Sniper>& f);

  /// The bolt that kicks back.
  Ref<GameObject> _topPart;
  /// Where the casing flies out.
  Ref<GameObject> _bulletCasingPoint;

  void KnockBack() override;
  void KnockBackWithNoHaptic() override;

 private:
  // The recoil; `withFeedback` adds the pulse and the sound of a real shot.
  void PlayRecoil(bool withFeedback);
};

}  // namespace rs
