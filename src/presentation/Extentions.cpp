/*
 * Turns numbers and durations into short display texts and starts tween sets that carry one
 * transform to another's pose. Both shortened-number overloads pick a unit by size, divide, and
 * let FormatFloat write the digits. FormatFloat chooses between the shortest form and a fixed
 * number of decimals, and falls back to the shortest form when it does not know the format.
 */
#include "presentation/Extentions.h"

#include <charconv>

#include "core/NumberFormat.h"
#include "platform/core/FloatText.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace rs {
namespace {

// Decimals asked for by a fixed format ("0" → 0, "0.0" → 1, "0.00" → 2, …);
// -1 for anything else.
int FixedDecimals(std::string_view format) {
  // Tested first because the length check below would refuse it. "0." is refused as too short,
  // while "0.00" has four characters and gives 4 - 2 = 2.
  if (format == "0") return 0;
  if (format.size() < 3 || format.substr(0, 2) != "0.") return -1;
  for (char c : format.substr(2))
    if (c != '0') return -1;
  return static_cast<int>(format.size() - 2);
}

std::string Shortest(float value) {
  if (value == 0) value = 0;  // no "-0"
  char buf[64];
  auto [end, ec] = ToChars(buf, buf + sizeof(buf), value, std::chars_format::general);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string TwoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string Extentions::FormatFloat(float value, std::string_view format) {
  if (format.empty()) return Shortest(value);
  const int decimals = FixedDecimals(format);
  if (decimals < 0) {
    Log::Error("Extentions: unknown number format \"" + std::string(format) + "\"; the shortest form is used");
    return Shortest(value);
  }
  return NumberFormat::Fixed(value, decimals);
}

std::string Extentions::ToStringShortenedNumber(int number, std::string_view format) {
  // Negative numbers end here whatever their size, so -5000 is written in full. An int needs at
  // most 11 characters, so the buffer cannot run out.
  if (number <= 999) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), number);
    return std::string(buf, end);
  }
  const float f = static_cast<float>(number);
  if (number <= 999'999) return FormatFloat(f / 1000.0f, format) + "K";
  if (number <= 999'999'999) return FormatFloat(f / 1000000.0f, format) + "M";
  return FormatFloat(f / 1000000000.0f, format) + "B";
}

std::string Extentions::ToStringShortenedNumber(float number, std::string_view format) {
  // Negative values take this path too and get no unit.
  if (number < 1000.0f) return FormatFloat(number, format);
  if (number < 1000000.0f) return FormatFloat(number / 1000.0f, format) + "K";
  if (number < 1000000000.0f) return FormatFloat(number / 1000000.0f, format) + "M";
  return FormatFloat(number / 1000000000.0f, format) + "B";
}

std::string Extentions::ToStringTime(int seconds) {
  if (seconds <= 59) return std::to_string(seconds);
  if (seconds <= 3599) return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
  // `%` and `/` bind equally and run left to right, so the minutes are (seconds % 3600) / 60. For
  // 7265: 2 hours, 65 / 60 = 1 minute, 5 seconds, giving "2:01:05".
  return std::to_string(seconds / 3600) + ":" + TwoDigits(seconds % 3600 / 60) + ":" + TwoDigits(seconds % 60);
}

std::vector<Transform*> Extentions::GetChildren(const Transform& parent) { return parent.children(); }

void Extentions::DOTranslate(Transform& trn, const Transform& target, float duration, Ease ease, float delay) {
  Tweens::Move(trn, target.position(), duration).SetEase(ease).SetDelay(delay);
  Tweens::Rotate(trn, target.rotation(), duration).SetEase(ease).SetDelay(delay);
  // Scale is local here as well as in DOLocalTranslate, so under parents of different scale the
  // two objects can still end up different in size.
  Tweens::Scale(trn, target.localScale(), duration).SetEase(ease).SetDelay(delay);
}

void Extentions::DOLocalTranslate(Transform& trn, const Transform& target, float duration, Ease ease, float delay) {
  Tweens::LocalMove(trn, target.localPosition(), duration).SetEase(ease).SetDelay(delay);
  Tweens::LocalRotate(trn, target.localRotation(), duration).SetEase(ease).SetDelay(delay);
  Tweens::Scale(trn, target.localScale(), duration).SetEase(ease).SetDelay(delay);
}

}  // namespace rs
