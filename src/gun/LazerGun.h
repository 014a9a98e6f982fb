#pragma once
// The laser gun: its coils spin up with each shot and the top rail kicks back; a
// high, soft zap.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class ConstantRotator;

class LazerGun : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<LazerGun>& f);

  /// The rail that kicks back.
  Ref<GameObject> _topPart;
  /// The coils that spin.
  Ref<ConstantRotator> constantRotator;


 private:
  void PlayRecoil(bool withFeedback) override;
};

}  // namespace rs
