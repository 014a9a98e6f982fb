#pragma once
// A boot step of the game scene with nothing to do: money lives in CurrencyManager.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class MoneyManager : public MonoSingleton<MoneyManager> {
 public:
  /// Boot step; it holds no state.
  virtual void Init() {}
};

}  // namespace rs
