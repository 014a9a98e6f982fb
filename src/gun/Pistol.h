#pragma once
// The pistol: the slide kicks back and the muzzle flips up, a small casing, a
// light pulse.
#include "gun/Gun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class Pistol : public Gun {
 public:
  static void DeclareFields(FieldList<Pistol>& f);

  /// The slide that kicks back.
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
