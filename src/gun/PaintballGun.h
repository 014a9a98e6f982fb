#pragma once
// The paintball gun: each shot paints its target in one of the gun's colours, and the
// ball and its splash carry the same colour. The hopper on top and the whole gun jolt
// with every shot, even while stickmen are still taking their places.
#include <vector>

#include "gun/RecoilingGun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace rs {

class PaintballGun : public RecoilingGun {
 public:
  static void DeclareFields(FieldList<PaintballGun>& f);

  /// The hopper that jolts.
  Ref<GameObject> _magazinePart;
  /// The paints a shot picks from.
  std::vector<Color> _colors;

  void Fire(Transform& target) override;

 private:
  void PlayRecoil(bool withFeedback) override;
  // The ball burst where it landed.
  static void Splash(Gun& gun, GameObject& ball, Transform* target, const Color& color);
};

}  // namespace rs
