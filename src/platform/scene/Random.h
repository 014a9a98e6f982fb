#pragma once
// Seedable random source. The same seed gives the same sequence on every machine.
#include <cstdint>

#include "platform/math/Math.h"

namespace rs {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(uint64_t seed);
  /// Next raw 32 random bits.
  uint32_t NextU32();
  /// Uniform float in [a, b] (both ends included; order of a and b does not matter).
  float Range(float a, float b);
  /// Uniform int in [a, b) (b excluded); returns a when b <= a.
  int Range(int a, int b);
  /// Uniform float in [0, 1].
  float Value();
  /// Uniform point inside the unit sphere.
  Vector3 InsideUnitSphere();
  /// Uniform point inside the unit circle.
  Vector2 InsideUnitCircle();

 private:
  uint64_t s_[2];
};

/// Static access to the current world's random source.
class Random {
 public:
  static void InitState(uint64_t seed);
  static float Range(float a, float b);
  static int Range(int a, int b);
  static float value();
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static RandomSource& Source();
};

}  // namespace rs
