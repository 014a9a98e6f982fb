#pragma once
// The level's breakable targets. Only the boot step is here so far; the targets fill it in.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class BreakableObstacleManager : public MonoSingleton<BreakableObstacleManager> {
 public:
  /// Boot step. (Filled in by the breakable targets.)
  virtual void Init() {}
};

}  // namespace rs
