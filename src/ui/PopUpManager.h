#pragma once
// The level offer popups. Only the entry points the game flow calls are here so
// far; the offers fill them in.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class PopUpManager : public MonoSingleton<PopUpManager> {
 public:
  /// Boot step. (Filled in by the offers.)
  virtual void Init() {}
  /// Chooses this level's offer once the level is created. (Filled in by the offers.)
  virtual void HandleLevelPopUpOffer(bool isBonusLevel) {}
};

}  // namespace rs
