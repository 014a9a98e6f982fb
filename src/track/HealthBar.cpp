/*
 * Shows a health value as a slider, a number and a trailing strip. InitializeHealthBar sets the
 * total that SetHealth later clamps to and divides by, so it comes first. SetHealth moves the
 * slider and number at once and tweens the strip to the same share over 0.45 s. Either call may
 * come before Start, so both look up missing widgets themselves.
 */
#include "track/HealthBar.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/Extentions.h"

namespace rs {

namespace {

constexpr float kHideTime = 0.2f;
constexpr float kSliderLead = 0.05f;  // the bar reads a little fuller than the share left
constexpr float kStripTime = 0.45f;
constexpr float kStripHeight = 0.35f;

}  // namespace

void HealthBar::DeclareFields(FieldList<HealthBar>& f) {
  f.Add("_whiteFollow", &HealthBar::_whiteFollow)
      .Add("healthBar", &HealthBar::healthBar)
      .Add("healthValueText", &HealthBar::healthValueText)
      .Add("_maxHealth", &HealthBar::_maxHealth)
      .Add("_currentHealth", &HealthBar::_currentHealth)
      .Method("InitializeHealthBar", &HealthBar::InitializeHealthBar)
      .Method("SetHealth", &HealthBar::SetHealth);
}

RS_REGISTER_COMPONENT(HealthBar);

void HealthBar::Start() {
  healthBar = GetComponentInChildren<Slider>(true);
  healthValueText = GetComponentInChildren<Text>(true);
}

// A bar set up before it first ran looks its widgets up then.
void HealthBar::FindWidgets() {
  if (!healthBar) healthBar = GetComponentInChildren<Slider>(true);
  if (!healthValueText) healthValueText = GetComponentInChildren<Text>(true);
}

// Sets the numbers and the text; the slider and strip are first moved by SetHealth.
void HealthBar::InitializeHealthBar(float totalHealth) {
  FindWidgets();
  _maxHealth = totalHealth;
  _currentHealth = totalHealth;
  if (Text* text = healthValueText.Get())
    text->SetText(Extentions::ToStringShortenedNumber(static_cast<int>(totalHealth)));
}

void HealthBar::SetHealth(float health) {
  FindWidgets();
  // The clamp makes overkill land on exactly 0, which the equality test below relies on.
  _currentHealth = std::clamp(health, 0.0f, _maxHealth);
  RectTransform* strip = _whiteFollow.Get();
  if (_currentHealth == 0.0f) {
    // This tween belongs to the bar's own transform, so the Kill calls on the strip further down
    // don't stop it.
    Tweens::Scale(transform(), 0.0f, kHideTime);
    if (strip) strip->transform().SetLocalScale(Vector3::zero());
  }
  // At 50 of 100 the slider is set to 0.55.
  if (Slider* bar = healthBar.Get()) bar->SetValue(_currentHealth / _maxHealth + kSliderLead);
  // The cast drops the fraction, so 12.7 is passed on as 12.
  if (Text* text = healthValueText.Get())
    text->SetText(Extentions::ToStringShortenedNumber(static_cast<int>(_currentHealth)));
  if (!strip) return;
  // The move tween is tied to the transform and the size tween to the strip, so each needs its own
  // Kill. A hit within 0.45 s of the last then starts from where the strip is now.
  Tweens::Kill(strip->transform());
  Tweens::Kill(strip);
  const float f = std::clamp(_currentHealth / _maxHealth, 0.0f, 1.0f);
  // Position and width change together to hold the left end still. At half health x is -0.5 and
  // the width 1, so a centred strip spans -1 to 0; at full health it spans -1 to 1.
  Tweens::LocalMoveX(strip->transform(), f - 1.0f, kStripTime);
  Tweens::Vector2To(
      strip, [strip] { return strip->sizeDelta; }, [strip](Vector2 v) { strip->SetSizeDelta(v); },
      Vector2{2.0f * f, kStripHeight}, kStripTime);
}

}  // namespace rs
