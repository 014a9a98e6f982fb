#pragma once
// The game's analytics records of level starts and plain failures, and the
// short ways the rest of the game sends its own records. Every record carries
// the analytics level number (SceneController levelNoText, or the stored
// "LevelNoText" between scenes).
//
// Gameplay code sends its records through the static helpers:
//   VantikWrapper::Event("quality_level_changed");                     // no parameters
//   VantikWrapper::Event("weapon_skin_unlocked", AnalyticsParams().Set("weapon_index", 3));
//   VantikWrapper::MoneyTransaction(-price, balanceAfter, "income_incremental");
#include <cstdint>
#include <string_view>

#include "platform/scene/MonoSingleton.h"
#include "platform/services/AnalyticsParams.h"

namespace rs {

class VantikWrapper : public MonoSingleton<VantikWrapper> {
 public:
  /// Listens to GameManager's OnLevelStarted and OnLevelFailed as soon as it is
  /// made, so that a level started in the frame of the scene's load is recorded too.
  void Awake() override;

  /// Level started for `level`, no parameters.
  void VantikLevelStarted(int level);
  /// Level completed for `level`, no parameters (level success sends its own record).
  void VantikLevelCompleted(int level);
  /// Level failed for `level`, no parameters.
  void VantikLevelFailed(int level);

  /// The custom event `eventName` at the analytics level, with no parameters.
  static void Event(std::string_view eventName);
  /// The custom event `eventName` at the analytics level, with parameters.
  static void Event(std::string_view eventName, const AnalyticsParams& params);
  /// A change of the money balance at the analytics level: `amount` gained (>0) or
  /// spent (<0), `balance` after it, and what caused it.
  static void MoneyTransaction(int64_t amount, int64_t balance, std::string_view source);
};

}  // namespace rs
