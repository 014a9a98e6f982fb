#pragma once
// Restores the run after the revive video: the gun full again, the runner moving,
// a step back on the level-end road (so the player meets its blocks again) and two
// seconds in which nothing on the track touches the player.
#include "core/GameState.h"
#include "platform/core/Object.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class LinearCharacterController;

class ReviveManager : public MonoSingleton<ReviveManager> {
 public:
  /// The runner, taken when the object first runs.
  Ref<LinearCharacterController> _linearCharacterController;

  void Start() override;
  /// Restores the run; `currentState` is the game state when the reward came.
  void Revive(GameState currentState);

  /// Units the runner steps back on the level-end road, and how long it takes.
  static constexpr float kStepBack = 20.0f;
  static constexpr float kStepBackSeconds = 0.25f;
  /// Seconds without contacts after a revive.
  static constexpr float kBuffSeconds = 2.0f;

 private:
  LinearCharacterController* Runner();
  Coroutine PlayerBuff();
};

}  // namespace rs
