#pragma once
// The pistol: the slide kicks back and the muzzle flips up, a small casing, a
// light pulse.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class Pistol : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<Pistol>& f);

  /// The slide that kicks back.
  Ref<GameObject> _topPart;
  /// Where the casing flies out.
  Ref<GameObject> _bulletCasingPoint;


 private:
  void PlayRecoil(bool withFeedback) override;
};

}  // namespace rs
