/*
 * Defines the stickman's skeleton and builds its meshes and scene objects from one bone table. The
 * skinned meshes are made of simple solids placed in each bone's own space, one mesh per level of
 * detail; the rest mesh is the nearest level with its vertices moved to where the bones stand at
 * rest. Build creates the bone objects, Resolve finds them again from the hips, and CreateModel
 * adds the renderer and animator on top.
 */
#include "platform/render/StickmanRig.h"

#include "platform/render/Animator.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace rs {

namespace {

struct BoneInfo {
  const char* name;
  int parent;
  Vector3 rest;  // relative to the parent
};

// Proportions of a chunky, friendly figure: big round head, thick limbs.
constexpr float kTorsoLength = 0.44f, kTorsoRadius = 0.145f;
constexpr float kHeadRadius = 0.215f;
constexpr float kUpperArm = 0.33f, kLowerArm = 0.30f, kArmRadius = 0.072f;
constexpr float kUpperLeg = StickmanRig::kUpperLegLength, kLowerLeg = StickmanRig::kLowerLegLength, kLegRadius = 0.085f;
// Adds the drop to the leg joint, both leg parts and the foot's radius, so the soles rest at the
// model's origin, within 0.005 because the shin is 5% thinner than kLegRadius.
constexpr float kHipsHeight = 0.02f + kUpperLeg + kLowerLeg + kLegRadius;

// Rows are indexed by StickmanBone, so both must keep the same order. Parents come before their
// children, which lets Build and Resolve work in one pass, and each lower limb directly follows
// its upper one, as AddBoneSolids and the leg reach in the clips expect.
constexpr BoneInfo kBones[StickmanRig::kBoneCount] = {
    {"Hips", -1, {0, kHipsHeight, 0}},
    {"Spine", 0, {0, 0.04f, 0}},
    {"Head", 1, {0, kTorsoLength + 0.1f, 0}},
    {"UpperArm.L", 1, {-0.245f, kTorsoLength - 0.02f, 0}},
    {"LowerArm.L", 3, {0, -kUpperArm, 0}},
    {"UpperArm.R", 1, {0.245f, kTorsoLength - 0.02f, 0}},
    {"LowerArm.R", 5, {0, -kUpperArm, 0}},
    {"UpperLeg.L", 0, {-0.11f, -0.02f, 0}},
    {"LowerLeg.L", 7, {0, -kUpperLeg, 0}},
    {"UpperLeg.R", 0, {0.11f, -0.02f, 0}},
    {"LowerLeg.R", 9, {0, -kUpperLeg, 0}},
};

// Detail of each level: segments around and bands per cap (0 near, 1 middle,
// 2 far). Far limbs are open three-sided tubes: a few pixels across, they
// look no different, and a crowd of them costs a quarter of the triangles.
struct Detail {
  // Zero cap rings select an open tube instead of a capsule, and zero hipsRings drops the hips
  // piece.
  int limbSegments, limbCapRings, torsoSegments, torsoCapRings, headRings, headSegments, hipsRings;
};
constexpr Detail kDetail[StickmanRig::kLodCount] = {
    {8, 2, 10, 2, 9, 12, 5},
    {5, 1, 6, 1, 7, 10, 0},
    {3, 0, 4, 0, 3, 6, 0},
};

// Each bone's solid in the bone's own space.
void AddBoneSolids(MeshBuilder& b, int lod) {
  const Detail& d = kDetail[lod];
  using B = StickmanBone;
  auto bone = [&](B which) { b.SetBone(uint8_t(which)); };
  if (d.hipsRings > 0) {
    bone(B::Hips);
    b.AddEllipsoid({0, 0.0f, 0}, {0.17f, 0.1f, 0.12f}, d.hipsRings, d.torsoSegments);
  }
  bone(B::Spine);
  // The spine sits 0.04 above the hips, so -0.06 here is -0.02 in the hips' space, the height of
  // the leg joints.
  float torsoBottom = d.hipsRings > 0 ? 0.02f : -0.06f;  // without the hips piece the torso reaches down
  if (d.torsoCapRings > 0)
    b.AddCapsule({0, torsoBottom, 0}, {0, kTorsoLength, 0}, kTorsoRadius, d.torsoSegments, d.torsoCapRings);
  else
    b.AddTube({0, torsoBottom - kTorsoRadius * 0.5f, 0}, {0, kTorsoLength + kTorsoRadius * 0.5f, 0}, kTorsoRadius,
              d.torsoSegments);
  bone(B::Head);
  b.AddSphere({0, kHeadRadius - 0.02f, 0}, kHeadRadius, d.headRings, d.headSegments);
  auto limb = [&](B which, float length, float radius) {
    bone(which);
    // The tube is lengthened by the radius at both ends to cover the same span as the capsule with
    // its caps.
    if (d.limbCapRings > 0) b.AddCapsule({0, 0, 0}, {0, -length, 0}, radius, d.limbSegments, d.limbCapRings);
    else b.AddTube({0, radius, 0}, {0, -length - radius, 0}, radius, d.limbSegments);
  };
  for (B upper : {B::UpperArmL, B::UpperArmR}) {
    limb(upper, kUpperArm, kArmRadius);
    limb(B(uint8_t(upper) + 1), kLowerArm, kArmRadius * 0.95f);
  }
  for (B upper : {B::UpperLegL, B::UpperLegR}) {
    limb(upper, kUpperLeg, kLegRadius);
    limb(B(uint8_t(upper) + 1), kLowerLeg, kLegRadius * 0.95f);
  }
}

Mesh BuildSkin(int lod) {
  Mesh m;
  MeshBuilder b(m, true);
  AddBoneSolids(b, lod);
  return m;
}

Mesh BuildRest() {
  Mesh m = BuildSkin(0);
  // Adding an offset is enough because the rest pose has no rotations. The bone indices are needed
  // for this step and are cleared only afterwards, leaving a plain mesh.
  for (size_t i = 0; i < m.positions.size(); ++i) m.positions[i] += StickmanRig::RestModelPosition(m.bones[i]);
  m.bones.clear();
  return m;
}

}  // namespace

