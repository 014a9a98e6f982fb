/*
 * Builds one sequence that sends a wave through a text: each visible character gets a scale punch,
 * a hop and a blend to white, starting at stepDelay times its index.
 */
#include "presentation/TextCharacterPop.h"

#include "platform/core/Object.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace rs {

Sequence TextCharacterPop::Play(Text& text, float stepDelay) {
  Sequence all = Tweens::NewSequence().SetTarget(&text);
  // The callbacks run after Play has returned, so they hold a Ref and test it, doing nothing once
  // the text is gone.
  Ref<Text> label(&text);
  const int count = text.characterCount();
  for (int i = 0; i < count; ++i) {
    // A skipped character still uses up its index: in "A B" with a delay of 0.1, B starts at 0.2.
    if (!text.IsCharacterVisible(i)) continue;
    const float start = stepDelay * static_cast<float>(i);
    // The scale is a single number, carried in x with y left at 0.
    auto scale = Tweens::Vector2Punch(
        nullptr, [label, i] { return label ? Vector2(label->GetCharacterScale(i), 0) : Vector2(); },
        [label, i](Vector2 v) {
          if (label) label->SetCharacterScale(i, v.x);
        },
        Vector2(kScalePunch, 0), kScaleSeconds, kScaleVibrato, 0);
    auto hop = Tweens::Vector2Punch(
        nullptr, [label, i] { return label ? label->GetCharacterOffset(i) : Vector2(); },
        [label, i](Vector2 v) {
          if (label) label->SetCharacterOffset(i, v);
        },
        Vector2(0, kHopHeight), kHopSeconds, 0, 0);
    auto color = Tweens::ColorTo(
        nullptr, [label, i] { return label ? label->GetCharacterColor(i) : Color::white(); },
        [label, i](Color c) {
          if (label) label->SetCharacterColor(i, c);
        },
        Color::white(), kColorSeconds);
    all.Insert(start, scale).Insert(start, hop).Insert(start, color);
  }
  return all;
}

}  // namespace rs
