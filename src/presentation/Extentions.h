#pragma once
// Small utilities the whole game shares: the short number format used for hit
// points, money and prices, a clock format, child lists, random picks, copies of
// arrays and transform tweens toward another transform.
//
// Number texts never follow the C or C++ locale: the decimal separator is always
// '.', so a price reads the same on every device (and in every test run).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/math/Ease.h"
#include "platform/scene/Random.h"

namespace rs {

class Transform;

class Extentions {
 public:
  Extentions() = delete;

  /// Up to 999 the plain integer; then thousands ("K"), millions ("M") and
  /// billions ("B") as a float in `format`: "" the shortest text that reads back
  /// as the same float ("1.234K"), "0" / "0.0" / "0.00" … that many decimals,
  /// halves away from zero ("1.3K" for 1250 with "0.0"). 999 999 stays in
  /// thousands ("1000.0K").
  static std::string ToStringShortenedNumber(int number, std::string_view format = "");
  /// The same with float thresholds; below 1000 the float itself is formatted.
  static std::string ToStringShortenedNumber(float number, std::string_view format = "");
  /// A float in `format` ("" shortest, "0.0" fixed decimals) with '.' as the separator.
  static std::string FormatFloat(float value, std::string_view format);

  /// Up to 59 the number alone ("45"); to 3599 "mm:ss" ("05:07"); beyond "h:mm:ss" ("1:02:03").
  static std::string ToStringTime(int seconds);

  /// The parent's direct children, in order.
  static std::vector<Transform*> GetChildren(const Transform& parent);

  /// A new list holding the array's elements in order.
  template <class T, std::size_t N>
  static std::vector<T> ToList(const std::array<T, N>& array) {
    return std::vector<T>(array.begin(), array.end());
  }
  template <class T, std::size_t N>
  static std::vector<T> ToList(const T (&array)[N]) {
    return std::vector<T>(array, array + N);
  }

  /// An element at a uniformly random index, drawn from the game's random source.
  /// An empty list is the caller's mistake: it is logged and T{} comes back.
  template <class T>
  static T RandomElement(const std::vector<T>& list) {
    return PickFrom(list.data(), list.size());
  }
  template <class T, std::size_t N>
  static T RandomElement(const std::array<T, N>& array) {
    return PickFrom(array.data(), N);
  }
  template <class T, std::size_t N>
  static T RandomElement(const T (&array)[N]) {
    return PickFrom(array, N);
  }

  /// Three tweens started together, each with `ease` and `delay`: world position,
  /// world rotation and scale of `trn` to those of `target` (read now).
  static void DOTranslate(Transform& trn, const Transform& target, float duration, Ease ease = Ease::InOutQuad,
                          float delay = 0);
  /// The same with local position, local rotation and scale.
  static void DOLocalTranslate(Transform& trn, const Transform& target, float duration, Ease ease = Ease::InOutQuad,
                               float delay = 0);

 private:
  template <class T>
  static T PickFrom(const T* items, std::size_t count) {
    if (count == 0) {
      Log::Error("Extentions::RandomElement: the list is empty");
      return T{};
    }
    return items[static_cast<std::size_t>(Random::Range(0, static_cast<int>(count)))];
  }
};

}  // namespace rs
