#pragma once
// A smooth path through a list of points, for objects that travel along it
// (SplineFollower). The curve is a centripetal Catmull-Rom spline: it passes
// through every point, never overshoots into loops or cusps between close
// points, and an open path starts exactly at the first point and ends at the last.
//
// Points are in the object's own space, so moving, turning or scaling the object
// moves the whole path. Positions along the path are asked by travelled distance
// in world units: an arc-length table, built again whenever the points or the
// object's pose change, turns a distance into a place on the curve in O(log n)
// without allocating.
#include <cstdint>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

/// A place on a path: world position and the world direction of travel (unit length).
struct SplineSample {
  Vector3 position;
  Vector3 tangent;
};

class SplinePath : public Component {
 public:
  static void DeclareFields(FieldList<SplinePath>& f);

  /// Control points in the object's space; the curve passes through each. At least
  /// two make a path. After changing `points` or `closed` directly, call MarkChanged.
  std::vector<Vector3> points;
  /// The path runs from the last point back to the first.
  bool closed = false;

  /// Replaces the control points.
  void SetPoints(std::vector<Vector3> newPoints);
  /// Opens or closes the path.
  void SetClosed(bool isClosed);
  /// Tells the path that `points` or `closed` were changed in place.
  void MarkChanged() { changed_ = true; }

  /// Length of the path in world units (0 with fewer than two points).
  float length() const;
  /// The place `distance` world units from the start (clamped to [0, length]).
  /// With fewer than two points: the object's position (or the one point) and its forward axis.
  SplineSample Evaluate(float distance) const;
  Vector3 EvaluatePosition(float distance) const { return Evaluate(distance).position; }
  Vector3 EvaluateTangent(float distance) const { return Evaluate(distance).tangent; }

  /// Spacing of the arc-length table in world units (a segment gets at least
  /// kMinSamples entries and at most kMaxSamples): fine enough that travel by
  /// distance keeps an even speed within a fraction of a percent.
  static constexpr float kSampleSpacing = 0.1f;
  static constexpr int kMinSamples = 8;
  static constexpr int kMaxSamples = 1024;

 private:
  // One curve segment as a cubic in its own parameter u in [0, 1] (object space).
  struct Segment {
    Vector3 a, b, c, d;  // p(u) = ((a u + b) u + c) u + d
    Vector3 Point(float u) const { return ((a * u + b) * u + c) * u + d; }
    Vector3 Derivative(float u) const { return (a * (3.0f * u) + b * 2.0f) * u + c; }
  };

  void EnsureBuilt() const;
  void Build() const;

  mutable bool changed_ = true;
  mutable bool built_ = false;
  mutable uint32_t builtVersion_ = 0;
  mutable std::vector<Segment> segments_;
  // The arc-length table: cumulative world length at each entry, and where the entry
  // lies on the curve as segment index + parameter.
  mutable std::vector<float> lengths_;
  mutable std::vector<float> params_;
};

}  // namespace rs
