// Generated meshes: the primitives' sizes and faces, the stickman's skeleton and skin.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/render/Animator.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/StickmanRig.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

// Every index in range, every normal of unit length, every face turned the way
// its vertex normals point.
void ExpectWellFormed(const Mesh& m, const std::string& what) {
  // An empty mesh would pass the loops below without checking anything. A failed ASSERT leaves
  // only this helper, so the calling test still goes on with its own checks.
  ASSERT_GT(m.triangleCount(), 0u) << what;
  ASSERT_EQ(m.indices.size() % 3, 0u) << what;
  // The triangle loop looks up normals with position indices, so both arrays must be equally long
  // before it runs.
  ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
  // Must come before the triangle loop, which uses these indices without checking them again.
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertexCount()) << what;
  for (const Vector3& n : m.normals) ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-4f) << what;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vector3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                  &c = m.positions[m.indices[t + 2]];
    // The direction follows the order of the corners: (0,0,0), (0,0,1), (1,0,0) gives (0,1,0), a
    // face turned up. Swapping the last two corners turns it down.
    Vector3 face = Vector3::Cross(b - a, c - a);
    // Only the sign of the dot product matters, so the sum needs no normalising.
    Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    // Strictly greater than zero also rejects triangles without area, whose cross product is zero.
    ASSERT_GT(Vector3::Dot(face, n), 0.0f) << what << ": triangle " << t / 3 << " faces inwards";
  }
}

