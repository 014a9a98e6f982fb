/*
 * Makes short-lived copies of a text template, places them and animates them up and out. A launch
 * stops this component's coroutines, finds missing scene parts, may shrink the previous text, then
 * gets a copy from NewText and hands it to Animate. `currentCollectingText` links one launch to
 * the next, and `lastValue` carries the count between counting launches. The copy's removal is
 * timed when it is made, separately from its tweens, so lifetime and animation times must fit
 * together.
 */
#include "presentation/FloatingText.h"


#include "platform/assets/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace rs {
namespace {

constexpr float kGrowScale = 1.4f;
constexpr float kGrowSeconds = 0.4f;
constexpr float kRiseSeconds = 0.3f;
constexpr float kFadeSeconds = 0.3f;

}  // namespace

void FloatingText::DeclareFields(FieldList<FloatingText>& f) {
  f.Add("collectingText", &FloatingText::collectingText)
      .Add("rectTransform", &FloatingText::rectTransform)
      .Add("currentCollectingText", &FloatingText::currentCollectingText)
      .Add("lastValue", &FloatingText::lastValue)
      .Add("uiCamera", &FloatingText::uiCamera);
}

void FloatingText::Start() { TakeSceneParts(); }

void FloatingText::TakeSceneParts() {
  // Only empty references are looked up, so parts assigned in the scene are kept.
  if (!rectTransform) rectTransform = GetComponent<RectTransform>();
  if (!uiCamera)
    if (GameObject* ui = gameObject().world().FindWithTag("UI Camera")) uiCamera = ui->GetComponent<Camera>();
}

void FloatingText::Launch(const std::string& text, Color color, Vector3 worldPos, bool reuse, float fadeOutDelay) {
  StopAllCoroutines();
  TakeSceneParts();
  // Has to come before NewText, which replaces the current text; afterwards the new text would be
  // the one shrunk.
  if (reuse) ShrinkPrevious(0.15f);
  // Rise and fade take 0.3 s each, so the text is gone after delay + 0.6 s and the extra second
  // leaves 0.4 s to spare. Longer animation times need a longer lifetime here.
  Text* label = NewText(fadeOutDelay + 1.0f, text, color);
  if (!label) return;
  // World → screen through the main camera, then into this widget's own space.
  // Screen canvases draw in screen pixels without a camera, so the conversion
  // takes none; uiCamera is kept for a canvas that would render through it.
  const Vector2 screen = RectTransformUtility::WorldToScreenPoint(Camera::Main(), worldPos);
  Vector2 local = screen;
  if (RectTransform* rect = rectTransform.Get())
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, nullptr, local);
  label->transform().SetLocalPosition({local.x, local.y, 0});
  Animate(*label, 200.0f, fadeOutDelay);
}

void FloatingText::Launch(int text, Color color, Vector3 worldPos, bool reuse, const std::string& prefix,
                          const std::string& postfix) {
  StopAllCoroutines();
  TakeSceneParts();
  if (reuse) ShrinkPrevious(0.5f);
  const int total = Mathf::SaturatingAdd(text, lastValue);
  Text* label = NewText(1.0f, prefix + std::to_string(total) + postfix, color);
  // Stored before the null test, so the count moves on even when no text could be made.
  lastValue = total;
  if (!label) return;
  // A widget's world point is its screen pixel.
  const Vector2 screen = RectTransformUtility::WorldToScreenPoint(Camera::Main(), worldPos);
  label->transform().SetPosition({screen.x, screen.y, 0});
  // The rise scales with the screen: 80 pixels at a height of 1920. The fade ends 0.8 s after
  // launch, inside the 1 s lifetime.
  Animate(*label, static_cast<float>(Screen::height()) / 24.0f, 0.2f);
}

void FloatingText::LaunchScreenPos(const std::string& text, Color color, Vector3 screenPos) {
  StopAllCoroutines();
  TakeSceneParts();
  Text* label = NewText(1.0f, text, color);
  if (!label) return;
  label->transform().SetLocalPosition(screenPos);
  Animate(*label, 30.0f, 0.2f);
}

Text* FloatingText::NewText(float lifetime, const std::string& text, Color color) {
  GameObject* copy = collectingText.Instantiate(&transform());
  if (!copy) return nullptr;
  // Scheduled before the label is looked up, so a copy without a Text is removed as well.
  copy->world().Destroy(copy, lifetime);
  Text* label = copy->GetComponentInChildren<Text>();
  currentCollectingText = label;
  if (!label) return nullptr;
  label->color = color;
  label->SetText(text);
  return label;
}

void FloatingText::ShrinkPrevious(float seconds) {
  Text* previous = currentCollectingText.Get();
  if (!previous) return;
  // Growth and rise are bound to the transform, the fade to the text itself, so both targets need
  // a kill before the shrink starts.
  Tweens::Kill(previous->transform());
  Tweens::Kill(previous);
  Tweens::Scale(previous->transform(), 0.0f, seconds);
}

void FloatingText::Animate(Text& text, float rise, float fadeDelay) {
  Transform& t = text.transform();
  Tweens::Scale(t, kGrowScale, kGrowSeconds);
  Ref<FloatingText> self(this);
  Ref<Text> label(&text);
  Tweens::MoveY(t, t.position().y + rise, kRiseSeconds)
      .SetEase(Ease::OutQuad)
      .OnComplete([self, label, fadeDelay] {
        // The rise of a message text resets the count as well. Counting launches add up only while
        // they come before a rise completes, which takes 0.3 s.
        if (FloatingText* owner = self.Get()) owner->lastValue = 0;
        Text* shown = label.Get();
        if (!shown) return;
        // The text is the fade's target, so the fade dies with it.
        Tweens::AlphaTo(
            shown, [shown] { return shown->color; }, [shown](Color c) { shown->color = c; }, 0.0f, kFadeSeconds)
            .SetDelay(fadeDelay);
      });
}

RS_REGISTER_COMPONENT(FloatingText);

}  // namespace rs
