/*
 * Makes the primitive meshes and measures bounding boxes. The first call to Primitive builds the
 * whole table through Build; later calls only index it.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/render/MeshBuilder.h"
#include "platform/render/StickmanRig.h"

namespace rs {

namespace {

Mesh Build(PrimitiveMesh kind) {
  Mesh m;
  MeshBuilder b(m);
  switch (kind) {
    case PrimitiveMesh::Box: b.AddBox({}, Vector3::one()); break;
    case PrimitiveMesh::Sphere: b.AddSphere({}, 0.5f, 12, 18); break;
    case PrimitiveMesh::Cylinder: b.AddCylinder({0, -1, 0}, {0, 1, 0}, 0.5f, 20); break;
    // The ends of the axis lie at -0.5 and 0.5, and each cap adds its radius of 0.5, which makes
    // the height 2.
    case PrimitiveMesh::Capsule: b.AddCapsule({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 16, 4); break;
    case PrimitiveMesh::Plane: b.AddRectangle({}, {5, 0, 0}, {0, 0, 5}, Vector3::up()); break;
    case PrimitiveMesh::Quad: b.AddRectangle({}, {0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::back()); break;
    case PrimitiveMesh::Stickman: return StickmanRig::RestMesh();
  }
  return m;
}

}  // namespace

const Mesh& Mesh::Primitive(PrimitiveMesh kind) {
  // The order must match the values of PrimitiveMesh, which serve as the index.
  static const Mesh meshes[] = {Build(PrimitiveMesh::Box),      Build(PrimitiveMesh::Sphere),
                                Build(PrimitiveMesh::Cylinder), Build(PrimitiveMesh::Capsule),
                                Build(PrimitiveMesh::Plane),    Build(PrimitiveMesh::Quad),
                                Build(PrimitiveMesh::Stickman)};
  int i = std::clamp(int(kind), 0, int(std::size(meshes)) - 1);
  return meshes[i];
}

void Mesh::Bounds(Vector3& min, Vector3& max) const {
  if (positions.empty()) {
    min = max = {};
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  min = max = positions[0];
  for (const Vector3& p : positions) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
}

}  // namespace rs
