#pragma once
// The sniper rifle: a long bolt kick, the muzzle climbing and the whole gun thrown
// back, the biggest casing.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class Sniper : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<Sniper>& f);

  /// The bolt that kicks back.
  Ref<GameObject> _topPart;
  /// Where the casing flies out.
  Ref<GameObject> _bulletCasingPoint;


 private:
  void PlayRecoil(bool withFeedback) override;
};

}  // namespace rs
