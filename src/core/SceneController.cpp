#include "core/SceneController.h"

#include <string>

#include "core/LevelManager.h"
#include "core/RemoteConfigManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "services/AdManager.h"
#include "ui/UIManager.h"

namespace rs {
namespace {
constexpr const char* kLevelNo = "LevelNo";
constexpr const char* kLevelNoText = "LevelNoText";
constexpr const char* kLevelDisplayNo = "LevelDisplayNo";
constexpr float kCoverSeconds = 0.25f;  // the transition cover's fade before the load
constexpr float kCrossFadeScale = 13.0f;

void AskForInterstitial() {
  if (AdManager* ads = AdManager::Instance.Get()) ads->TryShowInterstitial();
}
}  // namespace

void SceneController::DeclareFields(FieldList<SceneController>& f) {
  f.Add("levelNo", &SceneController::levelNo)
      .Add("levelNoText", &SceneController::levelNoText)
      .Add("sceneTransitionTime", &SceneController::sceneTransitionTime)
      .Add("crossFadePanel", &SceneController::crossFadePanel)
      .Method("NextScene", &SceneController::NextScene)
      .Method("RetryScene", &SceneController::RetryScene);
}

void SceneController::Init() {
  const int32_t stored = Prefs::GetInt(kLevelNo, 1);
  // The level played and the counter the offers read must agree: a number outside the
  // levels (a boost stored just before a quit) is folded and stored as the level played.
  levelNo = LevelManager::PlayableLevelNo(stored);
  if (levelNo != stored) {
    Log::Error("SceneController: there is no level " + std::to_string(stored) + " (levels are 1 to " +
               std::to_string(kLastLevelNo) + "); \"LevelNo\" becomes " + std::to_string(levelNo));
    Prefs::SetInt(kLevelNo, levelNo);
  }
  levelNoText = Prefs::GetInt(kLevelNoText, 1);
  // A save from before the display counter existed starts it from the analytics number.
  // Such a save has no display key at all; a stored 1 is a real first level (the
  // first level's jump of the counters stores it, see LevelManager).
  if (levelNoText > 1 && LevelDisplayNo() == 1 && !Prefs::HasKey(kLevelDisplayNo)) SetLevelDisplayNo(levelNoText);
}

int32_t SceneController::LevelDisplayNo() { return Prefs::GetInt(kLevelDisplayNo, 1); }

void SceneController::SetLevelDisplayNo(int32_t value) { Prefs::SetInt(kLevelDisplayNo, value); }

void SceneController::IncrementLevelNo(int32_t incremetor) {
  // Forward steps wrap as moving on does, so "LevelNo" always names a level even
  // when the app stops before the next load (an unlock boost near the last level).
  if (incremetor > 0) levelNo = LevelManager::PlayableLevelNo(Mathf::SaturatingAdd(levelNo, incremetor));
  else levelNo = Mathf::SaturatingAdd(levelNo, incremetor);
  levelNoText = Mathf::SaturatingAdd(levelNoText, incremetor);
  Prefs::SetInt(kLevelNo, levelNo);
  Prefs::SetInt(kLevelNoText, levelNoText);
}

int32_t SceneController::AnalyticsLevel() {
  SceneController* sc = Instance();
  return sc ? sc->levelNoText : Prefs::GetInt(kLevelNoText, 1);
}

int32_t SceneController::AssetLevel() {
  SceneController* sc = Instance();
  return sc ? sc->levelNo : Prefs::GetInt(kLevelNo, 1);
}

int32_t SceneController::NextLevelNo(int32_t no) {
  if (no >= kLastLevelNo) no = kLastLevelNo - kLoopLength;
  return no + 1;
}

void SceneController::StoreReachedLevel(int32_t n) {
  // The asset the level flow reaches from 1 in n - 1 steps: past the last level the
  // last ones repeat, as a folded stored level does.
  Prefs::SetInt(kLevelNo, LevelManager::PlayableLevelNo(n));
  Prefs::SetInt(kLevelNoText, n);
  Prefs::SetInt(kLevelDisplayNo, n);
}

bool SceneController::BeginLevelChange(const char* operation) {
  if (levelChange) {
    Log::Info(std::string("SceneController: ") + operation + " ignored: " + levelChange +
              " was called first and the game scene is about to load");
    return false;
  }
  levelChange = operation;
  return true;
}

void SceneController::NextScene(float delay) {
  // A double tap on continue, or continue and retry, must not move the counters twice.
  if (!BeginLevelChange("NextScene")) return;
  if (RemoteConfigManager::LevelEndInterstitialType() == 0) AskForInterstitial();
  SetLevelDisplayNo(Mathf::SaturatingAdd(LevelDisplayNo(), 1));
  StartCoroutine(NextSceneSequence(delay));
}

Coroutine SceneController::NextSceneSequence(float delay) {
  co_await Seconds(delay);
  if (UIManager* ui = UIManager::Instance()) ui->FadeInLevelTransitionPanel();
  co_await Seconds(kCoverSeconds);
  // The field keeps the number of the level just finished (the milestone reads it).
  Prefs::SetInt(kLevelNoText, Mathf::SaturatingAdd(levelNoText, 1));
  levelNo = NextLevelNo(levelNo);
  CheckTokenByLevelNo();
  Prefs::SetInt(kLevelNo, levelNo);
  SceneManager::LoadScene(kGameScene);
}

void SceneController::RetryScene() {
  if (!BeginLevelChange("RetryScene")) return;
  SceneManager::LoadScene(kGameScene);
}

void SceneController::LoadScene(std::string_view sceneName) {
  SceneManager::LoadScene(sceneName);
  if (UIManager* ui = UIManager::Instance()) ui->FadeInLevelTransitionPanel();
}

void SceneController::SmoothTransitionIn() {
  RectTransform* panel = crossFadePanel.Get();
  if (!panel) {
    Log::Error("SceneController: no crossFadePanel set; the cross-fade is skipped");
    return;
  }
  panel->transform().SetLocalScale(Vector3::one() * kCrossFadeScale);
  Tweens::Scale(panel->transform(), 1.0f, sceneTransitionTime);
}

void SceneController::SmoothTransitionOut() {
  RectTransform* panel = crossFadePanel.Get();
  if (!panel) {
    Log::Error("SceneController: no crossFadePanel set; the cross-fade is skipped");
    return;
  }
  panel->transform().SetLocalScale(Vector3::one());
  Tweens::Scale(panel->transform(), kCrossFadeScale, sceneTransitionTime);
}

void SceneController::CheckTokenByLevelNo() {
  std::optional<std::string> token = Settings::Current().AttributionTokenFor(levelNoText);
  if (!token) return;
  AttributionEvent event(*token);
  event.AddCallbackParameter("Level", std::to_string(levelNoText));
  Services::Attribution().TrackEvent(event);
}

RS_REGISTER_COMPONENT(SceneController);

}  // namespace rs
