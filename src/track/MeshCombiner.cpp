/*
 * Gathers the listed renderers and has MeshMerger merge them into one target when the component
 * starts. CombineMeshes is also registered by name.
 */
#include "track/MeshCombiner.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/MergedMeshRenderer.h"
#include "platform/render/MeshMerger.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace rs {

void MeshCombiner::DeclareFields(FieldList<MeshCombiner>& f) {
  f.Add("sourceMeshFilters", &MeshCombiner::sourceMeshFilters)
      .Add("targetMeshFilter", &MeshCombiner::targetMeshFilter)
      .Method("CombineMeshes", &MeshCombiner::CombineMeshes);
}

RS_REGISTER_COMPONENT(MeshCombiner);

void MeshCombiner::Start() { CombineMeshes(); }

void MeshCombiner::CombineMeshes() {
  MergedMeshRenderer* target = targetMeshFilter.Get();
  // Without a target the sources are left untouched and an error names the object.
  if (!target) {
    Log::Error("MeshCombiner: " + gameObject().name() + " has no target to merge into");
    return;
  }
  std::vector<MeshRenderer*> sources;
  sources.reserve(sourceMeshFilters.size());
  // Empty references are dropped here, so Merge receives no null pointers; if none are left it
  // gets an empty list.
  for (const Ref<MeshRenderer>& r : sourceMeshFilters)
    if (MeshRenderer* renderer = r.Get()) sources.push_back(renderer);
  MeshMerger::Merge(sources, *target);
}

}  // namespace rs
