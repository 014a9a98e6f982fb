/*
 * Runs the timed revive offer as one coroutine with three ways out: the count reaching 0, a skip,
 * or the video's reward. StartCountDown opens the panel and sets counting_, which each way out
 * clears again. Skip and Revive both go through FinishGame, which stops the coroutine first, so
 * the count cannot end the level as well. Refusing leads to EndLevel, reviving to ReviveManager.
 */
#include "levelend/RevivePanel.h"

#include <string>

#include "core/GameManager.h"
#include "core/RemoteConfigManager.h"
#include "gun/GunManager.h"
#include "levelend/ReviveManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/GroupFade.h"

namespace rs {
namespace {
constexpr float kCountSeconds = 5.0f;
constexpr float kNumberPunch = 0.25f;
constexpr float kNumberPunchSeconds = 1.0f;

void EndLevel() {
  if (GameManager* game = GameManager::Instance()) game->CheckLevelFailed(0);
}
}  // namespace

void RevivePanel::DeclareFields(FieldList<RevivePanel>& f) {
  f.Add("fillerImage", &RevivePanel::fillerImage)
      .Add("countdownText", &RevivePanel::countdownText)
      .Add("rewardedButton", &RevivePanel::rewardedButton)
      .Add("canvasGroup", &RevivePanel::canvasGroup)
      .Method("OpenRewardedVideoRevive", &RevivePanel::OpenRewardedVideoRevive)
      .Method("Skip", &RevivePanel::Skip);
}

RS_REGISTER_COMPONENT(RevivePanel);

const RewardedOffer& RevivePanel::Offer() {
  static const RewardedOffer offer{"rewarded_video_button_revive_tapped",
                                   "rewarded_video_button_revive_finished_watching",
                                   "rewarded_video_button_revive_failed_watching",
                                   RewardedRequest::kAdNotLoaded,
                                   RewardedRequest::kAdNotLoaded,
                                   {}};
  return offer;
}

void RevivePanel::Start() { Group(); }

CanvasGroup* RevivePanel::Group() {
  if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
  return canvasGroup.Get();
}

void RevivePanel::Fade(float alpha) {
  if (CanvasGroup* group = Group()) GroupFade::To(*group, alpha, kFadeSeconds);
}

void RevivePanel::SetInteractive(bool on) { GroupFade::SetInput(Group(), on); }

void RevivePanel::StartCountDown() {
  if (!RemoteConfigManager::LevelEndRevive()) {
    EndLevel();
    return;
  }
  // A second loss in the same moment (two hazards in one step) must not start a
  // second count, which would end the level twice.
  if (counting_) return;
  counting_ = true;
  // Only the current gun is disarmed here; ReviveManager::Revive arms every gun again.
  if (GunManager* guns = GunManager::Instance())
    if (Gun* gun = guns->currentGun.Get()) gun->isArmed = false;
  Fade(1.0f);
  SetInteractive(true);
  count_ = StartCoroutine(CountDown());
}

void RevivePanel::ShowNumber(int n) {
  Text* text = countdownText.Get();
  if (!text) return;
  text->SetText(std::to_string(n));
  // The punch lasts as long as the gap between two numbers, so the previous one is brought to its
  // end first; otherwise the new punch could start from a scale still in motion.
  Tweens::Complete(text->transform());
  Tweens::PunchScale(text->transform(), Vector3::one() * kNumberPunch, kNumberPunchSeconds, 0, 0);
}

Coroutine RevivePanel::CountDown() {
  // The ring drains on its own tween beside the loop below. Five numbers at one second each match
  // its five seconds, so kCountFrom and kCountSeconds have to change together.
  if (Image* filler = fillerImage.Get())
    Tweens::FloatTo(
        filler, [filler] { return filler->fillAmount; }, [filler](float v) { filler->fillAmount = v; }, 0.0f,
        kCountSeconds)
        .SetEase(Ease::Linear);
  for (int n = kCountFrom; n > 0; --n) {
    ShowNumber(n);
    co_await Seconds(1.0f);
  }
  ShowNumber(0);
  // The panel is closed step by step here because FinishGame would stop this very coroutine.
  Fade(0.0f);
  SetInteractive(false);
  counting_ = false;
  EndLevel();
}

void RevivePanel::OpenRewardedVideoRevive() {
  if (video_.Request(Offer(), [this] { Revive(); }) == RewardedRequest::Start::NotAvailable)
    if (Button* button = rewardedButton.Get()) button->interactable = false;
}

void RevivePanel::FinishGame() {
  StopCoroutine(count_);
  counting_ = false;
  if (Image* filler = fillerImage.Get()) Tweens::Kill(filler);
  SetInteractive(false);
  Fade(0.0f);
}

void RevivePanel::Skip() {
  FinishGame();
  EndLevel();
}

void RevivePanel::Revive() {
  // The drain tween starts from the current fill, so a ring left at 0.4 would make a later offer
  // begin at 0.4; it is refilled here.
  if (Image* filler = fillerImage.Get()) filler->fillAmount = 1.0f;
  FinishGame();
  // The state is read when the reward arrives and steers the revive: LevelEnd adds the step back,
  // Fail returns to Playing.
  GameManager* game = GameManager::Instance();
  if (ReviveManager* revive = ReviveManager::Instance())
    revive->Revive(game ? game->gameState : GameState::Playing);
  else Log::Error("RevivePanel: the scene has no ReviveManager; the run stays stopped");
}

}  // namespace rs
