#pragma once
// The title pop of the panels: every visible character of a label bounces in turn —
// its scale punches, it hops up and back and it turns opaque white — each one a
// little after the one before, so the word ripples from left to right.
#include "platform/tween/TweenSequence.h"

namespace rs {

class Text;

class TextCharacterPop {
 public:
  TextCharacterPop() = delete;

  static constexpr float kScalePunch = 0.5f;
  static constexpr float kScaleSeconds = 0.6f;
  static constexpr int kScaleVibrato = 10;
  static constexpr float kHopHeight = 50.0f;
  static constexpr float kHopSeconds = 0.3f;
  static constexpr float kColorSeconds = 0.2f;

  /// Starts the ripple on `text`: character i (counting every character, visible or
  /// not) starts `stepDelay` × i seconds in. The sequence belongs to the label.
  static Sequence Play(Text& text, float stepDelay);
};

}  // namespace rs
