#pragma once
// The component at the root of every level asset ("Levels/N", "Levels/Bonus_N").
// A varianted level keeps a short and a long section, both inactive in the asset,
// and activates one of them when it is created.
#include <array>

#include "platform/assets/Fields.h"
#include "platform/scene/GameObject.h"

namespace rs {

class Level : public Component {
 public:
  static void DeclareFields(FieldList<Level>& f);

  /// Activates the variant the remote value "is_short_level_enabled" picks.
  void Awake() override;

  /// The index of the variant this level shows: 0 short, 1 long.
  static int VariantIndex(bool isLevelShort) { return isLevelShort ? 0 : 1; }

  /// Highest weapon tier this level allows.
  int maxGunIndex = 0;
  /// Index into EnvironmentManager.environmentDatas.
  int environmentIndex = 0;
  /// The level has a short and a long variant.
  bool isVarianted = false;
  /// 0: the short section, 1: the long one; both inactive in the asset.
  std::array<Ref<GameObject>, 2> variants;
  /// Width of the level's road in units, centred on x = 0 (0: not given).
  float roadWidth = 0;
};

}  // namespace rs
