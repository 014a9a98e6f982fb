#pragma once
// The spine of a level: the boot that starts the scene's managers in their fixed
// order, the three outcomes of a level, and the game-wide signals through which
// the parts of the game hear of each other's events.
//
// The boot runs when the GameManager is created (once per load of the game
// scene). A manager of the boot list that the scene lacks is logged and skipped.
#include <string>

#include "core/GameState.h"
#include "platform/core/Signal.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class GameManager : public MonoSingleton<GameManager> {
 public:
  /// The boot: 60 frames a second, state Standby, the managers' Init in order,
  /// then OnIntializationComplete.
  void Awake() override;

  /// The first touch: OnLevelStarted(levelNoText), state Playing, the game panel.
  void StartLevel();
  /// The level is won: maybe an interstitial, the level's analytics records,
  /// OnLevelFinished, state Success, OnLevelSuccess, then the success panel.
  void SuccessLevel(float panelOpenDelay);
  /// The level is lost: during the level-end run this is a success instead; else
  /// maybe an interstitial, OnLevelFinished, state Fail, the fail panel, then OnLevelFailed.
  void CheckLevelFailed(float panelOpenDelay);

  // ---- Signals (raised synchronously, listeners in the order added) ----
  /// The level started; argument: the analytics level number.
  Signal<int> OnLevelStarted;
  /// Not raised by the game.
  Signal<> OnEnteredFinish;
  /// The level ended (success or failure).
  Signal<> OnLevelFinished;
  /// The level was won; argument: the analytics level number.
  Signal<int> OnLevelSuccess;
  /// The level was lost; argument: the analytics level number.
  Signal<int> OnLevelFailed;
  /// The success panel opened.
  Signal<> OnSuccessPanelOpened;
  /// The fail panel opened.
  Signal<> OnFailPanelOpened;
  /// Money was collected in the level.
  Signal<> OnTemporaryCurrencyCollected;
  /// A fill of the weapon-unlock bar completed; argument: its data index.
  Signal<int> OnUIFillableCompleted;
  /// A stickman joined the gun.
  Signal<> OnStickmanCollected;
  /// The gun moved to another tier; argument: the new tier index.
  Signal<int> OnGunChanged;
  /// The start-stickman upgrade rose.
  Signal<> OnStickmanCountUpgraded;
  /// The income upgrade rose.
  Signal<> OnIncomeUpgraded;
  /// The damage upgrade rose.
  Signal<> OnDamageUpgraded;
  /// The range upgrade rose.
  Signal<> OnRangeUpgraded;
  /// The player crossed an ordinary finish into the level-end run.
  Signal<> OnLevelEndEntered;
  /// The boot has finished.
  Signal<> OnIntializationComplete;

  /// The game clock when the level started.
  float levelStartTime = 0;
  /// The phase of the level; Standby after the boot.
  GameState gameState = GameState::Standby;

  /// Frames per second the boot asks for.
  static constexpr int kTargetFrameRate = 60;

 private:
  void Boot();
  // Seconds since the level started, as the log shows them ("12.3").
  std::string ElapsedText() const;
};

}  // namespace rs
