#pragma once
// Named easing shapes for tweens: each maps the time fraction 0..1 to a progress
// fraction that starts at 0 and ends at 1 (the back eases overshoot on the way).
namespace rs {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// How far the back eases overshoot by default (about 10 %).
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Progress of `ease` at time fraction t (t is not clamped; 0 gives 0 and 1 gives 1).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

/// Name of the ease as written in data files ("OutQuad"), and back; false when unknown.
const char* EaseName(Ease ease);
bool ParseEase(const char* name, Ease& out);

}  // namespace rs
