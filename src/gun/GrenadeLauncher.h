#pragma once
// The grenade launcher: a grenade lobbed onto the target, which takes the damage when
// it lands, and then every target in the blast's box takes it too (so a target alone
// takes it twice); the camera shakes. Its drum rolls on by a quarter with each shot.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class GrenadeLauncher : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<GrenadeLauncher>& f);

  /// Half sizes of the blast's box, centred where the grenade lands.
  static constexpr Vector3 kBlastHalfSizes{4, 1, 3};

  /// The drum.
  Ref<GameObject> _middlePart;

  void Fire(Transform& target) override;

 private:
  void PlayRecoil(bool withFeedback) override;
  // The grenade came down.
  static void Explode(Gun& gun, GameObject& grenade, Transform* target, const Color& color);
};

}  // namespace rs
