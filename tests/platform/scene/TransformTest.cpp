#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/core/BitCast.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

using namespace rs;

namespace {

// The world pose worked out from scratch, every time, from the local poses.
Matrix4x4 FreshMatrix(const Transform& t) {
  Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  return t.parent() ? FreshMatrix(*t.parent()) * local : local;
}
Quaternion FreshRotation(const Transform& t) {
  return t.parent() ? (FreshRotation(*t.parent()) * t.localRotation()).Normalized() : t.localRotation();
}

bool SameBits(const float* a, const float* b, int n) { return std::memcmp(a, b, sizeof(float) * n) == 0; }

// What a pose read and a pose change did to the versions: a change counts at the
// transform and walks its subtree, stopping at transforms changed since they were last
// read (their subtrees were counted then); a read clears that mark on the transform
// and its ancestors. Physics mirrors colliders by these counts.
struct VersionModel {
  std::vector<int> parent;
  std::vector<std::vector<int>> children;
  std::vector<bool> dirty;
  std::vector<uint32_t> version;
  void Change(int i) {
    ++version[i];
    if (dirty[i]) return;
    dirty[i] = true;
    for (int c : children[i]) Change(c);
  }
  void Read(int i) {
    for (; i >= 0 && dirty[i]; i = parent[i]) dirty[i] = false;
  }
};

}  // namespace

// Random changes and reads over a small tree: every read gives the bits the whole
// chain of products gives, and versions count as they always have.
TEST(Transform, CachedWorldPoseMatchesTheFullChainBitForBit) {
  SceneGraph graph;
  // 0 is the root; 1-2-3-4 a chain below it; 5 and 6 hang off 1 and 3.
  const int parents[] = {-1, 0, 1, 2, 3, 1, 3};
  const int n = 7;
  std::vector<Transform*> t;
  VersionModel model;
  for (int i = 0; i < n; ++i) {
    t.push_back(&graph.CreateObject("t", parents[i] < 0 ? nullptr : t[parents[i]])->transform());
    model.parent.push_back(parents[i]);
    model.children.emplace_back();
    if (parents[i] >= 0) model.children[parents[i]].push_back(i);
    model.dirty.push_back(true);
    model.version.push_back(t[i]->version());
  }
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> any(-5.0f, 5.0f);
  std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
  std::uniform_int_distribution<int> pick(0, n - 1);
  auto randomScale = [&] {
    // Zero and mirrored axes too: a shrunk button, a flipped sprite.
    const float choices[] = {1.0f, 0.0f, -1.0f, 0.5f, 2.0f};
    return rng() % 3 == 0 ? choices[rng() % 5] : any(rng);
  };
  for (int step = 0; step < 20000; ++step) {
    const int i = pick(rng);
    Transform& x = *t[i];
    SCOPED_TRACE(testing::Message() << "step " << step << ", transform " << i);
    switch (rng() % 9) {
      case 0:
        x.SetLocalPosition({any(rng), any(rng), rng() % 4 == 0 ? 0.0f : any(rng)});
        model.Change(i);
        break;
      case 1:
        x.SetLocalRotation(Quaternion::Euler(angle(rng), rng() % 2 ? 0.0f : angle(rng), angle(rng)));
        model.Change(i);
        break;
      case 2:
        x.SetLocalScale({randomScale(), randomScale(), randomScale()});
        model.Change(i);
        break;
      case 3:
        x.SetLocalPose({any(rng), any(rng), any(rng)}, Quaternion::Euler(angle(rng), angle(rng), 0),
                       {randomScale(), 1, randomScale()});
        model.Change(i);
        break;
      case 4: {
        // Reads the parent's pose on the way (as the old matrices did) before the change.
        x.SetRotation(Quaternion::Euler(0, angle(rng), 0));
        if (parents[i] >= 0) model.Read(parents[i]);
        model.Change(i);
        break;
      }
      case 5: {
        const Vector3 p = x.position();
        const Matrix4x4 m = FreshMatrix(x);
        const float expected[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
        const float got[3] = {p.x, p.y, p.z};
        EXPECT_TRUE(SameBits(got, expected, 3));
        model.Read(i);
        break;
      }
      case 6: {
        const Quaternion q = x.rotation();
        const Quaternion r = FreshRotation(x);
        EXPECT_TRUE(SameBits(&q.x, &r.x, 4));
        model.Read(i);
        break;
      }
      case 7: {
        const Matrix4x4 m = x.localToWorldMatrix();
        const Matrix4x4 r = FreshMatrix(x);
        EXPECT_TRUE(SameBits(&m.m[0][0], &r.m[0][0], 16));
        model.Read(i);
        break;
      }
      default: {
        const Vector3 s = x.lossyScale();
        model.Read(i);
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
        break;
      }
    }
    for (int k = 0; k < n; ++k) ASSERT_EQ(t[k]->version(), model.version[k]) << "transform " << k;
  }
}

// A turn of a parent that moved before (and was not read since) still reaches the
// world rotations below it.
TEST(Transform, TurningAMovedParentTurnsItsChildren) {
  SceneGraph graph;
  Transform& root = graph.CreateObject("root")->transform();
  Transform& child = graph.CreateObject("child", &root)->transform();
  Transform& leaf = graph.CreateObject("leaf", &child)->transform();
  leaf.SetLocalRotation(Quaternion::Euler(0, 30, 0));
  EXPECT_EQ(leaf.rotation(), FreshRotation(leaf));
  root.SetLocalPosition({1, 2, 3});  // marks the subtree moved; its rotations stay
  EXPECT_EQ(leaf.rotation(), FreshRotation(leaf));
  child.SetLocalPosition({0, 1, 0});
  child.SetLocalRotation(Quaternion::Euler(0, 90, 0));  // already marked moved
  EXPECT_EQ(leaf.rotation(), FreshRotation(leaf));
  root.SetLocalPosition({4, 5, 6});
  Transform& other = graph.CreateObject("other")->transform();
  other.SetLocalRotation(Quaternion::Euler(90, 0, 0));
  child.SetParent(&other, false);  // a new parent turns the subtree too
  EXPECT_EQ(leaf.rotation(), FreshRotation(leaf));
  const Matrix4x4 m = leaf.localToWorldMatrix(), r = FreshMatrix(leaf);
  EXPECT_TRUE(SameBits(&m.m[0][0], &r.m[0][0], 16));
}
