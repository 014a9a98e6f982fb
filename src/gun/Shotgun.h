#pragma once
// The shotgun: five pellets spread around the target, which takes the shot's damage
// once; the slide and the whole gun thrown back with the muzzle climbing, a big casing.
// Its empty shot sprays five pellets straight ahead.
#include "gun/Gun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class Shotgun : public Gun {
 public:
  static void DeclareFields(FieldList<Shotgun>& f);

  /// Pellets a shot sprays.
  static constexpr int kPellets = 5;

  /// The pump that kicks back.
  Ref<GameObject> _topPart;
  /// Where the casing flies out.
  Ref<GameObject> _bulletCasingPoint;

  void KnockBack() override;
  void KnockBackWithNoHaptic() override;
  void Fire(Transform& target) override;
  void EmptyFire() override;

 private:
  // The recoil; `withFeedback` adds the pulse and the sound of a real shot.
  void PlayRecoil(bool withFeedback);
};

}  // namespace rs
