#pragma once
// Builds meshes out of simple solids: each Add call appends one closed solid
// (or a flat face) to the mesh, optionally tied to a bone. Faces come out wound
// clockwise seen from outside, with smooth unit normals.
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace rs {

class MeshBuilder {
 public:
  explicit MeshBuilder(Mesh& out, bool skinned = false) : mesh_(out), skinned_(skinned) {}

  /// Vertices of the following solids move with this bone (skinned meshes).
  void SetBone(uint8_t bone) { bone_ = bone; }

  /// An axis-aligned box (flat faces).
  void AddBox(Vector3 center, Vector3 size);
  /// A sphere of `rings` latitude bands and `segments` around.
  void AddSphere(Vector3 center, float radius, int rings, int segments);
  /// An ellipsoid: a sphere stretched by `radii` per axis.
  void AddEllipsoid(Vector3 center, Vector3 radii, int rings, int segments);
  /// A capsule whose cap centres are `from` and `to`; `capRings` bands per cap.
  void AddCapsule(Vector3 from, Vector3 to, float radius, int segments, int capRings);
  /// An open tube (no ends) from one end centre to the other: the cheapest limb.
  void AddTube(Vector3 from, Vector3 to, float radius, int segments);
  /// A closed cylinder from one end centre to the other.
  void AddCylinder(Vector3 from, Vector3 to, float radius, int segments);
  /// A flat rectangle through `center`, spanned by two half-axes; its face looks along `normal`.
  void AddRectangle(Vector3 center, Vector3 halfU, Vector3 halfV, Vector3 normal);

 private:
  uint32_t Vertex(Vector3 p, Vector3 n);
  // Adds a triangle, turning it to face along the average of its vertex normals.
  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { Triangle(a, b, c); Triangle(a, c, d); }
  // A surface of revolution around the frame's y axis: profile (radius, height, normal r, normal y).
  struct ProfilePoint { float radius, height, normalR, normalY; };
  void AddRevolved(const ProfilePoint* profile, int count, int segments, Vector3 origin, Vector3 axisX,
                   Vector3 axisY, Vector3 axisZ, Vector3 scale);

  Mesh& mesh_;
  bool skinned_;
  uint8_t bone_ = 0;
};

}  // namespace rs
