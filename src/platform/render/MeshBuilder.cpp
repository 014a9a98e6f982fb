/*
 * Appends solids and flat shapes to a mesh. A box is six rectangles; the round shapes describe an
 * outline from bottom to top and hand it to AddRevolved, which spins it around an axis. Points go
 * in through Vertex, and Triangle settles the winding from their normals, so a new shape must
 * supply normals that point outwards before it joins its vertices.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>

namespace rs {

namespace {
// A right-handed-looking frame whose y axis runs from `from` to `to`.
void FrameAlong(Vector3 from, Vector3 to, Vector3& x, Vector3& y, Vector3& z) {
  y = (to - from).Normalized();
  if (y.SqrMagnitude() < 1e-12f) y = Vector3::up();
  // Crossing an almost vertical axis with up would give next to nothing, so forward takes over.
  // For a straight upward axis this makes x (-1, 0, 0) and z (0, 0, -1).
  Vector3 hint = std::fabs(y.y) < 0.99f ? Vector3::up() : Vector3::forward();
  x = Vector3::Cross(hint, y).Normalized();
  z = Vector3::Cross(x, y).Normalized();
}
}  // namespace

uint32_t MeshBuilder::Vertex(Vector3 p, Vector3 n) {
  mesh_.positions.push_back(p);
  mesh_.normals.push_back(n.Normalized());
  // The bone goes in with the vertex, so that bones stays in step with positions in a skinned
  // mesh.
  if (skinned_) mesh_.bones.push_back(bone_);
  return uint32_t(mesh_.positions.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  const auto& p = mesh_.positions;
  Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
  // The limit is on the squared cross product: legs of 0.001 at a right angle give 1e-12 and stay,
  // legs of 0.0001 give 1e-16 and are dropped.
  if (face.SqrMagnitude() < 1e-14f) return;  // no area: nothing to draw
  Vector3 n = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
  // Corners (0,0,0), (1,0,0), (0,1,0) have a cross product along +z; with normals along -z the dot
  // product is -3, so b and c change places.
  if (Vector3::Dot(face, n) < 0) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// Each face gets four vertices of its own, 24 in all, because a shared corner could hold only one
// normal.
void MeshBuilder::AddBox(Vector3 c, Vector3 size) {
  Vector3 h = size * 0.5f;
  const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int axis = 0; axis < 3; ++axis) {
    // The axes rotate: axis 1 takes up as the normal, with forward and right as its sides.
    Vector3 n = axes[axis], u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
    float hn = h[axis], hu = h[(axis + 1) % 3], hv = h[(axis + 2) % 3];
    for (float side : {1.0f, -1.0f})
      AddRectangle(c + n * (hn * side), u * hu, v * hv, n * side);
  }
}

void MeshBuilder::AddRectangle(Vector3 c, Vector3 hu, Vector3 hv, Vector3 normal) {
  // hu and hv are half sides, and the corners are taken in order around the edge.
  uint32_t a = Vertex(c - hu - hv, normal), b = Vertex(c + hu - hv, normal);
  uint32_t d = Vertex(c + hu + hv, normal), e = Vertex(c - hu + hv, normal);
  Quad(a, b, d, e);
}

void MeshBuilder::AddRevolved(const ProfilePoint* profile, int count, int segments, Vector3 origin, Vector3 ax,
                              Vector3 ay, Vector3 az, Vector3 scale) {
  // Each profile point becomes a pole vertex (radius 0) or a ring of vertices.
  uint32_t prevStart = 0;
  bool prevPole = false;
  for (int i = 0; i < count; ++i) {
    const ProfilePoint& pp = profile[i];
    bool pole = pp.radius <= 0.0f;
    uint32_t start = uint32_t(mesh_.positions.size());
    int n = pole ? 1 : segments;
    for (int s = 0; s < n; ++s) {
      float a = 2.0f * Mathf::PI * float(s) / float(segments);
      float cx = std::cos(a), cz = std::sin(a);
      Vector3 lp{pp.radius * cx * scale.x, pp.height * scale.y, pp.radius * cz * scale.z};
      // Dividing by the scale keeps normals perpendicular to a stretched surface, where
      // multiplying would tilt them. No component of the scale may be zero; Vertex restores unit
      // length.
      Vector3 ln{pp.normalR * cx / scale.x, pp.normalY / scale.y, pp.normalR * cz / scale.z};
      Vertex(origin + ax * lp.x + ay * lp.y + az * lp.z, ax * ln.x + ay * ln.y + az * ln.z);
    }
    if (i > 0) {
      const ProfilePoint& q = profile[i - 1];
      bool samePlace = q.radius == pp.radius && q.height == pp.height;
      if (!samePlace && !(pole && prevPole)) {
        for (int s = 0; s < segments; ++s) {
          // The last segment joins back to the first vertex of the ring: of 12 segments, s = 11
          // pairs with t = 0.
          int t = (s + 1) % segments;
          if (prevPole) Triangle(prevStart, start + s, start + t);
          else if (pole) Triangle(prevStart + s, prevStart + t, start);
          else Quad(prevStart + s, prevStart + t, start + t, start + s);
        }
      }
    }
    prevStart = start;
    prevPole = pole;
  }
}

void MeshBuilder::AddEllipsoid(Vector3 center, Vector3 radii, int rings, int segments) {
  // Room for the 64 rings allowed below plus the closing pole.
  ProfilePoint profile[65];
  rings = Mathf::Clamp(rings, 2, 64);
  for (int i = 0; i <= rings; ++i) {
    float phi = Mathf::PI * float(i) / float(rings);  // 0 at the bottom pole
    float r = std::sin(phi), y = -std::cos(phi);
    // Both ends get a radius of exactly 0, so AddRevolved sees poles however sin rounds near pi.
    profile[i] = {i == 0 || i == rings ? 0.0f : r, y, r, y};
  }
  AddRevolved(profile, rings + 1, segments, center, Vector3::right(), Vector3::up(), Vector3::forward(), radii);
}

void MeshBuilder::AddSphere(Vector3 center, float radius, int rings, int segments) {
  AddEllipsoid(center, Vector3::one() * radius, rings, segments);
}

void MeshBuilder::AddCapsule(Vector3 from, Vector3 to, float radius, int segments, int capRings) {
  Vector3 ax, ay, az;
  FrameAlong(from, to, ax, ay, az);
  float len = (to - from).Magnitude();
  // Two caps of at most 31 + 1 points each just fill the 64 places of the profile.
  capRings = Mathf::Clamp(capRings, 1, 31);
  ProfilePoint profile[64];
  int n = 0;
  // Bottom cap from its pole to the equator, then the top cap from the equator to its pole.
  for (int i = 0; i <= capRings; ++i) {
    float phi = 0.5f * Mathf::PI * float(i) / float(capRings);
    float r = std::sin(phi), y = -std::cos(phi);
    profile[n++] = {i == 0 ? 0.0f : r * radius, y * radius, r, y};
  }
  // This cap begins at the radius where the lower one ended but len higher, so the band between
  // the two forms the straight side.
  for (int i = 0; i <= capRings; ++i) {
    float phi = 0.5f * Mathf::PI * (1.0f + float(i) / float(capRings));
    float r = std::sin(phi), y = -std::cos(phi);
    profile[n++] = {i == capRings ? 0.0f : r * radius, len + y * radius, r, y};
  }
  AddRevolved(profile, n, segments, from, ax, ay, az, Vector3::one());
}

void MeshBuilder::AddTube(Vector3 from, Vector3 to, float radius, int segments) {
  Vector3 ax, ay, az;
  FrameAlong(from, to, ax, ay, az);
  float len = (to - from).Magnitude();
  // No pole points, so both ends stay open.
  const ProfilePoint profile[] = {{radius, 0, 1, 0}, {radius, len, 1, 0}};
  AddRevolved(profile, 2, segments, from, ax, ay, az, Vector3::one());
}

// With 20 segments this makes four rings and two poles, 82 vertices.
void MeshBuilder::AddCylinder(Vector3 from, Vector3 to, float radius, int segments) {
  Vector3 ax, ay, az;
  FrameAlong(from, to, ax, ay, az);
  float len = (to - from).Magnitude();
  // Caps and side have their own vertices so the edges stay sharp.
  const ProfilePoint profile[] = {{0, 0, 0, -1},      {radius, 0, 0, -1},  {radius, 0, 1, 0},
                                  {radius, len, 1, 0}, {radius, len, 0, 1}, {0, len, 0, 1}};
  // The side band joins two rings at different heights; the cap bands join a ring
  // to its pole. Bands between points at the same place are skipped.
  AddRevolved(profile, 6, segments, from, ax, ay, az, Vector3::one());
}

}  // namespace rs
