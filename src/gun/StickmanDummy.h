#pragma once
// One pose slot of a gun: an invisible figure posed as part of the weapon's
// shape. A stickman seated in the slot copies its place, its bones and its colour.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class GameObject;
class SkinnedMeshRenderer;
class Transform;

class StickmanDummy : public Component {
 public:
  static void DeclareFields(FieldList<StickmanDummy>& f);

  /// Bones of the dummy, in a stickman's `rigParts` order; filled from `rig` when empty.
  std::vector<Ref<GameObject>> rigParts;
  /// Root bone.
  Ref<GameObject> rig;
  /// The first skinned mesh renderer below; its colour is the slot's colour.
  Ref<SkinnedMeshRenderer> meshRenderer;
  /// The object's first child (the model); filled by Init.
  Ref<GameObject> stickmanModel;

  /// Takes the bones, the renderer (switched off: the dummy is never drawn) and the model.
  void Init();
};

}  // namespace rs
