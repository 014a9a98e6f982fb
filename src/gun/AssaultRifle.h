#pragma once
// The assault rifle: a quick slide kick and a short shove of the whole gun, a
// mid-sized casing on every shot.
#include "gun/Gun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class AssaultRifle : public Gun {
 public:
  static void DeclareFields(FieldList<AssaultRifle>& f);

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
