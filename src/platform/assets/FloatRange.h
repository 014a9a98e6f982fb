#pragma once
// A value drawn between two bounds, as particle settings use: in files either a
// single number (always that value) or [min, max].
#include "platform/assets/Fields.h"
#include "platform/scene/Random.h"

namespace rs {

struct FloatRange {
  float min = 0.0f, max = 0.0f;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
  /// A uniform draw between the bounds.
  float Draw(RandomSource& random) const { return min == max ? min : random.Range(min, max); }
  constexpr bool operator==(const FloatRange&) const = default;
};

template <>
struct FieldCodec<FloatRange> {
  static bool Read(const Json& j, FloatRange& out, FieldReader& r) {
    if (j.is_number()) {
      float v = 0;
      if (!FieldCodec<float>::Read(j, v, r)) return false;
      out = FloatRange(v);
      return true;
    }
    float v[2];
    int n;
    if (!detail::ReadFloats(j, v, 2, 2, n, r, "a number or [min, max]")) return false;
    out = FloatRange(v[0], v[1]);
    return true;
  }
  static void Write(FloatRange v, Json& out, FieldWriter& w) {
    if (v.min == v.max) {
      FieldCodec<float>::Write(v.min, out, w);
    } else {
      const float f[] = {v.min, v.max};
      out = detail::WriteFloats(f, 2);
    }
  }
  static void Copy(FloatRange s, FloatRange& d, FieldCopier&) { d = s; }
};

}  // namespace rs
