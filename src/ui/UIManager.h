#pragma once
// The game scene's screens: the game panel shown during play, the success panel
// after a won level, the fail panel, the bonus-level chooser and the full-screen
// cover of scene changes.
//
// The success panel shows three sections in turn:
//   one   the money multiplier: an arrow sweeps over the zones x2 … x5 … x2; a
//         rewarded video pays the level's money times the zone under the arrow; a
//         no-thanks button shows after a remote delay;
//   two   the weapon-unlock bar moves on by this level; a rewarded video offers to
//         move it further (skipped once every weapon is unlocked);
//   three the continue screen; every third level it opens the damage-and-range offer.
// A section moves on once: the first tap (or video report) that moves it wins, and
// the section stops taking input at once, so nothing is paid or advanced twice.
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/AnimationCurve.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/MonoSingleton.h"
#include "platform/tween/TweenSequence.h"
#include "platform/ui/RectTransform.h"
#include "services/RewardedRequest.h"

namespace rs {

class Button;
class CanvasGroup;
class Image;
class Text;
class Transform;

class UIManager : public MonoSingleton<UIManager> {
 public:
  // The game flow's entry points are virtual so that flow tests can record them.
  static void DeclareFields(FieldList<UIManager>& f);

  static constexpr const char* kUICameraName = "UI Camera";
  static constexpr const char* kShopScene = "Shop";
  /// The money label's start: the money icon of the text's sprite sheet, then "$".
  static constexpr const char* kMoneyLabelPrefix = "<sprite=0> $";
  /// Section two's label when the video would finish the weapon.
  static constexpr const char* kUnlockNowLabel = "解锁\n<size=60><color=#A0DDFF>现在!</color></size>";
  static constexpr const char* kMoneyTransactionSource = "money_gained_on_rv_money_multiplier";
  /// The arrow's sweep: anchored X from −kArrowReach to kArrowReach and back.
  static constexpr float kArrowReach = 267.0f;

  // ---- Boot and the game panel ----
  /// Boot step: the canvas camera, the level label, the cover lifts, the remote delay,
  /// which start buttons show.
  virtual void Init();
  /// After `delay` seconds the start-screen buttons (shop, bonus levels) leave: the run
  /// has begun. The rest of the game panel stays as laid out.
  virtual void OpenGamePanel(float delay);
  /// Goes to the shop scene ("shop_opened_on_level_start").
  void OpenShop();
  void OpenBonusLevelsPanel();
  void CloseBonusLevelsPanel();

  // ---- The cover of scene changes ----
  /// The cover fades to clear over 0.25 s.
  void FadeOutLevelTransitionPanel();
  /// The cover fades to black over 0.25 s.
  virtual void FadeInLevelTransitionPanel();

  // ---- The success panel ----
  /// The panel's entrance after `delay` seconds (raises OnSuccessPanelOpened).
  virtual void OpenSuccessPanel(float delay);
  /// Moves on to the next section after `delay` seconds. Ignored while a move is
  /// under way and after the last section.
  void ProgressSuccessPanel(float delay);
  /// After `delay` seconds `group` takes input; every third level the bundle offer opens.
  void HandleSuccessPanelSection3(float delay, CanvasGroup* group);
  /// The arrow starts sweeping and the money button pulses.
  void StartRewardedMoneyMultiplier();
  /// Applies the zone under the arrow (the multiplier, both labels, the highlight).
  void HandleRewardedMoneyAddButton();
  /// Label `currentIndex` is highlighted, the others greyed.
  void HandleMultiplierTexts(int currentIndex);
  /// The money button: the arrow freezes and the video is asked for.
  void OpenRewardedVideoMoney();
  /// The no-thanks button of section one: the arrow and the pulse stop.
  void GetMultipliedMoneyAmount();
  void HandleOnMoneyVideoFinishedWatching();
  void HandleOnMoneyVideoFailedWatching();
  /// Section two's offer: its size, its label and which buttons show.
  void HandleUIFillableRewardedAdButton();
  /// The boost button: the video is asked for.
  void OpenRewardedVideoFillable();
  void HandleOnFillableVideoFinishedWatching();
  void HandleOnFillableVideoFailedWatching();
  /// The offer's buttons go; the continue button comes.
  void DeactivateFillableRewardedButton();

  // ---- The fail panel ----
  /// The panel's entrance after `delay` seconds (raises OnFailPanelOpened).
  virtual void OpenFailPanel(float delay);

