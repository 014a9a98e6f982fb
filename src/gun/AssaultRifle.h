#pragma once
// The assault rifle: a quick slide kick and a short shove of the whole gun, a
// mid-sized casing on every shot.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class AssaultRifle : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<AssaultRifle>& f);

  /// The slide that kicks back.
  Ref<GameObject> _topPart;
  /// Where the casing flies out.
  Ref<GameObject> _bulletCasingPoint;


 private:
  void PlayRecoil(bool withFeedback) override;
};

}  // namespace rs
