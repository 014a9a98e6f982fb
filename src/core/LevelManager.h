#pragma once
// Creates the level of this load of the game scene from its asset: the main
// level that "LevelNo" names, or the bonus level chosen on the bonus panel.
//
// A level asset that is missing or does not load never stops the game: the
// nearest level that loads is played instead and the reason is logged once.
// Numbers above the last level fold into the repeating last levels the way
// moving on would (81 → 75, 86 → 80); numbers below 1 play level 1; a broken
// asset is replaced by the nearest one below it, else the nearest above.
#include <cstdint>
#include <string>

#include "core/Level.h"
#include "platform/assets/Fields.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class LevelManager : public MonoSingleton<LevelManager> {
 public:
  static void DeclareFields(FieldList<LevelManager>& f);

  /// Boot step: HandleLevelOperations, then currentLevel := the created level's Level.
  void Init();
  /// Creates the level (bonus or main), jumps the counters on the first level when
  /// the remote flag "skip_to_shotgun" is on, and lets the popups choose the offer.
  void HandleLevelOperations();
  /// The 0-based index of the main level: SceneController levelNo − 1.
  int GetCurrentLevelIndex() const;

  /// "Levels/" + n.
  static std::string MainLevelPath(int32_t levelNo);
  /// "Levels/Bonus_" + n.
  static std::string BonusLevelPath(int32_t bonusIndex);
  /// Hands bonus level `bonusIndex` to the next load of the game scene, as the bonus
  /// panel's play button does: "IsBonusLevel" = 1 and "BonusLevelIndex".
  static void StoreBonusLevelStart(int32_t bonusIndex);
  /// The asset number first tried for a stored level number (see the class comment).
  static int32_t PlayableLevelNo(int32_t levelNo);

  /// The Level of the created level object (empty when nothing could be created).
  Ref<Level> currentLevel;
  /// Set in the scene; read by nothing.
  bool debugMode = false;
  int levelIndex = 0;
  /// This load plays a bonus level.
  bool isBonusLevel = false;
  /// The bonus level's number.
  int bonusLevelIndex = 0;
  /// When set, this load plays that asset ("Levels/TrackGallery") instead of the
  /// stored level: a scene of its own track. Empty in the game scene.
  std::string levelAsset;
  /// The level object created for this load.
  Ref<GameObject> levelObject;
  /// The asset the level was created from ("Levels/5"); empty when none.
  std::string levelAssetPath;

 private:
  GameObject* CreateMainLevel(int32_t levelNo);
  GameObject* CreateLevel(const std::string& path, std::string& error);
};

}  // namespace rs
