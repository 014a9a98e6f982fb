#pragma once
// Draws one mesh at its object's transform in a colour of its own (changing one
// renderer's colour never changes another's). Meshes are the engine's
// primitives and the procedural stickman. Disabling the component hides it.
//
// A renderer may name a material of the game's table (MaterialTable): in files
// "material": "Road" gives it that material's colour, and a "color" given beside
// it is drawn instead. SetMaterial swaps the material at run time, by name or by
// value; `color` stays the colour drawn.
#include <string_view>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace rs {

enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane, Quad, Stickman };
RS_ENUM_NAMES(PrimitiveMesh, {PrimitiveMesh::Box, "Box"}, {PrimitiveMesh::Sphere, "Sphere"},
              {PrimitiveMesh::Cylinder, "Cylinder"}, {PrimitiveMesh::Capsule, "Capsule"},
              {PrimitiveMesh::Plane, "Plane"}, {PrimitiveMesh::Quad, "Quad"}, {PrimitiveMesh::Stickman, "Stickman"})

class MergedMeshRenderer;
class SkinnedMeshRenderer;

class MeshRenderer : public Component {
 public:
  static void DeclareFields(FieldList<MeshRenderer>& f);

  PrimitiveMesh mesh = PrimitiveMesh::Box;
  Color color = Color::white();   ///< this renderer's own material colour, alpha blends
  bool castShadows = true;

  /// The material it was last given (by its file or SetMaterial); unnamed when none.
  const Material& material() const { return material_; }
  /// Takes the table's material `name` and its colour. False, with an error
  /// logged, when the table has no such material (the renderer is unchanged).
  bool SetMaterial(std::string_view name);
  /// Takes `material` (named or not) and its colour.
  void SetMaterial(const Material& material);

  /// Every enabled renderer on an active object, of every world, in the order
  /// they were enabled (the renderer filters by world). Renderers merged into a
  /// merged mesh are left out while they are merged.
  static const std::vector<MeshRenderer*>& Enabled();
  /// This renderer as a skinned one, or null.
  virtual SkinnedMeshRenderer* skinned() { return nullptr; }
  const SkinnedMeshRenderer* skinned() const { return const_cast<MeshRenderer*>(this)->skinned(); }
  /// This renderer as a merged mesh, or null.
  virtual MergedMeshRenderer* merged() { return nullptr; }
  const MergedMeshRenderer* merged() const { return const_cast<MeshRenderer*>(this)->merged(); }
  /// The merged mesh that draws this renderer's triangles now, or null.
  MergedMeshRenderer* mergedInto() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class MergedMeshRenderer;
  // Merging takes a renderer out of the enabled list (its merged mesh draws it);
  // a null target puts it back when it is enabled.
  void SetMergedInto(MergedMeshRenderer* target);
  friend class EnabledList<MeshRenderer>;

  Material material_;
  Ref<MergedMeshRenderer> mergedInto_;
  int enabledSlot_ = -1;
  bool live_ = false;  // OnEnable called, OnDisable not yet
};

}  // namespace rs