const char* StickmanRig::BoneName(int bone) { return bone >= 0 && bone < kBoneCount ? kBones[bone].name : ""; }
// The -1 for the root, and for an index out of range, is what ends the walk in RestModelPosition.
int StickmanRig::Parent(int bone) { return bone >= 0 && bone < kBoneCount ? kBones[bone].parent : -1; }
Vector3 StickmanRig::RestPosition(int bone) { return bone >= 0 && bone < kBoneCount ? kBones[bone].rest : Vector3{}; }

Vector3 StickmanRig::RestModelPosition(int bone) {
  Vector3 p;
  // For the head this sums 0.54, 0.04 and kHipsHeight.
  for (int b = bone; b >= 0; b = Parent(b)) p += RestPosition(b);
  return p;
}

Transform* StickmanRig::Build(Transform& model) {
  SceneGraph& world = model.gameObject().world();
  Bones bones{};
  for (int i = 0; i < kBoneCount; ++i) {
    Transform* parent = kBones[i].parent < 0 ? &model : bones[kBones[i].parent];
    // A bone that already exists is reused and keeps its position, so building again on the same
    // model adds only what is missing.
    Transform* t = parent->Find(kBones[i].name);
    if (!t) {
      t = &world.CreateObject(kBones[i].name, parent)->transform();
      t->SetLocalPosition(kBones[i].rest);
    }
    bones[i] = t;
  }
  return bones[0];
}

bool StickmanRig::Resolve(Transform& hips, Bones& out) {
  out.fill(nullptr);
  out[0] = &hips;
  bool all = true;
  for (int i = 1; i < kBoneCount; ++i) {
    Transform* parent = out[kBones[i].parent];
    // A missing bone leaves everything below it null too, but the other branches are still filled
    // in when the result is false.
    out[i] = parent ? parent->Find(kBones[i].name) : nullptr;
    all = all && out[i];
  }
  return all;
}

void StickmanRig::ResetPose(const Bones& bones) {
  // Accepts a partly resolved skeleton by skipping null bones, and leaves each bone's scale as it
  // is.
  for (int i = 0; i < kBoneCount; ++i)
    if (bones[i]) bones[i]->SetLocalPose(kBones[i].rest, Quaternion::identity(), bones[i]->localScale());
}

const Mesh& StickmanRig::SkinMesh(int lod) {
  // The first call builds all three levels; later calls only pick one, with the level clamped, so
  // 5 gives level 2.
  static const Mesh meshes[kLodCount] = {BuildSkin(0), BuildSkin(1), BuildSkin(2)};
  return meshes[Mathf::Clamp(lod, 0, kLodCount - 1)];
}

const Mesh& StickmanRig::RestMesh() {
  static const Mesh mesh = BuildRest();
  return mesh;
}

GameObject* StickmanRig::CreateModel(Transform* parent, Color color, AnimatorController controller) {
  // Without a parent, the model goes into the current scene graph.
  SceneGraph& world = parent ? parent->gameObject().world() : SceneGraph::Current();
  GameObject* model = world.CreateObject("Model", parent);
  Transform* hips = Build(model->transform());
  auto* skin = model->AddComponent<SkinnedMeshRenderer>();
  skin->color = color;
  skin->rootBone = &hips->gameObject();
  auto* animator = model->AddComponent<Animator>();
  animator->controller = controller;
  return model;
}

}  // namespace rs
