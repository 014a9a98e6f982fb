#pragma once
// The weapon-unlock bar. Only the boot step is here so far; the unlock bar fills it in.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class UIFillable : public MonoSingleton<UIFillable> {
 public:
  /// Boot step. (Filled in by the unlock bar.)
  virtual void Init() {}
};

}  // namespace rs
