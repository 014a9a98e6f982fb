#pragma once
// The shotgun: five pellets spread around the target, which takes the shot's damage
// once; the slide and the whole gun thrown back with the muzzle climbing, a big casing.
// Its empty shot sprays five pellets straight ahead.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class Shotgun : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<Shotgun>& f);

  /// Pellets a shot sprays.
  static constexpr int kPellets = 5;

  /// The pump that kicks back.
  Ref<GameObject> _topPart;
  /// Where the casing flies out.
  Ref<GameObject> _bulletCasingPoint;

  void Fire(Transform& target) override;
  void EmptyFire() override;

 private:
  void PlayRecoil(bool withFeedback) override;
};

}  // namespace rs
