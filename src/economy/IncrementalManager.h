#pragma once
// The four upgrades. Only the refresh the success panel calls is here so far; the
// upgrades fill it in.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class IncrementalManager : public MonoSingleton<IncrementalManager> {
 public:
  /// Shows which upgrade buttons can be bought now. (Filled in by the upgrades.)
  virtual void HandleAffordability() {}
};

}  // namespace rs
