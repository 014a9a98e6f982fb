#pragma once
// Merges the meshes of static scenery into one: the listed renderers, each with
// its place in the world, become one mesh drawn by the target. The merge is
// run-time state (a merged mesh is not kept in files), so it is made when the
// combiner first runs, before its first frame is drawn.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class MergedMeshRenderer;
class MeshRenderer;

class MeshCombiner : public Component {
 public:
  static void DeclareFields(FieldList<MeshCombiner>& f);

  /// The meshes to merge, in order.
  std::vector<Ref<MeshRenderer>> sourceMeshFilters;
  /// Receives the merged mesh.
  Ref<MergedMeshRenderer> targetMeshFilter;

  void Start() override;
  /// Merges every source still there into the target (a merge it held before is undone).
  void CombineMeshes();
};

}  // namespace rs
