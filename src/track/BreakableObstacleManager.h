#pragma once
// The level's breakable targets: at boot it gathers every active Breakable below
// its object, in hierarchy order, and sets each one up.
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/MonoSingleton.h"
#include "track/Breakable.h"

namespace rs {

class BreakableObstacleManager : public MonoSingleton<BreakableObstacleManager> {
 public:
  /// Boot step: fills `obstacles` and calls Init on each.
  virtual void Init();
  /// A scene without the game's boot (a preview) sets its targets up here instead.
  void Start() override;

  /// The targets it set up, in hierarchy order.
  std::vector<Ref<Breakable>> obstacles;

 private:
  bool initialized_ = false;
};

}  // namespace rs
