#pragma once
// A stickman standing on the track (or held inside a breakable target). The
// player's touch hands it to the gun, where it takes one pose slot of the
// weapon's shape; its skeleton matches a StickmanDummy's bone for bone.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "player/Interractable.h"
#include "track/IBreakeReward.h"

namespace rs {

class Animator;
class GameObject;
class Collider;
class SkinnedMeshRenderer;
class Transform;

/// The transform of a referenced object (objects are referenced, their transforms
/// reached through them); nullptr when the object is gone.
Transform* TransformOf(const Ref<GameObject>& object);

class CollectableStickman : public Interractable, public IBreakeReward {
 public:
  static void DeclareFields(FieldList<CollectableStickman>& f);

  /// Root bone of the skeleton.
  Ref<GameObject> rig;
  /// Every bone under `rig`, `rig` first, in hierarchy order; filled by Init.
  std::vector<Ref<GameObject>> rigParts;
  /// The first animator on the object or below it; filled by Init.
  Ref<Animator> stickmanAnimator;
  /// The first skinned mesh renderer on the object or below it; filled by Init.
  Ref<SkinnedMeshRenderer> stickmanRenderer;
  /// The object's first child (the model); filled by Init.
  Ref<GameObject> stickmanModel;

  /// Takes the bones, the animator, the renderer and the model.
  void Init();
  /// The player's touch: the volume goes off, "Pop_3", into the current gun, then
  /// OnStickmanCollected.
  void Interract(Transform& interractor) override;
  /// Released by a broken target: registers with the stickman registry and runs Init.
  void Activate() override;
  /// Joins the current gun: volume off, "Pop_3", handed to the gun (no signal; the
  /// touch raises OnStickmanCollected after it, the start stickman joins from it).
  void JoinGun();

  /// The collision volume on the stickman's own object, if any.
  Collider* CollisionVolume() const;
  /// Turns the collision volume off (the stickman is touched once).
  void DisableCollision();
  /// Turns the animator on or off (nothing without one).
  void SetAnimatorEnabled(bool enabled);
  /// The skinned mesh's colour (nothing without a renderer).
  void SetColor(Color color);

  /// Every transform under `root`, `root` first, in hierarchy order.
  static void CollectBones(Transform& root, std::vector<Ref<GameObject>>& out);
  /// "Pop_3" at a pitch drawn from [0.9, 1.1].
  static void PlayPop();
};

}  // namespace rs
