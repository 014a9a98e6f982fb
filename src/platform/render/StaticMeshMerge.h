#pragma once
// Asks, in data, for the static meshes under its object to be merged
// (MeshMerger::MergeChildren) when it first runs, before its first frame is
// drawn: a track or a piece of scenery of many parts becomes one or two merged
// meshes. Objects listed in `exclude` (moving parts, pieces that game code
// hides or recolours) are left out with everything below them.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

namespace rs {

class StaticMeshMerge : public Component {
 public:
  static void DeclareFields(FieldList<StaticMeshMerge>& f);

  /// Objects of this file kept out of the merge, with their children.
  std::vector<Ref<GameObject>> exclude;

  /// Renderers merged when it ran (0 before).
  int mergedCount() const { return merged_; }

  void Start() override;

 private:
  int merged_ = 0;
};

}  // namespace rs
