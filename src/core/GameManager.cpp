/*
 * Carries a level from boot to outcome. Boot initialises the managers in a fixed order and then
 * announces completion; StartLevel moves the game to Playing and stamps the clock; SuccessLevel or
 * CheckLevelFailed then ends the run by raising signals around a state change and opening a panel.
 * Managers are found through instance lookups that may return null, so each use is guarded. The
 * elapsed time in the closing log lines counts from the value StartLevel stored.
 */
#include "core/GameManager.h"

#include <cstdint>
#include <string>

#include "core/BonusLevelManager.h"
#include "core/EnvironmentManager.h"
#include "core/LevelManager.h"
#include "core/NumberFormat.h"
#include "core/RemoteConfigManager.h"
#include "core/SceneController.h"
#include "core/StateMachine.h"
#include "core/TimeManager.h"
#include "economy/CurrencyManager.h"
#include "economy/MoneyManager.h"
#include "economy/UIFillable.h"
#include "gun/CollectableStickmanManager.h"
#include "gun/GunManager.h"
#include "gun/StartStickman.h"
#include "levelend/BreakableLevelEnd.h"
#include "levelend/Finish.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/Time.h"
#include "platform/services/AnalyticsParams.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"
#include "presentation/AudioManager.h"
#include "presentation/ParticleManager.h"
#include "services/AdManager.h"
#include "track/BreakableObstacleManager.h"
#include "ui/PopUpManager.h"
#include "ui/UIManager.h"

namespace rs {
namespace {

// Runs T's boot step through its scene lookup, or logs that the scene lacks it.
template <class T>
void InitManager(std::string_view name, T* manager) {
  // A null lookup costs only this manager its Init; the boot goes on to the next one.
  if (manager) manager->Init();
  else Log::Error("GameManager: the scene has no " + std::string(name) + "; its start-up is skipped");
}

// Without an AdManager the request is dropped and the level's outcome proceeds unchanged.
void AskForInterstitial() {
  if (AdManager* ads = AdManager::Instance.Get()) ads->TryShowInterstitial();
}

}  // namespace

void GameManager::Awake() { Boot(); }

void GameManager::Boot() {
  Application::SetTargetFrameRate(kTargetFrameRate);
  StateMachine::Initialize();
  InitManager("SceneController", SceneController::Instance());
  InitManager("BonusLevelManager", BonusLevelManager::Instance());
  InitManager("PopUpManager", PopUpManager::Instance());
  InitManager("LevelManager", LevelManager::Instance());
  InitManager("TimeManager", TimeManager::Instance());
  InitManager("UIManager", UIManager::Instance());
  InitManager("EnvironmentManager", EnvironmentManager::Instance());
  InitManager("UIFillable", UIFillable::Instance());
  InitManager("ParticleManager", ParticleManager::Instance());
  InitManager("AudioManager", AudioManager::Instance());
  InitManager("StartStickman", StartStickman::Instance());
  InitManager("CollectableStickmanManager", CollectableStickmanManager::Instance());
  InitManager("BreakableObstacleManager", BreakableObstacleManager::Instance());
  InitManager("GunManager", GunManager::Instance());
  InitManager("Finish", Finish::Instance.Get());
  InitManager("MoneyManager", MoneyManager::Instance());
  // Raised last, so listeners find every manager the scene has already initialised.
  OnIntializationComplete.Invoke();
}

void GameManager::StartLevel() {
  // Listeners run before the state turns to Playing and before levelStartTime is stored, so they
  // still see the earlier values of both.
  OnLevelStarted.Invoke(SceneController::AnalyticsLevel());
  StateMachine::StartGame();
  if (UIManager* ui = UIManager::Instance()) ui->OpenGamePanel(0);
  levelStartTime = Time::time();
  Log::Info("<b>关卡 <color=yellow>开始</color></b>");
}

void GameManager::SuccessLevel(float panelOpenDelay) {
  if (RemoteConfigManager::LevelEndInterstitialType() == 1) AskForInterstitial();

  // Read before anything changes.
  CurrencyManager* currency = CurrencyManager::Instance();
  const int32_t amount = currency ? currency->temporaryCollectedCount : 0;
  // Widened to 64 bits before adding, so two large counts cannot overflow: 2,000,000,000 +
  // 500,000,000 stays 2,500,000,000 here and is clamped only when sent.
  const int64_t total =
      currency ? static_cast<int64_t>(currency->currencyCount) + currency->temporaryCollectedCount : 0;
  GunManager* guns = GunManager::Instance();
  Gun* gun = guns ? guns->currentGun.Get() : nullptr;
  // With no gun manager or no current gun, the count falls back to 0.
  const int32_t stickmen = gun ? static_cast<int32_t>(gun->collectedStickmen.size()) : 0;
  const int32_t level = SceneController::AnalyticsLevel();

  AnalyticsService& analytics = Services::Analytics();
  analytics.CustomEvent("money_gained_on_level_end", level,
                        AnalyticsParams()
                            .Set("gained_money_amount", amount)
                            .Set("total_money_amount", Mathf::ClampToInt32(total)));
  // The level's money transaction goes out when the success panel awards the money
  // (CurrencyManager), with the amount the balance takes, multiplier and all.
  if (BreakableLevelEnd* end = BreakableLevelEnd::Instance()) {
    // lastRoadIndex counts from 0, so index 4 is reported as block 5 and -1 as 0. A level without
    // a BreakableLevelEnd sends no completion record from here.
    analytics.LevelCompleted(level, AnalyticsParams()
                                        .Set("collected_stickmen_count", stickmen)
                                        .Set("collected_money_amount", amount)
                                        .Set("level_end_blocks_no", Mathf::ClampToInt32(int64_t{end->lastRoadIndex} + 1)));
  }

  // Listeners of OnLevelFinished still see the old state; those of OnLevelSuccess run after the
  // change but before the panel opens.
  OnLevelFinished.Invoke();
  StateMachine::SuccessGame();
  OnLevelSuccess.Invoke(level);
  if (UIManager* ui = UIManager::Instance()) ui->OpenSuccessPanel(panelOpenDelay);
  Log::Info("<b>关卡 <color=green>完成</color> in <color=orange>" + ElapsedText() + " </color>seconds</b>");
}

void GameManager::CheckLevelFailed(float panelOpenDelay) {
  // Stopped after the finish line: the level counts as won.
  if (gameState == GameState::LevelEnd) {
    // The caller's delay is replaced by 0, and returning here keeps the fail interstitial, signals
    // and panel out of a won level.
    SuccessLevel(0);
    return;
  }
  if (RemoteConfigManager::InterstitialActiveForFails()) AskForInterstitial();
  OnLevelFinished.Invoke();
  StateMachine::FailGame();
  if (UIManager* ui = UIManager::Instance()) ui->OpenFailPanel(panelOpenDelay);
  // Unlike the success path, the panel is asked to open before this signal goes out.
  OnLevelFailed.Invoke(SceneController::AnalyticsLevel());
  Log::Info("<b>关卡 <color=red>失败</color> 在 <color=orange>" + ElapsedText() + " </color>seconds</b>");
}

std::string GameManager::ElapsedText() const { return NumberFormat::Fixed(Time::time() - levelStartTime, 1); }

RS_REGISTER_COMPONENT(GameManager);

}  // namespace rs
