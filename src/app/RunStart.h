#pragma once
// Starting the run in the game scene until the start screen has its own touch
// area: the first touch in Standby that is not on a widget starts the level, sets
// the runner going and hands it the touch, so steering follows that finger at once.
#include <string>

#include "platform/Component.h"

namespace rs {

class RunStart : public Component {
 public:
  /// Adds a RunStart to every game scene that loads from now on (once per program).
  static void AttachOnLoad();
  /// Starts the level and the runner, catching the touch that is down (if any).
  /// False when the scene has no GameManager or the level is not in Standby.
  static bool StartRun();

  void Update() override;
};

}  // namespace rs
