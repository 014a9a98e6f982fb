#pragma once
// Two pieces of data several parts of the game share.
#include <vector>

#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/MonoSingleton.h"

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
