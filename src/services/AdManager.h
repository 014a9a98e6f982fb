#pragma once
// The game's front to the ads service. It keeps its own static Instance (the one
// that survives scene loads) instead of the scene lookup. Only what the game flow
// calls is here so far; ad pacing fills it in.
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class AdManager : public Component {
 public:
  /// The surviving AdManager; empty until one is created.
  static inline Ref<AdManager> Instance;

  /// Asks for an interstitial under the pacing rules. (Filled in by ad pacing.)
  virtual void TryShowInterstitial() {}
};

}  // namespace rs
