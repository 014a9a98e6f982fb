#pragma once
// A keyframed curve: designers draw easing shapes and value ramps as keys with
// tangents; the curve is evaluated with cubic Hermite segments between keys.
#include <vector>

namespace rs {

/// One key of a curve: a value at a time, with the slopes arriving and leaving.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Curve from keys in any order (they are sorted by time).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Smooth step from (t0, v0) to (t1, v1) with flat ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// Constant value between t0 and t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  /// Value at time t. Before the first key the first value holds, after the last key
  /// the last value; an infinite tangent makes the segment a step. An empty curve reads 0.
  float Evaluate(float t) const;

  /// Adds a key keeping the keys sorted (after any key of the same time); returns its index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  /// Removes every key (keeps the storage).
  void Clear() { keys_.clear(); }

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool empty() const { return keys_.empty(); }
  /// Time of the first / last key (0 when empty).
  float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace rs
