/*
 * Turns a time fraction into eased progress and converts eases to and from their names. EaseValue
 * settles the exact ends first, then picks a formula; the three bounce eases share one helper.
 * Both name functions search the same table, so the two directions agree.
 */
#include "platform/math/Ease.h"

#include <cmath>
#include <cstring>

#include "platform/math/Math.h"

namespace rs {

namespace {
constexpr float kHalfPi = Mathf::PI * 0.5f;

// Four parabolas with the same steepness, each shifted to its own low point. Since n equals d
// squared, the first reaches 1 at t = 1/d, and the second starts there at 0.25 + 0.75 = 1, so the
// pieces join.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

struct NamedEase {
  const char* name;
  Ease ease;
};
// An ease without a row here would be written as "Linear" by EaseName and refused by ParseEase.
constexpr NamedEase kNames[] = {
    {"Linear", Ease::Linear},       {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InBack", Ease::InBack},     {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack}, {"InBounce", Ease::InBounce},   {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};
}  // namespace

float EaseValue(Ease ease, float t, float s) {
  // The ends are exact so that a finished tween lands on its end value.
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: {
      // The halves mirror each other and meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives
      // 0.875.
      if (t < 0.5f) return 2.0f * t * t;
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * 0.5f;
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { const float u = 1.0f - t; return 1.0f - u * u * u; }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u * 0.5f;
    }
    // The subtracted term wins early on, so progress dips below 0: t = 0.5 with the default s
    // gives about -0.088.
    case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, which would halve the overshoot; the larger c makes up
      // for it, keeping about 10 % at the default s.
      const float c = s * 1.525f;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((c + 1.0f) * u - c) * 0.5f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((c + 1.0f) * u + c) + 2.0f) * 0.5f;
    }
    // An ease-in is the ease-out run backwards and upside down.
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  return t;
}

const char* EaseName(Ease ease) {
  for (const auto& n : kNames)
    if (n.ease == ease) return n.name;
  return "Linear";
}

bool ParseEase(const char* name, Ease& out) {
  // Names must match exactly, including case; on failure out is left unchanged.
  if (!name) return false;
  for (const auto& n : kNames)
    if (std::strcmp(n.name, name) == 0) { out = n.ease; return true; }
  return false;
}

}  // namespace rs
