#pragma once
// Draws a mesh merged from other renderers (MeshMerger): their triangles in
// this object's space, each vertex in its piece's colour, tinted by this
// renderer's `color` (white: as they were). While merged, the pieces are not
// drawn themselves; they are given back when the merge is undone or this
// renderer is destroyed. The mesh is made at run time and is no field: a clone
// or a written-out copy of a merged renderer draws nothing (the pieces of a clone
// draw themselves).
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

class Mesh;

class MergedMeshRenderer : public MeshRenderer {
 public:
  MergedMeshRenderer* merged() override { return this; }

  /// The merged mesh, null before a merge.
  const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
  /// The smallest sphere the renderer's bounds fit in, in its own space.
  Vector3 boundsCenter() const { return boundsCenter_; }
  float boundsRadius() const { return boundsRadius_; }
  /// The renderers whose triangles it draws (those still alive), in merge order.
  std::vector<MeshRenderer*> sources() const;

  /// Takes `mesh` to draw in place of `sources` (which are then left out of
  /// drawing); a merge held before is undone first.
  void Take(std::shared_ptr<const Mesh> mesh, const std::vector<MeshRenderer*>& sources);
  /// Gives the pieces back (they draw themselves again) and drops the mesh.
  void Release();

  void OnDestroy() override;

 private:
  friend class MeshMerger;
  std::shared_ptr<const Mesh> mesh_;
  std::vector<Ref<MeshRenderer>> sources_;
  Vector3 boundsCenter_;
  float boundsRadius_ = 0;
  bool ownObject_ = false;  // MeshMerger::MergeChildren made its object: undoing the merge removes it
};

}  // namespace rs
