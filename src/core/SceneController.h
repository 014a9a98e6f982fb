#pragma once
// The level counters kept across runs of the app, and the moves between scenes.
//
// Counters (32-bit integers in the store):
//   "LevelNo"        levelNo         the level asset to play, 1..80; wraps into 75..80 after 80
//   "LevelNoText"    levelNoText     the running level number of analytics; never wraps
//   "LevelDisplayNo" LevelDisplayNo  the number shown to the player ("关卡 " + number)
#include <cstdint>
#include <string_view>

#include "platform/assets/Fields.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/MonoSingleton.h"
#include "platform/ui/RectTransform.h"

namespace rs {

class SceneController : public MonoSingleton<SceneController> {
 public:
  static void DeclareFields(FieldList<SceneController>& f);

  /// The highest level asset number; after it the last kLoopLength levels repeat.
  static constexpr int32_t kLastLevelNo = 80;
  static constexpr int32_t kLoopLength = 6;
  /// The game scene, loaded for every level.
  static constexpr std::string_view kGameScene = "Game";

  /// Boot step: reads the counters; folds a stored level number outside 1..80 into the
  /// levels that exist and stores it; starts the display number of an old save (one
  /// without a display key) from the analytics number.
  void Init();

  /// The number shown to the player; every read and write goes to the store.
  static int32_t LevelDisplayNo();
  void SetLevelDisplayNo(int32_t value);

  /// Adds `incremetor` to levelNo and levelNoText and stores both; levelNo steps
  /// forward with NextLevelNo, so it wraps into the last levels as moving on does.
  void IncrementLevelNo(int32_t incremetor);
  /// Moves on to the next level: maybe an interstitial, the display number at once,
  /// then after `delay` seconds the transition cover, and 0.25 s later the counters
  /// and the load of the game scene. The first NextScene or RetryScene of a level wins:
  /// later calls until the load are ignored (and logged).
  void NextScene(float delay);
  /// Plays the level that "LevelNo" names again (ignored, like NextScene, once either
  /// has been called in this level).
  void RetryScene();
  /// Loads a scene by name (at the end of the frame) behind the transition cover.
  void LoadScene(std::string_view sceneName);
  /// Cross-fade panel from scale 13 to 1 over sceneTransitionTime.
  void SmoothTransitionIn();
  /// Cross-fade panel from scale 1 to 13 over sceneTransitionTime.
  void SmoothTransitionOut();
  /// Sends the attribution milestone of levelNoText (10, 20, 30, 40, 50), if it is one.
  void CheckTokenByLevelNo();

  /// The asset number that follows `levelNo`: +1, and after the last level back to the
  /// start of the loop (80 → 75).
  static int32_t NextLevelNo(int32_t levelNo);
  /// Stores the level counters of a player who has reached level `n` (n >= 1): the
  /// asset number as the level flow advances it (wrapping into the last levels), the
  /// analytics and shown numbers. For the headless driver, benchmarks and tests.
  static void StoreReachedLevel(int32_t n);
  /// The level number of analytics records: the scene's levelNoText, or the stored
  /// "LevelNoText" when the scene has no SceneController.
  static int32_t AnalyticsLevel();
  /// The level asset number: the scene's levelNo, or the stored "LevelNo" when the
  /// scene has no SceneController.
  static int32_t AssetLevel();

  /// The level asset number to load.
  int32_t levelNo = 1;
  /// The analytics level number.
  int32_t levelNoText = 1;
  /// Seconds of the cross-fade panel's tween.
  float sceneTransitionTime = 1.0f;
  /// The cross-fade panel (set in the scene).
  Ref<RectTransform> crossFadePanel;

 private:
  Coroutine NextSceneSequence(float delay);
  /// True for the first NextScene or RetryScene of this level; later ones are logged.
  bool BeginLevelChange(const char* operation);

  /// The NextScene or RetryScene under way, or null. The load replaces this controller.
  const char* levelChange = nullptr;
};

}  // namespace rs
