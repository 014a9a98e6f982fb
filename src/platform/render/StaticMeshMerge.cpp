/*
 * Turns the excluded references into objects when the component starts, passes them to MeshMerger
 * and keeps the count it returns; a reference that resolves to no object is skipped.
 */
#include "platform/render/StaticMeshMerge.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/MeshMerger.h"
#include "platform/scene/GameObject.h"

namespace rs {

void StaticMeshMerge::DeclareFields(FieldList<StaticMeshMerge>& f) { f.Add("exclude", &StaticMeshMerge::exclude); }

RS_REGISTER_COMPONENT(StaticMeshMerge);

void StaticMeshMerge::Start() {
  std::vector<GameObject*> skip;
  skip.reserve(exclude.size());
  for (const Ref<GameObject>& e : exclude)
    if (GameObject* go = e.Get()) skip.push_back(go);
  merged_ = MeshMerger::MergeChildren(gameObject(), skip);
}

}  // namespace rs
