#pragma once
// The bonus-level buttons. Only the boot step is here so far; the bonus levels fill it in.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class BonusLevelManager : public MonoSingleton<BonusLevelManager> {
 public:
  /// Boot step: loads the button states. (Filled in by the bonus levels.)
  virtual void Init() {}
};

}  // namespace rs
