#pragma once
// The light machine gun: a long bolt kick, the muzzle climbing and a sharp shove
// of the whole gun, a mid-sized casing.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class LMG : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<LMG>& f);

  /// The bolt cover that kicks back.
  Ref<GameObject> _topPart;
  /// Where the casing flies out.
  Ref<GameObject> _bulletCasingPoint;


 private:
  void PlayRecoil(bool withFeedback) override;
};

}  // namespace rs
