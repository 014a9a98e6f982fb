/*
 * Derives from the level number which weapon is being filled and how far, then animates the steps
 * won in the current scene. Init has InitValues replay the past levels and draws the result.
 * AddProgression later raises progressionCount at once and lets a tween carry shownProgress_ after
 * it. The end of that tween runs HandleProgressionShown, which may ask for a skin offer and, at a
 * full bar, starts CompleteSequence and through it Reveal. Init has to come first, since the later
 * steps rely on the index it sets.
 */
#include "economy/UIFillable.h"

#include <string>

#include "core/GameManager.h"
#include "core/SceneController.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/Extentions.h"
#include "presentation/TextCharacterPop.h"
#include "ui/PopUpManager.h"

namespace rs {
namespace {
constexpr float kPopScale = 1.2f;
constexpr float kPopSeconds = 0.4f;
// Longer than the pop by 0.2 seconds, and both start together, so the percentage is still
// shrinking when Reveal begins.
constexpr float kPercentageHideSeconds = 0.6f;
constexpr float kNameShowSeconds = 0.3f;
constexpr float kCaptionStepDelay = 0.0025f;
}  // namespace

void FillableData::DeclareFields(FieldList<FillableData>& f) {
  f.Add("fillableImage", &FillableData::fillableImage)
      .Add("neededFillCount", &FillableData::neededFillCount)
      .Add("gunName", &FillableData::gunName);
}

// The position in the unlock sequence is not a declared field, because InitValues derives it anew.
void UIFillable::DeclareFields(FieldList<UIFillable>& f) {
  f.Add("fillableDatas", &UIFillable::fillableDatas)
      .Add("blackPreviewImage", &UIFillable::blackPreviewImage)
      .Add("fillableImage", &UIFillable::fillableImage)
      .Add("percentageArea", &UIFillable::percentageArea)
      .Add("percentageText", &UIFillable::percentageText)
      .Add("completeBlastEffect", &UIFillable::completeBlastEffect)
      .Add("weponNameLayer", &UIFillable::weponNameLayer)
      .Add("weponNameText", &UIFillable::weponNameText)
      .Add("unlockedText", &UIFillable::unlockedText)
      .Add("textAppearCurve", &UIFillable::textAppearCurve);
}

RS_REGISTER_COMPONENT(UIFillable);

bool UIFillable::HasWeapon(int index) const {
  return index >= 0 && index < static_cast<int>(fillableDatas.size());
}

// The result is at least 1 for any index, so ShowProgress can divide by it and the replay in
// InitValues always moves on.
int UIFillable::NeededFillCount(int index) const {
  if (!HasWeapon(index)) return 1;
  const int needed = fillableDatas[static_cast<size_t>(index)].neededFillCount;
  return needed < 1 ? 1 : needed;
}

bool UIFillable::CheckData() const {
  if (fillableDatas.empty()) {
    Log::Error("UIFillable: the weapon list is empty; there is nothing to unlock and the bar stays hidden");
    return false;
  }
  // A bad count is only logged and does not fail the check, since NeededFillCount lifts it to 1.
  for (size_t i = 0; i < fillableDatas.size(); ++i)
    if (fillableDatas[i].neededFillCount < 1)
      Log::Error("UIFillable: weapon " + std::to_string(i) + " (" + fillableDatas[i].gunName + ") needs " +
                 std::to_string(fillableDatas[i].neededFillCount) + " won levels; it is unlocked after 1");
  return true;
}

void UIFillable::FinishForGood() {
  progressionCount = 0;
  // One past the last weapon: HasWeapon is now false, so a later AddProgression logs and returns.
  currentFillableDataIndex = static_cast<int>(fillableDatas.size());
  skipUIFillable = true;
  transform().SetLocalScale(Vector3::zero());
  SetEnabled(false);
}

void UIFillable::InitValues() {
  progressionCount = 0;
  currentFillableDataIndex = 0;
  skipUIFillable = false;
  const int levelNo = SceneController::AnalyticsLevel();
  const int last = static_cast<int>(fillableDatas.size()) - 1;
  // Tested before the level number, so that an empty list ends the bar even on the first level,
  // where no replay runs.
  if (!CheckData()) {
    FinishForGood();
  } else if (levelNo >= 2) {
    // Replay the won levels: each one adds a step, and a weapon whose count is
    // reached is unlocked as the next level starts.
    progressionCount = 1;
    const int won = levelNo - 1;
    // With counts 2 and 3, level 2 gives weapon 0 with 1 step, level 3 gives weapon 1 with 0,
    // level 4 gives weapon 1 with 1, and level 6 finishes the list.
    for (int i = 0; i < won; ++i) {
      const int needed = NeededFillCount(currentFillableDataIndex);
      // Has to precede the advance below, which would otherwise move the index past the list
      // without setting skipUIFillable.
      if (currentFillableDataIndex == last && progressionCount == needed) {
        FinishForGood();
        break;
      }
      if (progressionCount == needed) {
        ++currentFillableDataIndex;
        progressionCount = 0;
      }
      // The step below belongs to the next won level; without this exit the count would end one
      // too high.
      if (i == won - 1) break;
      ++progressionCount;
    }
  }
  // Written after every branch, so the keys also reflect a finished or empty list.
  Prefs::SetInt(kCurrentWeaponIndexKey, currentFillableDataIndex);
  Prefs::SetInt(kAllWeaponsUnlockedKey, skipUIFillable ? 1 : 0);
}

void UIFillable::Init() {
  InitValues();
  // Guards the lookup below: once all weapons are unlocked the index equals the list size.
  if (skipUIFillable) return;
  const FillableData& weapon = fillableDatas[static_cast<size_t>(currentFillableDataIndex)];
  if (Image* silhouette = blackPreviewImage.Get()) {
    silhouette->sprite = weapon.fillableImage;
    silhouette->color = Color{0, 0, 0, 1};
  }
  if (Image* fill = fillableImage.Get()) fill->sprite = weapon.fillableImage;
  ShowProgress(static_cast<float>(progressionCount));
}

// One step of 3 sets the fill to about 0.33 and the text to "33%". Tween frames pass fractional
// steps, so the bar moves smoothly between whole ones.
void UIFillable::ShowProgress(float value) {
  shownProgress_ = value;
  const float fraction = value / static_cast<float>(NeededFillCount(currentFillableDataIndex));
  if (Image* fill = fillableImage.Get()) fill->fillAmount = fraction;
  if (Text* text = percentageText.Get()) text->SetText(Extentions::FormatFloat(fraction * 100.0f, "0") + "%");
}

void UIFillable::AddProgression(int progression) {
  if (!HasWeapon(currentFillableDataIndex)) {
    Log::Error("UIFillable: no weapon left to fill (index " + std::to_string(currentFillableDataIndex) + " of " +
               std::to_string(fillableDatas.size()) + "); the progression is ignored");
    return;
  }
  // A second step while the first still fills (the boost right after the level's
  // step) carries on from what the bar shows; one tween fills the bar at a time.
  Tweens::Kill(this);
  // Starts from the drawn value, not from progressionCount: if the bar shows 0.5 on its way to 1
  // and another step arrives, the new tween runs from 0.5 to 2.
  const float from = shownProgress_;
  progressionCount += progression;
  // The tween's callbacks can outlive this component, so they hold a Ref and test it before each
  // use.
  Ref<UIFillable> self(this);
  Tweens::FloatValue(from, static_cast<float>(progressionCount), kFillSeconds,
                     [self](float value) {
                       if (self) self->ShowProgress(value);
                     })
      .SetTarget(this)
      .OnComplete([self] {
        if (self) self->HandleProgressionShown();
      });
}

// For a second weapon that needs 3 steps, step 1 offers the new skin, step 2 makes the ordinary
// offer and step 3 only unlocks. If it needs just 1, the offer and the unlock both happen.
void UIFillable::HandleProgressionShown() {
  const int needed = NeededFillCount(currentFillableDataIndex);
  // The first step after an unlock offers the skin of the weapon just unlocked.
  if (progressionCount == 1 && currentFillableDataIndex != 0) AskForSkinOffer(true);
  else if (progressionCount < needed) AskForSkinOffer(false);
  if (progressionCount >= needed) CompleteFillable(kCompleteDelay);
}

void UIFillable::AskForSkinOffer(bool isNewSkinUnlocked) {
  if (PopUpManager* popups = PopUpManager::Instance()) popups->HandleSkinPopUps(isNewSkinUnlocked);
  else Log::Info("UIFillable: the scene has no offer popups; no skin offer");
}

void UIFillable::CompleteFillable(float delay) {
  if (completing_) {
    Log::Info("UIFillable: the weapon is already unlocking; the unlock runs once");
    return;
  }
  // Not cleared again here, so a further full-bar tween cannot start a second sequence.
  completing_ = true;
  StartCoroutine(CompleteSequence(delay));
}

// The index is left on the finished weapon: the signal and Reveal both need it, and the move to
// the next weapon comes from the replay in InitValues.
Coroutine UIFillable::CompleteSequence(float delay) {
  co_await Seconds(delay);
  if (GameManager* game = GameManager::Instance()) game->OnUIFillableCompleted.Invoke(currentFillableDataIndex);
  if (Image* silhouette = blackPreviewImage.Get())
    Tweens::Scale(silhouette->transform(), kPopScale, kPopSeconds).SetEase(textAppearCurve);
  if (Image* fill = fillableImage.Get()) {
    Ref<UIFillable> self(this);
    // Reveal hangs on the fill image's tween alone, so the silhouette needs no callback and the
    // reveal runs once.
    Tweens::Scale(fill->transform(), kPopScale, kPopSeconds).SetEase(textAppearCurve).OnComplete([self] {
      if (self) self->Reveal();
    });
  }
  if (GameObject* area = percentageArea.Get()) Tweens::Scale(area->transform(), 0.0f, kPercentageHideSeconds);
}

void UIFillable::Reveal() {
  if (GameObject* blast = completeBlastEffect.Get()) blast->SetActive(true);
  // The name is set before its layer starts to scale, so the layer grows with the right text.
  if (Text* name = weponNameText.Get(); name && HasWeapon(currentFillableDataIndex))
    name->SetText(fillableDatas[static_cast<size_t>(currentFillableDataIndex)].gunName);
  if (Text* caption = unlockedText.Get()) TextCharacterPop::Play(*caption, kCaptionStepDelay);
  if (GameObject* layer = weponNameLayer.Get())
    Tweens::Scale(layer->transform(), 1.0f, kNameShowSeconds).SetEase(textAppearCurve);
}

}  // namespace rs
