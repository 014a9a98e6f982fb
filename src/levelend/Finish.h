#pragma once
// The finish line. It keeps its own static Instance, set by the object itself.
// Only what the game flow uses is here so far; the level end fills it in.
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class Finish : public Component {
 public:
  /// The level's finish; empty until one is created.
  static inline Ref<Finish> Instance;

  /// Boot step. (Filled in by the level end.)
  virtual void Init() {}
};

}  // namespace rs
