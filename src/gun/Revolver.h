#pragma once
// The revolver: the cylinder rolls on by a chamber, the hammer strap and the whole
// gun kick back, a casing.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class Revolver : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<Revolver>& f);

  /// The cylinder.
  Ref<GameObject> _middlePart;
  /// The strap over the cylinder that kicks back.
  Ref<GameObject> _topPart;
  /// Where the casing flies out.
  Ref<GameObject> _bulletCasingPoint;


 private:
  void PlayRecoil(bool withFeedback) override;
};

}  // namespace rs
