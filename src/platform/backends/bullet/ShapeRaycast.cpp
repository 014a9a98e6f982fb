/*
 * Finds the distance and surface normal where a ray enters a box, sphere or capsule. Cast picks
 * the test by shape; the capsule test reuses the sphere test for its two ends. Distances are ray
 * parameters, so they are world lengths only while the direction has unit length. The hit is
 * written only on success, so a miss leaves the caller's value alone.
 */
#include "platform/backends/bullet/ShapeRaycast.h"

#include <cmath>

namespace rs {
namespace {
Vector3 Axis(int axis) { return axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward()); }
}  // namespace

bool ShapeRaycast::Cast(const ColliderGeometry& g, Vector3 origin, Vector3 direction, float maxDistance,
                        ShapeRayHit& hit) {
  switch (g.shape) {
    case ColliderShape::Box: return Box(g, origin, direction, maxDistance, hit);
    case ColliderShape::Sphere: return Sphere(g.position, g.radius, origin, direction, maxDistance, hit);
    case ColliderShape::Capsule: return Capsule(g, origin, direction, maxDistance, hit);
  }
  return false;
}

bool ShapeRaycast::Box(const ColliderGeometry& g, Vector3 origin, Vector3 direction, float maxDistance,
                       ShapeRayHit& hit) {
  // Slabs in the box's own frame.
  const Quaternion toLocal = Quaternion::Inverse(g.rotation);
  const Vector3 o = toLocal * (origin - g.position);
  // Rotation keeps the direction's length, so distances found in the box's frame hold in the world
  // too.
  const Vector3 d = toLocal * direction;
  float enter = -INFINITY, exit = INFINITY;
  int enterAxis = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const float h = g.halfExtents[i];
    if (std::fabs(o[i]) > h) inside = false;
    // A ray parallel to this pair of faces is decided by position alone; dividing would give 0/0
    // for an origin lying on a face.
    if (d[i] == 0.0f) {
      if (std::fabs(o[i]) > h) return false;
      continue;
    }
    float t1 = (-h - o[i]) / d[i];
    float t2 = (h - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    // The ray is in the box from the last slab entry to the first slab exit. With half size 1, an
    // origin at z = -5 and a direction of +z, the z slab gives 4 and 6, so the hit is at 4 with
    // normal -z.
    if (t1 > enter) {
      enter = t1;
      enterAxis = i;
    }
    if (t2 < exit) exit = t2;
    if (enter > exit) return false;
  }
  if (inside || enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
  Vector3 n;
  n[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
  hit.distance = enter;
  hit.normal = g.rotation * n;
  return true;
}

bool ShapeRaycast::Sphere(Vector3 center, float radius, Vector3 origin, Vector3 direction, float maxDistance,
                          ShapeRayHit& hit) {
  // Written this way round the test also turns away NaN, and it guards the division by the radius
  // below.
  if (!(radius > 0)) return false;
  const Vector3 oc = origin - center;
  const float c = Vector3::Dot(oc, oc) - radius * radius;
  if (c <= 0) return false;  // starts inside
  const float b = Vector3::Dot(oc, direction);
  if (b > 0) return false;   // points away
  // With a unit direction the quadratic is t² + 2bt + c = 0. A sphere of radius 1 centred 5 ahead
  // gives b = -5, c = 24, disc = 1 and t = 4.
  const float disc = b * b - c;
  if (disc < 0) return false;
  const float t = -b - std::sqrt(disc);
  if (t < 0 || t > maxDistance) return false;
  hit.distance = t;
  hit.normal = (oc + direction * t) / radius;
  return true;
}

bool ShapeRaycast::Capsule(const ColliderGeometry& g, Vector3 origin, Vector3 direction, float maxDistance,
                           ShapeRayHit& hit) {
  const Vector3 axis = g.rotation * Axis(g.axis);
  const Vector3 a = g.position - axis * g.halfHeight;
  const Vector3 ba = axis * (2.0f * g.halfHeight);
  const float r = g.radius;
  const Vector3 oa = origin - a;
  const float baba = Vector3::Dot(ba, ba);
  const float baoa = Vector3::Dot(ba, oa);
  // Starts inside: the origin is within r of the segment.
  const float along = baba > 0 ? Mathf::Clamp(baoa / baba, 0.0f, 1.0f) : 0.0f;
  if ((oa - ba * along).SqrMagnitude() <= r * r) return false;

  // The first entry into a union of convex pieces is the earliest entry into any piece:
  // the side of the cylinder between the end circles, and the two end spheres.
  bool found = false;
  ShapeRayHit best;
  best.distance = maxDistance;
  const float bard = Vector3::Dot(ba, direction);
  const float qa = baba - bard * bard;
  // qa shrinks to zero as the ray turns parallel to the axis; such a ray can enter only through an
  // end sphere, so the side is skipped before dividing by qa.
  if (baba > 0 && qa > 1e-12f * baba) {
    const float rdoa = Vector3::Dot(direction, oa);
    const float qb = baba * rdoa - baoa * bard;
    const float qc = baba * Vector3::Dot(oa, oa) - baoa * baoa - r * r * baba;
    const float h = qb * qb - qa * qc;
    if (h >= 0) {
      const float t = (-qb - std::sqrt(h)) / qa;
      const float y = baoa + t * bard;
      // y is the hit's place along the axis times the segment's length, so 0 to baba covers the
      // side. For a segment of length 2, a hit 0.5 from a gives y = 1 of 4, a quarter of the way.
      if (t >= 0 && t <= best.distance && y > 0 && y < baba) {
        const Vector3 p = oa + direction * t;
        best.distance = t;
        best.normal = (p - ba * (y / baba)) / r;
        found = true;
      }
    }
  }
  ShapeRayHit cap;
  // Whole spheres are enough for the ends, since their inner halves lie within the cylinder and
  // cannot be entered before its side. Passing best.distance drops later hits.
  if (Sphere(a, r, origin, direction, best.distance, cap) && (!found || cap.distance < best.distance)) {
    best = cap;
    found = true;
  }
  if (Sphere(a + ba, r, origin, direction, best.distance, cap) && (!found || cap.distance < best.distance)) {
    best = cap;
    found = true;
  }
  if (found) hit = best;
  return found;
}

}  // namespace rs
