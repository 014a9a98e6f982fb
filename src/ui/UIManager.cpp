/*
 * Drives the level's screen panels as timed coroutines and tweens: the scene cover, the shop and
 * bonus buttons, the success panel and the fail panel. The success panel moves through three
 * sections. OpenSuccessPanel shows the money multiplier, and ProgressSuccessPanel then leads to
 * the weapon-unlock bar, or straight to the continue screen when there is no bar or it is skipped.
 * currentSectionNo and progressing_ guard those moves. Rewarded videos report back through
 * callbacks that pay once, behind moneyVideoPaid_ and fillBoostGranted_. Missing scene objects are
 * tolerated, so most steps test for null and go on without that part.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/GameManager.h"
#include "core/RemoteConfigManager.h"
#include "core/SceneController.h"
#include "economy/CurrencyManager.h"
#include "economy/IncrementalManager.h"
#include "economy/UIFillable.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/GroupFade.h"
#include "presentation/Haptics.h"
#include "presentation/TextCharacterPop.h"
#include "services/VantikWrapper.h"
#include "ui/PopUpManager.h"
#include "ui/UICollectable.h"
#include "ui/UISuccessPanelCurrencyCount.h"

namespace rs {
namespace {
constexpr float kCoverSeconds = 0.25f;
const Color kCoverStart{0.0f, 0.5f, 1.0f, 1.0f};
constexpr float kPulseScale = 1.15f;
// Half of one beat: growing and shrinking take 0.5 s each, so a full pulse lasts one second.
constexpr float kPulseHalfSeconds = 0.5f;
constexpr float kButtonAppearSeconds = 0.5f;
// Time for one sweep of the multiplier arrow in one direction; there and back takes twice this.
constexpr float kArrowLegSeconds = 1.0f;
constexpr float kLabelSeconds = 0.1f;
constexpr float kLabelHighlightScale = 1.25f;
const Color kLabelGrey{0.8f, 0.8f, 0.8f, 1.0f};
constexpr float kMoneyVideoProgressDelay = 2.2f;
constexpr float kFillVideoFailedProgressDelay = 1.0f;
constexpr float kSection3InputDelay = 0.35f;
constexpr float kPanelTint = 0.8f;
constexpr float kPanelTintSeconds = 0.4f;
constexpr float kHeaderSeconds = 0.4f;
constexpr float kSuccessHeaderY = -130.0f;
constexpr float kFailHeaderY = -150.0f;
constexpr float kTitlePopStep = 0.002f;
constexpr float kBonusPanelSeconds = 0.2f;
// Levels that keep the bonus-level button hidden (up to and including).
constexpr int32_t kBonusButtonLevelSkip = 10;
constexpr int32_t kBonusButtonLevel = 5;

// Moves only the y of an anchored position. The x is read again at each step, so another change to
// x during the tween is kept. Both callbacks test the Ref because they run long after this
// function has returned.
Tween AnchoredY(RectTransform& rect, float y, float seconds) {
  Ref<RectTransform> r(&rect);
  return Tweens::FloatTo(
      &rect, [r] { return r ? r->anchoredPosition.y : 0.0f; },
      [r](float v) {
        if (r) r->SetAnchoredPosition({r->anchoredPosition.x, v});
      },
      y, seconds);
}

/// The panel's full-screen image tinted white at t, t from 0 to 0.8.
void TintPanel(RectTransform& panel) {
  Image* image = panel.GetComponent<Image>();
  if (!image) return;
  Ref<Image> img(image);
  image->color = Color(1, 1, 1, 0);
  Tweens::FloatValue(0.0f, kPanelTint, kPanelTintSeconds, [img](float t) {
    // This tween runs on a plain number, so the image is named as its target by hand; that lets a
    // kill on the image find it.
    if (img) img->color = Color(1, 1, 1, t);
  }).SetTarget(image);
}

// Gives null when the panel has too few children or the child has no RectTransform, so callers
// test the result before animating it.
RectTransform* ChildRect(RectTransform& panel, int index) {
  Transform* child = panel.transform().childCount() > index ? panel.transform().GetChild(index) : nullptr;
  return child ? child->gameObject().GetComponent<RectTransform>() : nullptr;
}

/// A button that pulses forever: up with in-sine, back with out-sine.
Sequence Pulse(Transform& t) {
  // The loop has no end, so whoever starts a pulse keeps the returned Sequence and kills it. A
  // pulse still running would write its own scale over any scale set on the button.
  return Tweens::NewSequence()
      .Append(Tweens::Scale(t, kPulseScale, kPulseHalfSeconds).SetEase(Ease::InSine))
      .Append(Tweens::Scale(t, 1.0f, kPulseHalfSeconds).SetEase(Ease::OutSine))
      .SetLoops(-1)
      .SetTarget(&t.gameObject());
}

/// The button's tweens end and it is gone (scale 0), and taps on it do nothing.
void HideButton(Button* button) {
  // Tweens are killed before the scale is set. A "no thanks" button may still have its delayed
  // scale to 1 waiting, and that would bring the hidden button back.
  if (!button) return;
  button->interactable = false;
  Tweens::Kill(button->transform());
  button->transform().SetLocalScale(Vector3::zero());
}

// Undoes HideButton at once, without an entrance tween. The kill comes first so that no older
// scale tween pulls the button away from full size.
void ShowButton(Button* button) {
  if (!button) return;
  button->interactable = true;
  Tweens::Kill(button->transform());
  button->transform().SetLocalScale(Vector3::one());
}

void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.Get()) t->SetText(text);
}

// Called by both section changes, after money or level progress may have changed, so that the
// upgrade buttons are judged against the new state.
void RefreshUpgrades() {
  if (IncrementalManager* upgrades = IncrementalManager::Instance()) upgrades->HandleAffordability();
  else Log::Info("UIManager: the scene has no IncrementalManager; the upgrade buttons' refresh is skipped");
}
}  // namespace

// Ties members and methods to string names. Anything that refers to them by name depends on the
// exact spelling, "multplierTexts" and "spinningGlowTranform" included, so a change to a string
// has to be matched there.
void UIManager::DeclareFields(FieldList<UIManager>& f) {
  f.Add("successPanel", &UIManager::successPanel)
      .Add("failPanel", &UIManager::failPanel)
      .Add("gamePanel", &UIManager::gamePanel)
      .Add("_levelTransitionPanel", &UIManager::_levelTransitionPanel)
      .Add("levelText", &UIManager::levelText)
      .Add("levelCompletedText", &UIManager::levelCompletedText)
      .Add("successPanelSectionOne", &UIManager::successPanelSectionOne)
      .Add("successPanelSectionTwo", &UIManager::successPanelSectionTwo)
      .Add("successPanelSectionThree", &UIManager::successPanelSectionThree)
      .Add("rewardedMoneyMultiplierArrow", &UIManager::rewardedMoneyMultiplierArrow)
      .Add("rewardedMoneyArrowCurve", &UIManager::rewardedMoneyArrowCurve)
      .Add("headerDropCurve", &UIManager::headerDropCurve)
      .Add("rewardedAdButtonMoney", &UIManager::rewardedAdButtonMoney)
      .Add("rewardedAdButtonMultiplierText", &UIManager::rewardedAdButtonMultiplierText)
      .Add("rewardedAdButtonMoneyText", &UIManager::rewardedAdButtonMoneyText)
      .Add("noThanksButtonMoney", &UIManager::noThanksButtonMoney)
      .Add("multiplierBounds", &UIManager::multiplierBounds)
      .Add("multplierTexts", &UIManager::multplierTexts)
      .Add("rewardedAdButtonPercentage", &UIManager::rewardedAdButtonPercentage)
      .Add("rewardedAdButtonPercentageText", &UIManager::rewardedAdButtonPercentageText)
      .Add("noThanksButtonPercentage", &UIManager::noThanksButtonPercentage)
      .Add("percentageContinueButton", &UIManager::percentageContinueButton)
      .Add("spinningGlowTranform", &UIManager::spinningGlowTranform)
      .Add("shopButtonTransform", &UIManager::shopButtonTransform)
      .Add("settingsButtonTransform", &UIManager::settingsButtonTransform)
      .Add("bonusLevelButtonTransform", &UIManager::bonusLevelButtonTransform)
      .Add("bonuslevelsCanvasGroup", &UIManager::bonuslevelsCanvasGroup)
      .Add("UISpacePanel", &UIManager::UISpacePanel)
      .Add("noThanksVButtonAppearDelay", &UIManager::noThanksVButtonAppearDelay)
      .Add("sectionTransitionDuration", &UIManager::sectionTransitionDuration)
      .Method("OpenShop", &UIManager::OpenShop)
      .Method("OpenBonusLevelsPanel", &UIManager::OpenBonusLevelsPanel)
      .Method("CloseBonusLevelsPanel", &UIManager::CloseBonusLevelsPanel)
      .Method("ProgressSuccessPanel", &UIManager::ProgressSuccessPanel)
      .Method("GetMultipliedMoneyAmount", &UIManager::GetMultipliedMoneyAmount)
      .Method("OpenRewardedVideoMoney", &UIManager::OpenRewardedVideoMoney)
      .Method("OpenRewardedVideoFillable", &UIManager::OpenRewardedVideoFillable);
}

RS_REGISTER_COMPONENT(UIManager);

// ---- Boot and the game panel ----

void UIManager::Init() {
  // The panels' canvas draws with the scene's UI camera.
  GameObject* uiCamera = SceneGraph::Current().Find(kUICameraName);
  Camera* camera = uiCamera ? uiCamera->GetComponent<Camera>() : nullptr;
  Canvas* canvas = nullptr;
  if (RectTransform* panel = successPanel.Get()) canvas = panel->gameObject().GetComponentInParent<Canvas>(true);
  else if (RectTransform* panel = gamePanel.Get()) canvas = panel->gameObject().GetComponentInParent<Canvas>(true);
  if (canvas && camera) canvas->worldCamera = camera;
  else Log::Error("UIManager: no \"UI Camera\" or no panel canvas; the canvas keeps its camera");

  // Without a SceneController the number comes from the stored preference, and from 1 when nothing
  // is stored. The same number decides below whether the shop button is hidden.
  const SceneController* scenes = SceneController::Instance();
  const int32_t display = scenes ? scenes->LevelDisplayNo() : Prefs::GetInt("LevelDisplayNo", 1);
  SetText(levelText, "关卡 " + std::to_string(display));

  // The start colour is set before the fade begins because the fade reads the image's current
  // colour as its starting point. The scene therefore opens under an opaque cover that clears.
  if (Image* cover = _levelTransitionPanel.Get()) cover->color = kCoverStart;
  FadeOutLevelTransitionPanel();

  // The remote value replaces the one declared as a field. Both "no thanks" buttons use it later,
  // so this has to run before the success panel opens.
  noThanksVButtonAppearDelay = RemoteConfigManager::NoThanksButtonAppearDelay();

  // Two level numbers are in play: the analytics level and the displayed one. The shop is hidden
  // on analytics level 1, or on displayed level 1 when the skip is on. The bonus button is hidden
  // through analytics level 5, or through 10 with the skip: at level 7 it shows without the skip
  // and is hidden with it.
  const int32_t level = SceneController::AnalyticsLevel();
  const bool skip = RemoteConfigManager::SkipToShotgun();
  if (Transform* shop = shopButtonTransform.Get())
    if (level == 1 || (skip && display == 1)) shop->SetLocalScale(Vector3::zero());
  if (Transform* bonus = bonusLevelButtonTransform.Get())
    if (level <= (skip ? kBonusButtonLevelSkip : kBonusButtonLevel)) bonus->SetLocalScale(Vector3::zero());
}

void UIManager::OpenGamePanel(float delay) { StartCoroutine(GamePanelEntrance(delay)); }

Coroutine UIManager::GamePanelEntrance(float delay) {
  co_await Seconds(delay);
  // The shop and the bonus levels are chosen before the run; once it runs their
  // buttons leave, so a tap on them cannot leave the level halfway.
  for (const Ref<Transform>& button : {shopButtonTransform, bonusLevelButtonTransform})
    if (Transform* t = button.Get()) {
      // Ends any scale tween still running on the button, so that two tweens do not write the same
      // scale. A button that Init already hid stays at zero.
      Tweens::Kill(*t);
      Tweens::Scale(*t, 0.0f, sectionTransitionDuration);
    }
}

void UIManager::OpenShop() {
  VantikWrapper::Event("shop_opened_on_level_start");
  if (SceneController* scenes = SceneController::Instance()) scenes->LoadScene(kShopScene);
  else Log::Error("UIManager: the scene has no SceneController; the shop cannot open");
}

void UIManager::OpenBonusLevelsPanel() {
  CanvasGroup* group = bonuslevelsCanvasGroup.Get();
  if (!group) return;
  // Input opens together with the fade-in, so the panel can be used before it is fully visible.
  GroupFade::SetInput(group, true);
  GroupFade::To(*group, 1.0f, kBonusPanelSeconds);
}

void UIManager::CloseBonusLevelsPanel() {
  CanvasGroup* group = bonuslevelsCanvasGroup.Get();
  if (!group) return;
  Ref<CanvasGroup> g(group);
  // Input is switched off in the fade's completion call, not at its start. That call comes later,
  // so it holds a Ref to the group instead of the bare pointer.
  GroupFade::To(*group, 0.0f, kBonusPanelSeconds).OnComplete([g] { GroupFade::SetInput(g.Get(), false); });
}

// ---- The cover of scene changes ----

void UIManager::FadeOutLevelTransitionPanel() { FadeLevelTransitionPanel(0.0f); }

void UIManager::FadeInLevelTransitionPanel() { FadeLevelTransitionPanel(1.0f); }

void UIManager::FadeLevelTransitionPanel(float alpha) {
  Image* cover = _levelTransitionPanel.Get();
  if (!cover) return;
  // Fading in and fading out drive the same image, so the earlier fade is ended first; otherwise
  // both would write the colour. The target is black at the given alpha, which means the blue of
  // the start cover darkens while it clears.
  Tweens::Kill(cover);
  Tweens::ColorTo(
      cover, [cover] { return cover->color; }, [cover](Color c) { cover->color = c; }, Color(0, 0, 0, alpha),
      kCoverSeconds);
}

// ---- The success panel ----

void UIManager::OpenSuccessPanel(float delay) {
  Log::Info("Success Opened");
  // The level just won: a boost in section two moves the level number on.
  bundleLevel_ = (SceneController::AssetLevel() - 1) % 3 == 0;
  StartCoroutine(SuccessEntrance(delay));
}

Coroutine UIManager::SuccessEntrance(float delay) {
  co_await Seconds(delay);
  // The flag goes up before the event runs its listeners, and the event fires even when no panel
  // is set.
  successOpened_ = true;
  if (GameManager* game = GameManager::Instance()) game->OnSuccessPanelOpened.Invoke();
  if (CanvasGroup* one = successPanelSectionOne.Get()) {
    GroupFade::SetInput(one, true);
    GroupFade::To(*one, 1.0f, 0.3f);
  }
  StartRewardedMoneyMultiplier();
  if (Button* noThanks = noThanksButtonMoney.Get())
    Tweens::Scale(noThanks->transform(), 1.0f, kButtonAppearSeconds).SetDelay(noThanksVButtonAppearDelay);
  RectTransform* panel = successPanel.Get();
  // Section one, the arrow and the "no thanks" button have already been started here. A missing
  // panel costs only the group fade, tint, header, glow and title.
  if (!panel) {
    Log::Error("UIManager: no successPanel set; the success panel has nothing to show");
    co_return;
  }
  if (CanvasGroup* group = panel->GetComponent<CanvasGroup>()) {
    GroupFade::SetInput(group, true);
    GroupFade::To(*group, 1.0f, 0.2f);
  }
  co_await Seconds(0.1f);
  TintPanel(*panel);
  if (RectTransform* header = ChildRect(*panel, 0))
    AnchoredY(*header, kSuccessHeaderY, kHeaderSeconds).SetEase(headerDropCurve);
  if (Transform* glow = spinningGlowTranform.Get()) Tweens::Scale(*glow, 1.0f, 0.4f);
  co_await Seconds(0.33f);
  if (Text* title = levelCompletedText.Get()) TextCharacterPop::Play(*title, kTitlePopStep);
}

void UIManager::ProgressSuccessPanel(float delay) {
  Log::Info("Progressed");
  // Section 2 is the last one, so there is nothing further to move to.
  if (currentSectionNo >= 2) return;
  // The first tap (or video report) moves the section; anything else until the move
  // is done would pay the money again or skip the unlock bar.
  if (progressing_) {
    Log::Info("UIManager: the success panel is already moving on; this request is ignored");
    return;
  }
  // The latch is set and the section's input cut before the coroutine starts its wait, so a second
  // tap during the delay finds both closed. The section number is passed by value, which fixes the
  // branch for the whole sequence.
  progressing_ = true;
  GroupFade::SetInput(currentSectionNo == 0 ? successPanelSectionOne.Get() : successPanelSectionTwo.Get(), false);
  StartCoroutine(ProgressSequence(delay, currentSectionNo));
}

Coroutine UIManager::ProgressSequence(float delay, int fromSection) {
  if (fromSection == 0) {
    if (UICollectable* counter = UICollectable::Instance()) counter->LaunchClaimMoneyAnimation();
    // The level's money is awarded before the wait, so the delay only holds back the change of
    // section, not the payment. This branch runs only from section zero and moves the number on,
    // so the award happens once per panel.
    if (CurrencyManager* currency = CurrencyManager::Instance()) currency->AwardPlayerTheCollectedTemporaryCurrency();
    co_await Seconds(delay);
    if (CanvasGroup* one = successPanelSectionOne.Get()) GroupFade::To(*one, 0.0f, sectionTransitionDuration);
    UIFillable* bar = UIFillable::Instance();
    if (!bar) Log::Error("UIManager: the scene has no UIFillable; the success panel goes straight to its last section");
    // With no bar to fill, section two is passed over and the number jumps from 0 to 2, which also
    // makes later requests return early.
    if (!bar || bar->skipUIFillable) {
      ShowSectionThree();
      currentSectionNo = 2;
    } else {
      if (CanvasGroup* two = successPanelSectionTwo.Get()) {
        GroupFade::To(*two, 1.0f, sectionTransitionDuration);
        GroupFade::SetInput(two, true);
      }
      currentSectionNo = 1;
      StopMoneyTweens();
      // The level just won is added to the bar before the offer is worked out, because the offer
      // reads progressionCount. With 5 needed and 2 done, the bar goes to 3 and the offer can
      // cover at most the remaining 2.
      bar->AddProgression(1);
      HandleUIFillableRewardedAdButton();
    }
    RefreshUpgrades();
    // Keeps progressing_ set until the cross-fade is over, so a tap during the fade cannot push
    // section two on.
    co_await Seconds(sectionTransitionDuration);
  } else {
    co_await Seconds(delay);
    if (CanvasGroup* two = successPanelSectionTwo.Get()) GroupFade::To(*two, 0.0f, sectionTransitionDuration);
    ShowSectionThree();
    RefreshUpgrades();
    ++currentSectionNo;
  }
  progressing_ = false;
}

void UIManager::ShowSectionThree() {
  CanvasGroup* three = successPanelSectionThree.Get();
  if (!three) {
    Log::Error("UIManager: no successPanelSectionThree set; there is no continue screen");
    return;
  }
  Ref<CanvasGroup> g(three);
  Ref<UIManager> self(this);
  // On ordinary levels input opens as the fade starts. On bundle levels it opens only after the
  // fade plus 0.35 s, inside Section3Sequence, just before the offer pops up.
  GroupFade::To(*three, 1.0f, sectionTransitionDuration).OnComplete([self, g] {
    if (self) self->HandleSuccessPanelSection3(kSection3InputDelay, g.Get());
  });
  // On the bundle offer's levels the continue screen waits for the offer to open.
  if (!IsBundleLevel()) GroupFade::SetInput(three, true);
}

void UIManager::HandleSuccessPanelSection3(float delay, CanvasGroup* group) {
  StartCoroutine(Section3Sequence(delay, Ref<CanvasGroup>(group)));
}

// Also runs on ordinary levels, where input is already on; setting it again changes nothing and
// the sequence ends there.
Coroutine UIManager::Section3Sequence(float delay, Ref<CanvasGroup> group) {
  co_await Seconds(delay);
  GroupFade::SetInput(group.Get(), true);
  if (!IsBundleLevel()) co_return;
  if (PopUpManager* popups = PopUpManager::Instance()) popups->OpenPopUp(0, PopUpType::DamageRangeBundle);
  else Log::Info("UIManager: the scene has no PopUpManager; the damage-and-range offer is skipped");
}

// ---- Section one: the money multiplier ----

void UIManager::StartRewardedMoneyMultiplier() {
  Log::Info("arrowStarted");
  // Clears an earlier arrow and pulse first, so that a second start does not leave two loops
  // driving the same objects.
  StopMoneyTweens();
  if (RectTransform* arrow = rewardedMoneyMultiplierArrow.Get()) {
    Ref<RectTransform> a(arrow);
    // Builds one sweep to the given x and leaves y alone. The sequence joins a sweep to
    // +kArrowReach and one to -kArrowReach and repeats them without end.
    auto leg = [this, a](float to) {
      return Tweens::FloatTo(
                 a.Get(), [a] { return a ? a->anchoredPosition.x : 0.0f; },
                 [a](float x) {
                   if (a) a->SetAnchoredPosition({x, a->anchoredPosition.y});
                 },
                 to, kArrowLegSeconds)
          .SetEase(rewardedMoneyArrowCurve);
    };
    sequence = Tweens::NewSequence()
                   .Append(leg(kArrowReach))
                   .Append(leg(-kArrowReach))
                   .SetLoops(-1)
                   .SetTarget(arrow)
                   .OnUpdate([self = Ref<UIManager>(this)] {
                     // The prize follows the arrow on each update of this sequence. Killing the
                     // sequence therefore also freezes multiplierToGain at the zone the arrow last
                     // entered.
                     if (self) self->HandleRewardedMoneyAddButton();
                   });
  }
  if (Button* button = rewardedAdButtonMoney.Get()) sequence2 = Pulse(button->transform());
}

void UIManager::StopMoneyTweens() {
  sequence.Kill();
  sequence2.Kill();
}

// Peaks at the middle zone and falls by one per step: k from 0 to 8 gives 1, 2, 3, 4, 5, 4, 3, 2,
// 1. Past 8 the result would reach zero and below, so the bounds list should hold at most eight
// values.
int UIManager::ZoneMultiplier(int k) { return 5 - std::abs(4 - k); }

// Returns the first zone whose upper bound is not below x, so the bounds must be in ascending
// order. With bounds -100, 0 and 100, x = 0 falls in zone 1 because a bound belongs to the zone it
// closes, and x = 150 gives 3, the zone past the last bound. An empty list gives 0.
int UIManager::ZoneAt(float x, const std::vector<float>& bounds) {
  for (size_t k = 0; k < bounds.size(); ++k)
    if (x <= bounds[k]) return static_cast<int>(k);
  return static_cast<int>(bounds.size());
}

void UIManager::HandleRewardedMoneyAddButton() {
  const RectTransform* arrow = rewardedMoneyMultiplierArrow.Get();
  if (!arrow) return;
  const int k = ZoneAt(arrow->anchoredPosition.x, multiplierBounds);
  // Texts, label tweens and the haptic tick run only when the arrow enters another zone. Without
  // this return they would restart on each update.
  if (k == lastMultiplierBoundIndex) return;
  multiplierToGain = ZoneMultiplier(k);
  SetText(rewardedAdButtonMultiplierText, "x" + std::to_string(multiplierToGain));
  const CurrencyManager* currency = CurrencyManager::Instance();
  const int32_t levelMoney = currency ? currency->GetMultipliedTemporaryCurrencyCount() : 0;
  SetText(rewardedAdButtonMoneyText,
          kMoneyLabelPrefix + std::to_string(MoneyVideoPayFor(levelMoney, multiplierToGain).total));
  // Labels are one behind the zones: zone 1 lights label 0, and zone 0 passes -1, which lights
  // none.
  HandleMultiplierTexts(k - 1);
  lastMultiplierBoundIndex = k;
  Haptics::Light();
}

void UIManager::HandleMultiplierTexts(int currentIndex) {
  for (size_t i = 0; i < multplierTexts.size(); ++i) {
    Text* label = multplierTexts[i].Get();
    if (!label) continue;
    // The arrow may change zones before the 0.1 s scale is done, so the old tween ends before the
    // new one starts from the current size.
    Tweens::Kill(label->transform());
    const bool on = static_cast<int>(i) == currentIndex;
    Tweens::Scale(label->transform(), on ? kLabelHighlightScale : 1.0f, kLabelSeconds);
    label->color = on ? Color::white() : kLabelGrey;
  }
}

UIManager::MoneyVideoPay UIManager::MoneyVideoPayFor(int32_t levelMoney, int multiplier) {
  // Whole numbers: what the readout shows is exactly what the balance gains, the
  // video's part now and the level's own part with the award.
  const int64_t m = std::max(multiplier, 1);
  // Negative money counts as zero and the multiplier is at least 1, so the extra is never
  // negative. For 120 money at x3 the total is 360 and the extra 240; the award later adds the
  // other 120. The product is made in 64 bits and then clamped, so a huge sum stops at the 32-bit
  // limit instead of wrapping.
  const int64_t money = std::max<int32_t>(levelMoney, 0);
  MoneyVideoPay pay;
  pay.total = Mathf::ClampToInt32(money * m);
  pay.extra = static_cast<int32_t>(pay.total - money);
  return pay;
}

void UIManager::OpenRewardedVideoMoney() {
  if (moneyVideoPaid_) return;
  // The arrow stops before the offer is built, so the multiplier sent with the tap is the one that
  // will be paid.
  StopMoneyTweens();
  const RewardedOffer offer{"rewarded_video_button_money_tapped", "", "", RewardedRequest::kAdNotReady, "",
                            AnalyticsParams().Set("multiplier_amount", multiplierToGain)};
  moneyVideo_.Request(offer, [this] { HandleOnMoneyVideoFinishedWatching(); },
                      [this] { HandleOnMoneyVideoFailedWatching(); });
}

// Pays and returns nothing; it only stops the arrow and the button's pulse, which fixes the
// multiplier where it stands.
void UIManager::GetMultipliedMoneyAmount() { StopMoneyTweens(); }

void UIManager::HandleOnMoneyVideoFinishedWatching() {
  if (moneyVideoPaid_) {
    Log::Info("UIManager: the money video was already paid; this report pays nothing");
    return;
  }
  // Set before any money moves, so a repeated report ends at the check above.
  moneyVideoPaid_ = true;
  moneyVideo_.Cancel();
  const int m = std::max(multiplierToGain, 1);
  UISuccessPanelCurrencyCount* readout = UISuccessPanelCurrencyCount::Instance();
  CurrencyManager* currency = CurrencyManager::Instance();
  // The base amount is taken from the readout before AssignCurrencyAmount replaces it with the
  // multiplied total. Without a readout it comes from the currency manager.
  const int32_t levelMoney = readout ? readout->currencyAmountToDisplay
                                     : (currency ? currency->GetMultipliedTemporaryCurrencyCount() : 0);
  const MoneyVideoPay pay = MoneyVideoPayFor(levelMoney, m);
  if (readout) {
    readout->AssignCurrencyAmount(pay.total);
    readout->AssignCurrencyCount();
  }
  // Only the extra part is added here. The level's own money follows through ProgressSuccessPanel,
  // and the two together make the total shown.
  if (currency) currency->AddCurrencyCount(pay.extra);
  if (UICollectable* counter = UICollectable::Instance()) counter->LaunchClaimMoneyAnimation();
  const int32_t total = currency ? currency->GetSumCurrencyCount() : 0;
  VantikWrapper::Event("money_multiplied_with_rewarded_video", AnalyticsParams()
                                                                   .Set("multiplier_amount", m)
                                                                   .Set("gained_extra_money", pay.extra)
                                                                   .Set("total_money", total));
  VantikWrapper::MoneyTransaction(pay.extra, total, kMoneyTransactionSource);
  VantikWrapper::Event("rewarded_video_button_money_finished_watching", AnalyticsParams().Set("multiplier_amount", m));
  HideButton(noThanksButtonMoney.Get());
  // Awards the level's own money at once and changes the section 2.2 s later. If a move is already
  // under way, this call is ignored.
  ProgressSuccessPanel(kMoneyVideoProgressDelay);
}

// Pays nothing and leaves both moneyVideoPaid_ and the section as they are, so the offer can be
// requested again and "no thanks" still leads on.
void UIManager::HandleOnMoneyVideoFailedWatching() {
  moneyVideo_.Cancel();
  VantikWrapper::Event("rewarded_video_button_money_failed_watching",
                       AnalyticsParams().Set("multiplier_amount", multiplierToGain));
}

// ---- Section two: the weapon-unlock offer ----

int UIManager::OfferedPercentage(int fill, int needed) {
  if (needed <= 0) return 0;
  // Multiplies before dividing, since fill / needed alone would round most offers down to 0. The
  // product is 64-bit, and the result is cut, not rounded: 1 of 3 gives 33.
  return static_cast<int>(int64_t{fill} * 100 / needed);
}

std::string UIManager::FillOfferLabel(int fill, int remaining, int needed) {
  // An offer that covers all that is left is worded as an unlock instead of a percentage. The
  // caller has already returned when nothing remains, so a match here means a real step.
  if (fill == remaining) return kUnlockNowLabel;
  return "+%" + std::to_string(OfferedPercentage(fill, needed));
}

// Reports the offer as it was made, even when the grant turns out smaller. Both values are set in
// HandleUIFillableRewardedAdButton.
AnalyticsParams UIManager::FillParams() const {
  return AnalyticsParams()
      .Set("offered_fill_amount", fillOffer)
      .Set("offered_fill_percentage", OfferedPercentage(fillOffer, offerNeeded_));
}

void UIManager::HandleUIFillableRewardedAdButton() {
  UIFillable* bar = UIFillable::Instance();
  if (!bar || !bar->HasWeapon(bar->currentFillableDataIndex)) {
    Log::Error("UIManager: the unlock bar has no weapon to offer; section two shows only its continue button");
    // Zeroed so that no amount from an earlier offer can be granted or reported.
    fillOffer = 0;
    DeactivateFillableRewardedButton();
    return;
  }
  currentFillableIndex = bar->currentFillableDataIndex;
  const int needed = bar->NeededFillCount(currentFillableIndex);
  const int progress = bar->progressionCount;
  offerNeeded_ = needed;

  int offerSize;
  if (RemoteConfigManager::FillableEarlyUnlock()) {
    Log::Info("UIManager: the weapon needs " + std::to_string(needed) + " levels");
    const int early = RemoteConfigManager::FillableEarlyUnlockLevelCount();
    // Close to the unlock, the offer grows to the early-unlock size. With 5 needed, 3 done and an
    // early count of 2, the 2 missing levels are within reach, so 2 are offered and the weapon
    // unlocks. With only 2 done, the ordinary offer size applies.
    offerSize = needed - progress <= early ? early : RemoteConfigManager::UiFillableOfferedLevel();
  } else {
    offerSize = RemoteConfigManager::UiFillableOfferedLevel();
  }
  const int remaining = std::max(needed - progress, 0);
  // Capped at what the bar still lacks, and a negative configured size becomes an offer of zero.
  fillOffer = offerSize < 0 ? 0 : std::min(offerSize, remaining);

  // The level just won has already filled the bar, so there is nothing to boost and only the
  // continue button is shown.
  if (remaining == 0) {
    HideButton(rewardedAdButtonPercentage.Get());
    HideButton(noThanksButtonPercentage.Get());
    ShowButton(percentageContinueButton.Get());
    return;
  }
  if (Button* noThanks = noThanksButtonPercentage.Get())
    Tweens::Scale(noThanks->transform(), 1.0f, kButtonAppearSeconds)
        .SetDelay(noThanksVButtonAppearDelay + sectionTransitionDuration);
  if (Button* boost = rewardedAdButtonPercentage.Get()) sequence3 = Pulse(boost->transform());
  SetText(rewardedAdButtonPercentageText, FillOfferLabel(fillOffer, remaining, needed));
}

void UIManager::OpenRewardedVideoFillable() {
  if (fillBoostGranted_) return;
  const RewardedOffer offer{"rewarded_video_button_percentage_tapped", "", "", RewardedRequest::kAdNotReady, "",
                            FillParams()};
  fillVideo_.Request(offer, [this] { HandleOnFillableVideoFinishedWatching(); },
                     [this] { HandleOnFillableVideoFailedWatching(); });
}

void UIManager::HandleOnFillableVideoFinishedWatching() {
  if (fillBoostGranted_) {
    Log::Info("UIManager: the unlock boost was already granted; this report grants nothing");
    return;
  }
  // As with the money video, the flag is set before the grant, so a second report cannot move the
  // level number again.
  fillBoostGranted_ = true;
  fillVideo_.Cancel();
  // Never more than the bar can still take: the level number carries the bar, so a
  // step past the weapon would be a won level nobody played.
  UIFillable* bar = UIFillable::Instance();
  int grant = fillOffer;
  // The bar is read again at grant time, since it may have moved since the offer. With 5 needed, 4
  // done and an offer of 2, only 1 is granted.
  if (bar) grant = std::min(grant, std::max(offerNeeded_ - bar->progressionCount, 0));
  if (bar) bar->AddProgression(grant);
  // The bar and the level number move by the same grant, which keeps them in step. The section
  // stays open, and the continue button shown next leads on.
  if (SceneController* scenes = SceneController::Instance()) scenes->IncrementLevelNo(grant);
  DeactivateFillableRewardedButton();
  VantikWrapper::Event("rewarded_video_button_percentage_finished_watching", FillParams());
}

void UIManager::HandleOnFillableVideoFailedWatching() {
  fillVideo_.Cancel();
  // Moves on without a grant after 1 s. Section two's input is cut first, so the continue button
  // that appears below cannot start a second move.
  ProgressSuccessPanel(kFillVideoFailedProgressDelay);
  DeactivateFillableRewardedButton();
  VantikWrapper::Event("rewarded_video_button_percentage_failed_watching", FillParams());
}

void UIManager::DeactivateFillableRewardedButton() {
  // The pulse is ended through its handle before the button is hidden, or its next step would
  // scale the button up again.
  sequence3.Kill();
  HideButton(rewardedAdButtonPercentage.Get());
  HideButton(noThanksButtonPercentage.Get());
  ShowButton(percentageContinueButton.Get());
}

// ---- The fail panel ----

void UIManager::OpenFailPanel(float delay) { StartCoroutine(FailEntrance(delay)); }

// Unlike the success panel, this one appears at full alpha at once. Only the tint, the header and
// the child elements are animated.
Coroutine UIManager::FailEntrance(float delay) {
  co_await Seconds(delay);
  if (GameManager* game = GameManager::Instance()) game->OnFailPanelOpened.Invoke();
  RectTransform* panel = failPanel.Get();
  if (!panel) {
    Log::Error("UIManager: no failPanel set; the fail panel has nothing to show");
    co_return;
  }
  if (CanvasGroup* group = panel->GetComponent<CanvasGroup>()) {
    // A fade still running on the group would overwrite the alpha set on the next line.
    Tweens::Kill(group);
    group->alpha = 1.0f;
    GroupFade::SetInput(group, true);
  }
  TintPanel(*panel);
  if (RectTransform* header = ChildRect(*panel, 0)) AnchoredY(*header, kFailHeaderY, kHeaderSeconds);
  Transform& root = panel->transform();
  // The order of the panel's children matters: child 0 is the header that drops, child 1 grows
  // after a 0.4 s wait, and the children from 2 on grow at once. With four children, 2 and 3 are
  // full size just as child 1 starts.
  if (root.childCount() > 1) Tweens::Scale(*root.GetChild(1), 1.0f, 0.4f).SetDelay(0.4f);
  for (int i = 2; i < root.childCount(); ++i) Tweens::Scale(*root.GetChild(i), 1.0f, 0.4f);
}

}  // namespace rs
