#include "platform/motion/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace rs {

void SplinePath::DeclareFields(FieldList<SplinePath>& f) {
  f.Add("points", &SplinePath::points).Add("closed", &SplinePath::closed);
}

RS_REGISTER_COMPONENT(SplinePath);

namespace {

// Knot spacing of the centripetal spline: the square root of the chord length.
// Coincident points would give a zero interval; `fallback` stands in for it.
float KnotInterval(Vector3 a, Vector3 b, float fallback) {
  const float t = std::sqrt((b - a).Magnitude());
  return t > 1e-4f ? t : fallback;
}

}  // namespace

void SplinePath::SetPoints(std::vector<Vector3> newPoints) {
  points = std::move(newPoints);
  changed_ = true;
}

void SplinePath::SetClosed(bool isClosed) {
  closed = isClosed;
  changed_ = true;
}

float SplinePath::length() const {
  EnsureBuilt();
  return lengths_.empty() ? 0.0f : lengths_.back();
}

void SplinePath::EnsureBuilt() const {
  // A changed point count is caught even without MarkChanged (cheap to check).
  const size_t expected = points.size() < 2 ? 0 : (closed ? points.size() : points.size() - 1);
  if (changed_ || !built_ || segments_.size() != expected || transform().version() != builtVersion_) Build();
}

void SplinePath::Build() const {
  const int n = static_cast<int>(points.size());
  const int count = n < 2 ? 0 : (closed ? n : n - 1);
  // Open ends continue straight on past the end points (mirrored neighbours), so the
  // path leaves its first point toward the second and arrives at the last the same way.
  auto at = [&](int i) -> Vector3 {
    if (closed) return points[static_cast<size_t>(((i % n) + n) % n)];
    if (i < 0) return points[0] * 2.0f - points[1];
    if (i >= n) return points[n - 1] * 2.0f - points[n - 2];
    return points[static_cast<size_t>(i)];
  };

  segments_.resize(static_cast<size_t>(count));
  for (int s = 0; s < count; ++s) {
    const Vector3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
    Segment& seg = segments_[static_cast<size_t>(s)];
    if ((p2 - p1).SqrMagnitude() < 1e-12f) {  // a repeated point: a segment of no length
      seg = {Vector3::zero(), Vector3::zero(), Vector3::zero(), p1};
      continue;
    }
    const float t1 = KnotInterval(p1, p2, 1.0f);
    const float t0 = KnotInterval(p0, p1, t1);
    const float t2 = KnotInterval(p2, p3, t1);
    // End tangents of the non-uniform Catmull-Rom segment, scaled to a unit parameter.
    const Vector3 m1 = ((p1 - p0) / t0 - (p2 - p0) / (t0 + t1) + (p2 - p1) / t1) * t1;
    const Vector3 m2 = ((p2 - p1) / t1 - (p3 - p1) / (t1 + t2) + (p3 - p2) / t2) * t1;
    // The cubic Hermite segment in power form.
    seg.a = p1 * 2.0f - p2 * 2.0f + m1 + m2;
    seg.b = p2 * 3.0f - p1 * 3.0f - m1 * 2.0f - m2;
    seg.c = m1;
    seg.d = p1;
  }

  // Entries spaced evenly in each segment's parameter, as many as the segment's
  // world length asks for (its polyline through a few points measures it well enough).
  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  lengths_.clear();
  params_.clear();
  lengths_.push_back(0.0f);
  params_.push_back(0.0f);
  if (count > 0) {
    Vector3 previous = toWorld.MultiplyPoint3x4(segments_[0].d);
    for (int s = 0; s < count; ++s) {
      const Segment& seg = segments_[static_cast<size_t>(s)];
      float rough = 0.0f;
      Vector3 q = toWorld.MultiplyPoint3x4(seg.Point(0.0f));
      for (int k = 1; k <= 4; ++k) {
        const Vector3 next = toWorld.MultiplyPoint3x4(seg.Point(k * 0.25f));
        rough += Vector3::Distance(q, next);
        q = next;
      }
      const int samples =
          std::clamp(static_cast<int>(std::ceil(rough / kSampleSpacing)), kMinSamples, kMaxSamples);
      for (int k = 1; k <= samples; ++k) {
        const float u = static_cast<float>(k) / samples;
        const Vector3 p = toWorld.MultiplyPoint3x4(seg.Point(u));
        lengths_.push_back(lengths_.back() + Vector3::Distance(previous, p));
        params_.push_back(static_cast<float>(s) + u);
        previous = p;
      }
    }
  }

  builtVersion_ = transform().version();
  built_ = true;
  changed_ = false;
}

SplineSample SplinePath::Evaluate(float distance) const {
  EnsureBuilt();
  const Transform& t = transform();
  if (segments_.empty()) {
    Vector3 p = points.empty() ? t.position() : t.TransformPoint(points[0]);
    return {p, t.forward()};
  }

  const float total = lengths_.back();
  // Also turns NaN into the start, so a bad distance never spreads into a position.
  const float d = distance >= 0.0f ? std::min(distance, total) : 0.0f;
  // The last entry at or before d.
  const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
  const size_t last = lengths_.size() - 2;
  size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(it - lengths_.begin() - 1, 0));
  if (i > last) i = last;
  const float span = lengths_[i + 1] - lengths_[i];
  const float f = span > 0.0f ? Mathf::Clamp01((d - lengths_[i]) / span) : 0.0f;

  const float g = params_[i] + (params_[i + 1] - params_[i]) * f;
  // An entry ending a segment carries its parameter 1, not the next segment's 0.
  const size_t s = std::min(static_cast<size_t>(params_[i]), segments_.size() - 1);
  const float u = Mathf::Clamp01(g - static_cast<float>(s));
  const Segment& seg = segments_[s];
  const Matrix4x4& toWorld = t.localToWorldMatrix();
  Vector3 tangent = toWorld.MultiplyVector(seg.Derivative(u)).Normalized();
  if (tangent == Vector3::zero()) tangent = t.forward();  // a segment of no length
  return {toWorld.MultiplyPoint3x4(seg.Point(u)), tangent};
}

}  // namespace rs
