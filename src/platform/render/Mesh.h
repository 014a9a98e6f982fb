#pragma once
// Triangle meshes as the renderer draws them: positions, normals and, for
// skinned meshes, the bone that moves each vertex; merged meshes also carry a
// colour per vertex (their pieces' colours), which the renderer's colour tints. Faces wind clockwise when seen
// from outside (the cross product of the first two edges points outwards).
// The primitives are built once and shared.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

class Mesh {
 public:
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;     ///< unit length, one per position
  std::vector<uint8_t> bones;       ///< bone index per vertex (empty: not skinned)
  std::vector<uint32_t> colors;     ///< RGBA8 per vertex, r in the lowest byte (empty: white)
  std::vector<uint32_t> indices;    ///< three per triangle

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  bool skinned() const { return !bones.empty(); }
  /// Smallest box around every position.
  void Bounds(Vector3& min, Vector3& max) const;

  /// The shared mesh of a primitive, in the usual unit sizes: Box 1 × 1 × 1,
  /// Sphere 1 across, Cylinder and Capsule 2 tall and 1 across (along y), Plane
  /// 10 × 10 facing up, Quad 1 × 1 facing -z (towards a camera looking down +z),
  /// Stickman in its rest pose, feet at the origin. All centred on the origin
  /// except the stickman.
  static const Mesh& Primitive(PrimitiveMesh kind);
};

}  // namespace rs
