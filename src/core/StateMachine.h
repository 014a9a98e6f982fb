#pragma once
// Reads and changes the game state held by the scene's GameManager. With no
// GameManager in the scene every question answers false and every change is
// dropped.
#include "core/GameState.h"

namespace rs {

class StateMachine {
 public:
  StateMachine() = delete;

  /// The state is Playing.
  static bool isGamePlaying();
  /// The state is Success.
  static bool isGameSucceed();
  /// The state is Fail.
  static bool isGameFailed();
  /// State := Standby (every scene load).
  static void Initialize();
  /// State := Playing.
  static void StartGame();
  /// State := LevelEnd (the player crossed an ordinary finish).
  static void EnterLevelEnd();
  /// State := Success.
  static void SuccessGame();
  /// State := Fail.
  static void FailGame();

 private:
  static bool Is(GameState state);
  static void Set(GameState state);
};

}  // namespace rs