  /// The multiplier of arrow zone `k`: 5 − |4 − k| (zones 0 … 8 give 1 2 3 4 5 4 3 2 1).
  static int ZoneMultiplier(int k);
  /// The zone of an arrow at anchored X `x`: the first bound at or right of it;
  /// the last zone past them all.
  static int ZoneAt(float x, const std::vector<float>& bounds);
  /// The money the video pays in all: the level's money times the zone's multiplier
  /// (saturated), and the part of it the video adds (the rest comes with the award).
  struct MoneyVideoPay {
    int32_t total = 0;
    int32_t extra = 0;
  };
  static MoneyVideoPay MoneyVideoPayFor(int32_t levelMoney, int multiplier);
  /// Truncation of fill × 100 / needed (0 when nothing is needed).
  static int OfferedPercentage(int fill, int needed);
  /// The label of section two's video button.
  static std::string FillOfferLabel(int fill, int remaining, int needed);

  // ---- Scene references ----
  Ref<RectTransform> successPanel, failPanel, gamePanel;
  Ref<Image> _levelTransitionPanel;
  Ref<Text> levelText;
  Ref<Text> levelCompletedText;
  Ref<CanvasGroup> successPanelSectionOne, successPanelSectionTwo, successPanelSectionThree;
  Ref<RectTransform> rewardedMoneyMultiplierArrow;
  AnimationCurve rewardedMoneyArrowCurve, headerDropCurve;
  Ref<Button> rewardedAdButtonMoney;
  Ref<Text> rewardedAdButtonMultiplierText, rewardedAdButtonMoneyText;
  Ref<Button> noThanksButtonMoney;
  /// Right edges of the arrow's zones, ascending, in the arrow's anchored X units.
  std::vector<float> multiplierBounds;
  /// The zone labels on the bar: label i belongs to zone i + 1.
  std::vector<Ref<Text>> multplierTexts;
  Ref<Button> rewardedAdButtonPercentage;
  Ref<Text> rewardedAdButtonPercentageText;
  Ref<Button> noThanksButtonPercentage, percentageContinueButton;
  Ref<Transform> spinningGlowTranform;
  Ref<Transform> shopButtonTransform, settingsButtonTransform, bonusLevelButtonTransform;
  Ref<CanvasGroup> bonuslevelsCanvasGroup;
  /// The full-screen rectangle that screen effects are made under.
  Ref<RectTransform> UISpacePanel;

  // ---- State and settings ----
  /// Seconds before a no-thanks button shows; the remote value replaces it at Init.
  float noThanksVButtonAppearDelay = 3.0f;
  float sectionTransitionDuration = 0.25f;
  /// The success section shown: 0 one, 1 two, 2 three.
  int currentSectionNo = 0;
  /// The arrow's sweep and the money button's pulse.
  Sequence sequence, sequence2;
  /// The boost button's pulse.
  Sequence sequence3;
  /// The multiplier of the zone under the arrow.
  int multiplierToGain = 0;
  /// The zone last applied; −1 before the first, so the arrow's first step applies one.
  int lastMultiplierBoundIndex = -1;
  /// Won levels of unlock progress that section two's video grants.
  int fillOffer = 1;
  /// The unlock bar's weapon when the offer was made.
  int currentFillableIndex = 0;

  /// True from the success panel's entrance on.
  bool successPanelOpened() const { return successOpened_; }

 private:
  Coroutine SuccessEntrance(float delay);
  Coroutine ProgressSequence(float delay, int fromSection);
  Coroutine Section3Sequence(float delay, Ref<CanvasGroup> group);
  Coroutine FailEntrance(float delay);
  Coroutine GamePanelEntrance(float delay);

  void StopMoneyTweens();
  /// Section three fades in; takes input at once unless the bundle offer opens first.
  void ShowSectionThree();
  /// The level played is one of the bundle offer's (its index a multiple of three).
  bool IsBundleLevel() const { return bundleLevel_; }
  /// The cover's fade to `alpha` (black, clear).
  void FadeLevelTransitionPanel(float alpha);
  /// The boost's offered-percentage parameters of its three events.
  AnalyticsParams FillParams() const;

  RewardedRequest moneyVideo_;
  RewardedRequest fillVideo_;
  bool successOpened_ = false;
  /// Taken when the success panel opens, before an unlock boost moves the level number.
  bool bundleLevel_ = false;
  bool progressing_ = false;
  bool moneyVideoPaid_ = false;
  bool fillBoostGranted_ = false;
  /// The needed count of the weapon the offer was made for.
  int offerNeeded_ = 0;
};

}  // namespace rs
