/*
 * Turns two game events into one animation: the end of the level stores the amount to show, and
 * the opening of the success panel starts the coroutine that animates up to it. The stored amount
 * is read only when the coroutine resumes after its start delay, so it has to be in place by then.
 * Shake, shrink and count run side by side for the same time, and the end of the count starts the
 * pop, whose end fires the haptic. The transform owns the movement tweens and the component owns
 * the count, which is why they are stopped separately.
 */
#include "ui/UISuccessPanelCurrencyCount.h"

#include "core/GameManager.h"
#include "economy/CurrencyManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/Extentions.h"
#include "presentation/Haptics.h"

namespace rs {
namespace {
constexpr float kShrinkScale = 0.7f;
constexpr float kShakeStrength = 2.0f;
constexpr int kShakeVibrato = 25;
constexpr float kShakeRandomness = 90.0f;
}  // namespace

void UISuccessPanelCurrencyCount::DeclareFields(FieldList<UISuccessPanelCurrencyCount>& f) {
  f.Add("currencyCountText", &UISuccessPanelCurrencyCount::currencyCountText)
      .Add("currencyTextPrefix", &UISuccessPanelCurrencyCount::currencyTextPrefix)
      .Add("currencyAmountToDisplay", &UISuccessPanelCurrencyCount::currencyAmountToDisplay)
      .Add("currecyScaleCurve", &UISuccessPanelCurrencyCount::currecyScaleCurve)
      .Add("currencyCountImage", &UISuccessPanelCurrencyCount::currencyCountImage)
      .Method("AssignCurrencyAmountToDisplay", &UISuccessPanelCurrencyCount::AssignCurrencyAmountToDisplay)
      .Method("AssignCurrencyAmount", &UISuccessPanelCurrencyCount::AssignCurrencyAmount)
      .Method("AssignCurrencyCount", &UISuccessPanelCurrencyCount::AssignCurrencyCount);
}

RS_REGISTER_COMPONENT(UISuccessPanelCurrencyCount);

void UISuccessPanelCurrencyCount::Start() {
  if (GameManager* game = GameManager::Instance()) {
    game->OnLevelFinished.Add(this, &UISuccessPanelCurrencyCount::AssignCurrencyAmountToDisplay);
    game->OnSuccessPanelOpened.Add(this, &UISuccessPanelCurrencyCount::AssignCurrencyCount);
  }
}

// Without a currency manager the amount keeps its earlier value.
void UISuccessPanelCurrencyCount::AssignCurrencyAmountToDisplay() {
  if (const CurrencyManager* currency = CurrencyManager::Instance())
    currencyAmountToDisplay = currency->GetMultipliedTemporaryCurrencyCount();
}

void UISuccessPanelCurrencyCount::AssignCurrencyCountTexture(const std::string& sprite) {
  if (Image* image = currencyCountImage.Get()) image->sprite = sprite;
}

// With the prefix " $" the text begins "<sprite=0> $", followed by the shortened number.
std::string UISuccessPanelCurrencyCount::Label(int amount) const {
  return "<sprite=0>" + currencyTextPrefix + Extentions::ToStringShortenedNumber(amount, "0.0");
}

// The value is recorded even when no text is assigned, so shownValue() still follows the count.
void UISuccessPanelCurrencyCount::Show(int value) {
  shown_ = value;
  if (Text* text = currencyCountText.Get()) text->SetText(Label(value));
}

void UISuccessPanelCurrencyCount::AssignCurrencyCount() {
  // The money video runs it again: the new count starts over from 0.
  StopCoroutine(countUp_);
  countUp_ = StartCoroutine(CountUp());
}

Coroutine UISuccessPanelCurrencyCount::CountUp() {
  co_await Seconds(kStartDelay);
  Transform& t = transform();
  Show(0);
  // The shake and scale of an earlier run belong to the transform; left alive, they would pull
  // against the ones started below.
  Tweens::Kill(t);
  Tweens::Kill(this);  // a count still running from the last time
  Tweens::ShakePosition(t, kCountSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
  Tweens::Scale(t, kShrinkScale, kCountSeconds);
  // The callbacks run in later frames, so they hold a Ref and test it before touching the
  // component.
  Ref<UISuccessPanelCurrencyCount> self(this);
  Tweens::IntValue(0, currencyAmountToDisplay, kCountSeconds, [self](int v) {
    if (self) self->Show(v);
  })
      .SetTarget(this)
      .OnComplete([self] {
        if (!self) return;
        Transform& readout = self->transform();
        // The shake and the shrink last as long as the count, so one may still be active here;
        // both must end before the pop scales the same transform up to 1.2.
        Tweens::Kill(readout);
        Tweens::Scale(readout, kPopScale, kPopSeconds).SetEase(self->currecyScaleCurve).OnComplete([] {
          Haptics::Success();
        });
      });
}

}  // namespace rs
