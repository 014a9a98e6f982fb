#pragma once
// Money pickups of the level. Only the boot step is here so far; the money code fills it in.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class MoneyManager : public MonoSingleton<MoneyManager> {
 public:
  /// Boot step. (Filled in by the money code.)
  virtual void Init() {}
};

}  // namespace rs
