#pragma once
// A stickman drawn from its bones: the mesh follows the bone transforms under
// rootBone (the hips) every frame, so poses set by the animator, by tweens or
// by game code show at once. Its colour is its own, as with every renderer.
#include "platform/render/MeshRenderer.h"
#include "platform/render/StickmanRig.h"

namespace rs {

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  static void DeclareFields(FieldList<SkinnedMeshRenderer>& f);
  SkinnedMeshRenderer() { mesh = PrimitiveMesh::Stickman; }

  /// The hips bone; null: the child named "Hips" of this object.
  Ref<GameObject> rootBone;

  /// The bones, found by name under the root bone (again after one was destroyed
  /// or the root changed); null when the skeleton is incomplete.
  const StickmanRig::Bones* bones();
  SkinnedMeshRenderer* skinned() override { return this; }

 private:
  StickmanRig::Bones bones_{};
  std::array<Ref<GameObject>, StickmanRig::kBoneCount> boneRefs_;
  GameObject* resolvedRoot_ = nullptr;
  uint64_t checkedAt_ = 0;  // Object::destroyedCount() when the bones were last found alive
  bool complete_ = false;
};

}  // namespace rs
