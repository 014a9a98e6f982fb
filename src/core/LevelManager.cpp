/*
 * Chooses and builds the one level object for a load of the game scene. Init runs the selection,
 * which tries a scene's own asset, then a stored bonus level, then the main level, and each
 * attempt goes through CreateLevel, which returns null with a reason so that the next choice can
 * follow. The bonus choice travels between loads in Prefs: StoreBonusLevelStart writes it and
 * HandleLevelOperations consumes it.
 */
#include "core/LevelManager.h"

#include "core/RemoteConfigManager.h"
#include "core/SceneController.h"
#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "ui/PopUpManager.h"

namespace rs {
namespace {
constexpr const char* kIsBonusLevel = "IsBonusLevel";
constexpr const char* kBonusLevelIndex = "BonusLevelIndex";
constexpr int32_t kSkipToShotgunJump = 4;
}  // namespace

void LevelManager::DeclareFields(FieldList<LevelManager>& f) {
  f.Add("debugMode", &LevelManager::debugMode)
      .Add("levelIndex", &LevelManager::levelIndex)
      .Add("isBonusLevel", &LevelManager::isBonusLevel)
      .Add("bonusLevelIndex", &LevelManager::bonusLevelIndex)
      .Add("levelAsset", &LevelManager::levelAsset);
}

// Selection must come first because it fills levelObject and levelAssetPath, which are read here.
// With no level at all, currentLevel is null and nothing more is logged, since CreateMainLevel has
// already reported it.
void LevelManager::Init() {
  HandleLevelOperations();
  GameObject* level = levelObject.Get();
  currentLevel = level ? level->GetComponent<Level>() : nullptr;
  if (level && !currentLevel) Log::Error("LevelManager: " + levelAssetPath + " has no Level component");
}

int LevelManager::GetCurrentLevelIndex() const {
  return SceneController::AssetLevel() - 1;
}

std::string LevelManager::MainLevelPath(int32_t levelNo) { return "Levels/" + std::to_string(levelNo); }

std::string LevelManager::BonusLevelPath(int32_t bonusIndex) { return "Levels/Bonus_" + std::to_string(bonusIndex); }

void LevelManager::StoreBonusLevelStart(int32_t bonusIndex) {
  Prefs::SetInt(kIsBonusLevel, 1);
  Prefs::SetInt(kBonusLevelIndex, bonusIndex);
}

int32_t LevelManager::PlayableLevelNo(int32_t no) {
  constexpr int32_t last = SceneController::kLastLevelNo;
  constexpr int32_t loopStart = last - SceneController::kLoopLength + 1;
  if (no < 1) return 1;
  // With 80 as the last level and a loop of 6, loopStart is 75: 81 gives 75 + 6 % 6 = 75, 86 gives
  // 75 + 11 % 6 = 80, and 87 starts again at 75.
  if (no > last) return loopStart + (no - loopStart) % SceneController::kLoopLength;
  return no;
}

void LevelManager::HandleLevelOperations() {
  isBonusLevel = Prefs::GetInt(kIsBonusLevel, 0) == 1;
  bonusLevelIndex = Prefs::GetInt(kBonusLevelIndex, 0);

  GameObject* level = nullptr;
  // A scene's own asset wins over the stored choice. When it loads, the bonus flag in Prefs is
  // left set for a later load.
  if (!levelAsset.empty()) {
    std::string error;
    level = CreateLevel(levelAsset, error);
    if (!level) Log::Error("LevelManager: " + levelAsset + " cannot be played (" + error + "); playing the stored level");
  }
  if (!level && isBonusLevel) {
    std::string error;
    level = CreateLevel(BonusLevelPath(bonusLevelIndex), error);
    // Cleared also when the bonus level cannot be made: the next load must not try again.
    Prefs::SetInt(kIsBonusLevel, 0);
    if (!level) {
      Log::Error("LevelManager: bonus level cannot be played (" + error + "); playing the main level instead");
      isBonusLevel = false;
    }
  }
  if (!level) level = CreateMainLevel(GetCurrentLevelIndex() + 1);
  levelObject = level;

  // A scene's own track leaves the level counters alone.
  if (levelAsset.empty() && GetCurrentLevelIndex() == 0 && RemoteConfigManager::SkipToShotgun()) {
    // The level object already exists, so the jump does not change what this load plays; the
    // raised number counts from the next load.
    if (SceneController* sc = SceneController::Instance()) {
      sc->IncrementLevelNo(kSkipToShotgunJump);
      // The display number stays; storing it keeps the jumped analytics number from
      // passing for an old save at the next boot (a retry would show level 5).
      sc->SetLevelDisplayNo(sc->LevelDisplayNo());
    }
  }

  // Comes last because isBonusLevel is settled only now: a bonus level that failed has turned it
  // back to false.
  if (PopUpManager* popups = PopUpManager::Instance()) popups->HandleLevelPopUpOffer(isBonusLevel);
}

GameObject* LevelManager::CreateLevel(const std::string& path, std::string& error) {
  std::shared_ptr<const Template> t = Assets::LoadTemplate(path, error);
  if (!t) return nullptr;
  // The Level's start-up (its variant) runs inside Instantiate, at once.
  GameObject* level = Assets::Instantiate(*t, Vector3::zero(), Quaternion::identity());
  if (!level) {
    error = path + " could not be built";
    return nullptr;
  }
  // Set only on success, so failed attempts never leave their path here.
  levelAssetPath = path;
  return level;
}

GameObject* LevelManager::CreateMainLevel(int32_t wanted) {
  constexpr int32_t last = SceneController::kLastLevelNo;
  const int32_t first = PlayableLevelNo(wanted);
  std::string firstError;
  if (GameObject* level = CreateLevel(MainLevelPath(first), firstError)) {
    if (first != wanted)
      Log::Error("LevelManager: there is no level " + std::to_string(wanted) + " (levels are 1 to " +
                 std::to_string(last) + "); playing " + MainLevelPath(first) + " instead");
    return level;
  }
  // The nearest level that loads: below first, then above it.
  std::string ignored;
  // Distance grows by one each round and the lower number wins a tie: from 79 the order is 78, 80,
  // 77, 76. Stopping at last - 1 still reaches every level, even from 1 or 80.
  for (int32_t d = 1; d < last; ++d) {
    for (int32_t no : {first - d, first + d}) {
      if (no < 1 || no > last) continue;
      if (GameObject* level = CreateLevel(MainLevelPath(no), ignored)) {
        Log::Error("LevelManager: level " + std::to_string(wanted) + " cannot be played (" + firstError +
                   "); playing " + MainLevelPath(no) + " instead");
        return level;
      }
    }
  }
  Log::Error("LevelManager: no level can be played (" + firstError + ")");
  return nullptr;
}

RS_REGISTER_COMPONENT(LevelManager);

}  // namespace rs