TEST(Mesh, PrimitivesHaveTheirUsualSizes) {
  // The expected corners of each bounding box at scale 1. Cylinder and capsule are 2 high and 1
  // wide, and the plane is 10 by 10, so the kinds do not share one unit size.
  const struct {
    PrimitiveMesh kind;
    const char* name;
    Vector3 min, max;
  } cases[] = {
      {PrimitiveMesh::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveMesh::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveMesh::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {PrimitiveMesh::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {PrimitiveMesh::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}},
      {PrimitiveMesh::Quad, "Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
  };
  for (const auto& c : cases) {
    const Mesh& m = Mesh::Primitive(c.kind);
    ExpectWellFormed(m, c.name);
    Vector3 lo, hi;
    // Bounds writes both corners through its reference arguments.
    m.Bounds(lo, hi);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(lo[axis], c.min[axis], 0.02f) << c.name << " axis " << axis;
      EXPECT_NEAR(hi[axis], c.max[axis], 0.02f) << c.name << " axis " << axis;
    }
  }
  EXPECT_GT(Mesh::Primitive(PrimitiveMesh::Plane).normals[0].y, 0.99f) << "the plane faces up";
  // Facing -z means facing a camera that looks along +z.
  EXPECT_LT(Mesh::Primitive(PrimitiveMesh::Quad).normals[0].z, -0.99f) << "the quad faces -z";
}

TEST(Mesh, StickmanSkinCoversEveryBoneAndGetsCheaperWithDistance) {
  // The largest possible value lets level 0 pass the comparison with the level before it.
  size_t previous = SIZE_MAX;
  for (int lod = 0; lod < StickmanRig::kLodCount; ++lod) {
    const Mesh& m = StickmanRig::SkinMesh(lod);
    ExpectWellFormed(m, "stickman level " + std::to_string(lod));
    // One bone per vertex: each vertex follows a single bone, with no blending between several.
    ASSERT_EQ(m.bones.size(), m.vertexCount());
    std::set<int> used;
    for (uint8_t b : m.bones) {
      // Bone numbers index the rig's bone array, so one at or above kBoneCount would read past its
      // end.
      ASSERT_LT(b, StickmanRig::kBoneCount);
      used.insert(b);
    }
    // Every bone but the hips (covered by the torso and legs far away) has a solid.
    EXPECT_GE(used.size(), size_t(StickmanRig::kBoneCount - 1)) << "level " << lod;
    // Strictly fewer triangles than the level before. Two levels of equal cost fail too.
    EXPECT_LT(m.triangleCount(), previous) << "level " << lod;
    previous = m.triangleCount();
  }
  EXPECT_LE(StickmanRig::SkinMesh(StickmanRig::kLodCount - 1).triangleCount(), 100u) << "crowds need a cheap far mesh";
}

TEST(Mesh, StickmanRestPoseStandsOnTheGround) {
  const Mesh& m = Mesh::Primitive(PrimitiveMesh::Stickman);
  // This kind has the figure's shape but no bone numbers, so it can be drawn like any other
  // primitive.
  EXPECT_FALSE(m.skinned());
  Vector3 lo, hi;
  m.Bounds(lo, hi);
  // The origin lies between the feet, so a figure placed at y = 0 stands on the ground without an
  // offset.
  EXPECT_NEAR(lo.y, 0.0f, 0.01f);
  EXPECT_NEAR(hi.y, 1.93f, 0.02f);
  EXPECT_NEAR(lo.x, -hi.x, 1e-4f) << "symmetric";
  EXPECT_LT(hi.x, 0.4f) << "arms hang down";
}

TEST(StickmanRigTest, BuildsNamedBonesInHierarchyOrder) {
  test::TestWorld tw;
  GameObject* model = tw.world().CreateObject("Model");
  Transform* hips = StickmanRig::Build(model->transform());
  ASSERT_NE(hips, nullptr);
  EXPECT_EQ(hips->gameObject().name(), "Hips");
  // The braces set every entry to null, so no entry starts out as a stray pointer.
  StickmanRig::Bones bones{};
  ASSERT_TRUE(StickmanRig::Resolve(*hips, bones));
  // A depth-first walk under the hips finds the bones in bone order: what a
  // figure's list of rig parts holds, bone for bone.
  std::vector<Transform*> walk;
  // A plain auto lambda cannot call itself by name, hence std::function. The parent is added
  // before its children, which gives the depth-first order compared below.
  std::function<void(Transform*)> visit = [&](Transform* t) {
    walk.push_back(t);
    for (Transform* c : t->children()) visit(c);
  };
  visit(hips);
  // Has to hold before the loop, which indexes walk up to kBoneCount.
  ASSERT_EQ(walk.size(), size_t(StickmanRig::kBoneCount));
  for (int i = 0; i < StickmanRig::kBoneCount; ++i) {
    EXPECT_EQ(walk[size_t(i)], bones[size_t(i)]) << StickmanRig::BoneName(i);
    EXPECT_EQ(bones[size_t(i)]->gameObject().name(), StickmanRig::BoneName(i));
  }
  // Building a second time returns the same hips and adds nothing, so the model still has one
  // child.
  EXPECT_EQ(StickmanRig::Build(model->transform()), hips) << "bones already there are kept";
  EXPECT_EQ(model->transform().childCount(), 1);
}

TEST(StickmanRigTest, TemplateBonesSitWhereTheRigExpects) {
  test::TestWorld tw;
  // Both templates are held to the same rest positions, so a giant's size must not be put into the
  // local positions of its bones.
  for (const char* path : {"prefabs/Stickman", "prefabs/Giant"}) {
    GameObject* s = tw.Instantiate(path);
    ASSERT_NE(s, nullptr) << path;
    auto* skin = s->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr) << path;
    EXPECT_EQ(&skin->gameObject(), &s->transform().GetChild(0)->gameObject()) << "child 0 is the model";
    const StickmanRig::Bones* bones = skin->bones();
    ASSERT_NE(bones, nullptr) << path;
    for (int i = 0; i < StickmanRig::kBoneCount; ++i) {
      Vector3 d = (*bones)[size_t(i)]->localPosition() - StickmanRig::RestPosition(i);
      EXPECT_LT(d.Magnitude(), 1e-4f) << path << " " << StickmanRig::BoneName(i);
    }
  }
}

TEST(StickmanRigTest, SkinnedRendererFindsItsBonesAgain) {
  test::TestWorld tw;
  GameObject* model = StickmanRig::CreateModel(nullptr, Color::white(), AnimatorController::Stickman);
  auto* skin = model->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin->bones(), nullptr);
  // Fetched while the skeleton is complete. The pointer must not be used once its object is
  // destroyed on the next line.
  Transform* head = (*skin->bones())[size_t(StickmanBone::Head)];
  tw.world().DestroyImmediate(&head->gameObject());
  // The answer is null for the whole skeleton, not an array with a gap, so callers have to check
  // for null before reading a bone.
  EXPECT_EQ(skin->bones(), nullptr) << "an incomplete skeleton is not drawn skinned";
  StickmanRig::Build(model->transform());
  // The earlier null is not remembered: once Build has put the missing bone back, asking again
  // finds the full set.
  EXPECT_NE(skin->bones(), nullptr) << "a rebuilt one is found";
}

}  // namespace
