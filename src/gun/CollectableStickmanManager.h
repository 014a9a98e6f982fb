#pragma once
// The stickmen standing on the track. Only the boot step is here so far; the stickmen fill it in.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class CollectableStickmanManager : public MonoSingleton<CollectableStickmanManager> {
 public:
  /// Boot step. (Filled in by the stickmen.)
  virtual void Init() {}
};

}  // namespace rs
