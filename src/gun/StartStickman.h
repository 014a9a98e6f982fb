#pragma once
// The stickman the run starts with. Only the boot step is here so far; the stickmen fill it in.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class StartStickman : public MonoSingleton<StartStickman> {
 public:
  /// Boot step. (Filled in by the stickmen.)
  virtual void Init() {}
};

}  // namespace rs
