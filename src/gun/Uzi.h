#pragma once
// The Uzi: a quick bolt kick, a small casing, a light pulse.
#include "gun/Gun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class Uzi : public Gun {
 public:
  static void DeclareFields(FieldList<Uzi>& f);

  /// The bolt cover that kicks back.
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
