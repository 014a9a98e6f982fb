#pragma once
// Two pieces of data several parts of the game share.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class GameDataManager : public MonoSingleton<GameDataManager> {
 public:
  static void DeclareFields(FieldList<GameDataManager>& f);

  /// Stickman colours, picked by index (set in the scene).
  std::vector<Color> stickmanColors;
  /// The player took the money-multiplier bonus offer: the level-end multiplier doubles.
  bool isMoneyMultiplierBonusEnabled = false;
};

}  // namespace rs
