#pragma once
// The stickman's skeleton: eleven named bones as child transforms, so that game
// code can pose them, tweens can drive them and a gun can copy a pose bone by bone.
//
//   Model            (the object with the skinned renderer and the animator)
//     Hips
//       Spine
//         Head
//         UpperArm.L → LowerArm.L
//         UpperArm.R → LowerArm.R
//       UpperLeg.L → LowerLeg.L
//       UpperLeg.R → LowerLeg.R
//
// Bones are listed in hierarchy order (depth first), the order in which a search
// of every transform under Hips finds them. In the rest pose every bone has no
// rotation: arms hang down, the figure faces +z, its feet touch y = 0 of the model.
// The figure is about 1.93 units tall, its head 0.43 across.
#include <array>
#include <cstdint>

#include "platform/math/Math.h"

namespace rs {

enum class AnimatorController : uint8_t;
class GameObject;
class Mesh;
class Transform;

enum class StickmanBone : uint8_t {
  Hips, Spine, Head, UpperArmL, LowerArmL, UpperArmR, LowerArmR, UpperLegL, LowerLegL, UpperLegR, LowerLegR
};

class StickmanRig {
 public:
  static constexpr int kBoneCount = 11;
  /// Levels of detail of the mesh: 0 near, 1 middle, 2 far (and shadows).
  static constexpr int kLodCount = 3;
  using Bones = std::array<Transform*, kBoneCount>;

  /// The bone's object name ("UpperArm.L").
  static const char* BoneName(int bone);
  /// The parent bone, or -1 for the hips.
  static int Parent(int bone);
  /// Rest position relative to the parent bone (the hips: relative to the model).
  static Vector3 RestPosition(int bone);
  /// Rest position in the model's space.
  static Vector3 RestModelPosition(int bone);

  /// Makes the bones under `model` in the rest pose (those already there by name
  /// are kept) and returns the hips.
  static Transform* Build(Transform& model);
  /// Finds the bones by name from the hips down; false when one is missing (its slot is null).
  static bool Resolve(Transform& hips, Bones& out);
  /// Puts every bone back into the rest pose.
  static void ResetPose(const Bones& bones);

  /// The skinned mesh: each vertex in its bone's own space, tagged with the bone.
  static const Mesh& SkinMesh(int lod = 0);
  /// The whole figure in the rest pose, in model space (no bones).
  static const Mesh& RestMesh();
  /// Radius of a sphere around the hips that holds the figure in any pose.
  static constexpr float kBoundingRadius = 1.3f;
  /// Limb lengths, joint to joint (the upper limb's bone to the lower one's).
  static constexpr float kUpperLegLength = 0.44f;
  static constexpr float kLowerLegLength = 0.40f;

  /// A ready stickman model under `parent`: bones, a skinned renderer in `color`
  /// and an animator of the given controller ("Stickman" or "Giant") playing "Idle".
  static GameObject* CreateModel(Transform* parent, Color color, AnimatorController controller);
};

}  // namespace rs
