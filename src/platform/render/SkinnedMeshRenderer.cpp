/*
 * Looks up the stickman's bones by name and keeps them between calls, so that the search runs
 * again after a change of root or the loss of a bone.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace rs {

void SkinnedMeshRenderer::DeclareFields(FieldList<SkinnedMeshRenderer>& f) {
  f.Inherit<MeshRenderer>().Add("rootBone", &SkinnedMeshRenderer::rootBone);
}

RS_REGISTER_COMPONENT(SkinnedMeshRenderer);

const StickmanRig::Bones* SkinnedMeshRenderer::bones() {
  GameObject* root = rootBone.Get();
  if (!root) {
    Transform* hips = transform().Find("Hips");
    root = hips ? &hips->gameObject() : nullptr;
  }
  bool valid = complete_ && root == resolvedRoot_;
  // Bones found alive stay so while nothing at all has been destroyed (most frames).
  const uint64_t destroyed = Object::destroyedCount();
  // A changed count says that some object died, not which one, so the refs tell whether it was a
  // bone.
  if (valid && destroyed != checkedAt_) {
    for (int i = 0; valid && i < StickmanRig::kBoneCount; ++i) valid = bool(boneRefs_[i]);
    checkedAt_ = destroyed;
  }
  // An incomplete skeleton is not valid either, so it is searched for again at the next call.
  if (!valid) {
    resolvedRoot_ = root;
    complete_ = root && StickmanRig::Resolve(root->transform(), bones_);
    for (int i = 0; i < StickmanRig::kBoneCount; ++i)
      boneRefs_[i] = complete_ ? &bones_[i]->gameObject() : nullptr;
    checkedAt_ = destroyed;
  }
  return complete_ ? &bones_ : nullptr;
}

}  // namespace rs
