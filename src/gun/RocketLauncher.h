#pragma once
// The rocket launcher: a rocket flies to the target and its blast damages every target
// in a wide box (the target too, once: the rocket itself does no damage); a big flash,
// a hard shake of the camera, and the whole gun thrown back with the muzzle climbing.
#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"

namespace rs {

class RocketLauncher : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<RocketLauncher>& f);

  /// Half sizes of the blast's box, centred where the rocket lands.
  static constexpr Vector3 kBlastHalfSizes{10, 10, 3};

  void Fire(Transform& target) override;

 private:
  void PlayRecoil(bool withFeedback) override;
  // The rocket hit.
  static void Explode(Gun& gun, GameObject& rocket, Transform* target, const Color& color);
};

}  // namespace rs
