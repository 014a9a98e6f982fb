#pragma once
// Draws one mesh at its object's transform in a colour of its own (changing one
// renderer's colour never changes another's). Meshes are the engine's
// primitives and the procedural stickman. Disabling the component hides it.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane, Quad, Stickman };
RS_ENUM_NAMES(PrimitiveMesh, {PrimitiveMesh::Box, "Box"}, {PrimitiveMesh::Sphere, "Sphere"},
              {PrimitiveMesh::Cylinder, "Cylinder"}, {PrimitiveMesh::Capsule, "Capsule"},
              {PrimitiveMesh::Plane, "Plane"}, {PrimitiveMesh::Quad, "Quad"}, {PrimitiveMesh::Stickman, "Stickman"})

class SkinnedMeshRenderer;

class MeshRenderer : public Component {
 public:
  static void DeclareFields(FieldList<MeshRenderer>& f);

  PrimitiveMesh mesh = PrimitiveMesh::Box;
  Color color = Color::white();   ///< this renderer's own material colour, alpha blends
  bool castShadows = true;

  /// Every enabled renderer on an active object, of every world, in the order
  /// they were enabled (the renderer filters by world).
  static const std::vector<MeshRenderer*>& Enabled();
  /// This renderer as a skinned one, or null.
  virtual SkinnedMeshRenderer* skinned() { return nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  int enabledSlot_ = -1;
};

}  // namespace rs
