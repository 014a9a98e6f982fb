#pragma once
// The Uzi: a quick bolt kick, a small casing, a light pulse.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class Uzi : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<Uzi>& f);

  /// The bolt cover that kicks back.
  Ref<GameObject> _topPart;
  /// Where the casing flies out.
  Ref<GameObject> _bulletCasingPoint;


 private:
  void PlayRecoil(bool withFeedback) override;
};

}  // namespace rs
