// Merging static meshes: the merged mesh carries the pieces' world-space
// triangles and colours, the pieces stop drawing themselves, the frame needs
// fewer draws, and the merge can be asked for in data and undone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MergedMeshRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshMerger.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/StaticMeshMerge.h"
#include "platform/render/StickmanRig.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/ScratchDir.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

using namespace rs;

namespace {

using Triangle = std::array<Vector3, 3>;

// Orders points by x, then y, then z. It compares floats exactly, which suits corners that have
// been through Rounded first.
bool Less(Vector3 a, Vector3 b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

// Brings the small differences between two matrix routes to one value, so both meshes sort alike:
// 1.99951 and 2.00049 both become 2.
Vector3 Rounded(Vector3 v) {
  auto r = [](float f) { return std::round(f * 1000.0f) / 1000.0f + 0.0f; };  // + 0: no -0
  return {r(v.x), r(v.y), r(v.z)};
}

// A mesh's triangles in world space, each as its sorted corners: two meshes
// covering the same faces give the same list once sorted. (Which way the faces
// turn is checked apart: a mirrored piece's are turned back outward.)
void AddTriangles(const Mesh& mesh, const Matrix4x4& toWorld, std::vector<Triangle>& out) {
  // Writing the bound as t + 2 < size keeps an empty index list from wrapping around, as size - 2
  // would, and skips an incomplete last triangle.
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    Triangle tri;
    for (int k = 0; k < 3; ++k) tri[k] = Rounded(toWorld.MultiplyPoint3x4(mesh.positions[mesh.indices[t + k]]));
    // Sorted corners make the triangle the same whichever corner it starts from and whichever way
    // it turns.
    std::sort(tri.begin(), tri.end(), Less);
    out.push_back(tri);
  }
}

// Compares triangles at the first corner where they differ. Identical triangles compare as not
// less, which std::sort requires of its ordering.
void Sort(std::vector<Triangle>& tris) {
  std::sort(tris.begin(), tris.end(), [](const Triangle& a, const Triangle& b) {
    for (int k = 0; k < 3; ++k)
      if (Less(a[k], b[k]) || Less(b[k], a[k])) return Less(a[k], b[k]);
    return false;
  });
}

// Tells whether a renderer is in the list of those that draw themselves. A merged piece leaves
// that list while its own enabled flag stays set, so the two must be checked separately.
bool Listed(const MeshRenderer* r) {
  const auto& list = MeshRenderer::Enabled();
  return std::find(list.begin(), list.end(), r) != list.end();
}

// Sets up a camera, a light and an empty track, which the tests fill with pieces, merge and
// compare through the render queue.
class MeshMerging : public ::testing::Test {
 protected:
  MeshMerging() {
    GameObject* cam = tw.world().CreateObject("Camera");
    cam->transform().SetPositionAndRotation({0, 6, -12}, Quaternion::Euler(20, 0, 0));
    camera = cam->AddComponent<Camera>();
    GameObject* sun = tw.world().CreateObject("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();
    // The track is turned, moved and stretched as a whole, so that every piece's
    // matrix has something in it.
    track = tw.world().CreateObject("Track");
    track->transform().SetPositionAndRotation({1, 0.5f, 3}, Quaternion::Euler(0, 15, 0));
    track->transform().SetLocalScale({1, 1, 1.5f});
  }
  MeshRenderer* Piece(const char* name, PrimitiveMesh mesh, Vector3 at, Vector3 scale, Color color,
                      Transform* parent = nullptr) {
    // Without a parent the piece goes directly under the track, so merging the track's children
    // reaches it.
    GameObject* go = tw.world().CreateObject(name, parent ? parent : &track->transform());
    go->transform().SetLocalPosition(at);
    // The turn depends on the position, so pieces along the track differ: at z = 10 the yaw is 70
    // degrees.
    go->transform().SetLocalRotation(Quaternion::Euler(0, at.z * 7.0f, 5));
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->color = color;
    return r;
  }
  // A track of roads, rails, props and a mirrored sign, with pieces below pieces.
  std::vector<MeshRenderer*> BuildTrack() {
    // The order is relied on by index: each of the six steps adds a road, a rail and a post, so
    // pieces[1] is the first rail, pieces[2] its post and pieces[3] the second road. With the ball
    // and the sign there are 20.
    std::vector<MeshRenderer*> pieces;
    for (int i = 0; i < 6; ++i) {
      pieces.push_back(Piece("Road", PrimitiveMesh::Box, {0, -0.1f, float(i) * 10}, {6, 0.2f, 10},
                             i % 2 ? Color(0.8f, 0.8f, 0.82f) : Color(0.86f, 0.87f, 0.89f)));
      // Roads cast no shadow and the other pieces do, so a merge of this track has to produce two
      // meshes.
      pieces.back()->castShadows = false;
      MeshRenderer* rail = Piece("Rail", PrimitiveMesh::Box, {3.2f, 0.2f, float(i) * 10}, {0.3f, 0.5f, 10},
                                 Color(0.55f, 0.6f, 0.65f));
      pieces.push_back(rail);
      // The post hangs below the rail, so its world matrix includes the rail's rotation and uneven
      // scale as well.
      pieces.push_back(Piece("Post", PrimitiveMesh::Cylinder, {0, 1, 0}, {0.5f, 2, 0.1f}, Color::red(),
                             &rail->transform()));
    }
    pieces.push_back(Piece("Ball", PrimitiveMesh::Sphere, {-2, 1, 20}, {1, 1, 1}, Color::yellow()));
    // One negative scale turns the box inside out, which the merge must make up for by reversing
    // the triangles' corner order.
    pieces.push_back(Piece("Sign", PrimitiveMesh::Box, {2, 1, 30}, {-1, 2, 0.2f}, Color::blue()));  // mirrored
    return pieces;
  }
  // Fills the queue from the world as it stands, without stepping a frame, so a test can compare
  // the draws just before and just after a merge.
  void Build() { queue.Build(tw.world(), *camera, true, 1024); }

  test::TestWorld tw;
  Camera* camera = nullptr;
  GameObject* track = nullptr;
  RenderQueue queue;
};

TEST_F(MeshMerging, TheMergedMeshHasThePiecesWorldTrianglesAndColours) {
  std::vector<MeshRenderer*> pieces = BuildTrack();
  std::vector<Triangle> before;
  // The corners are collected before merging, from the primitive meshes and the pieces' own
  // matrices, as the reference for the merged result.
  for (MeshRenderer* r : pieces) AddTriangles(Mesh::Primitive(r->mesh), r->transform().localToWorldMatrix(), before);
  Sort(before);
  Build();
  // Kept as a value, because the later Build fills the same queue again.
  const DrawCalls drawsBefore = queue.drawCalls();

  // The result counts the pieces merged, not the meshes made: 20 here, against two merged meshes.
  EXPECT_EQ(MeshMerger::MergeChildren(*track), int(pieces.size()));
  std::vector<Triangle> after;
  std::vector<MergedMeshRenderer*> merged = track->GetComponentsInChildren<MergedMeshRenderer>();
  ASSERT_EQ(merged.size(), 2u) << "the pieces that cast shadows and those that do not";
  for (MergedMeshRenderer* m : merged) {
    ASSERT_TRUE(m->sharedMesh());
    const Mesh& mesh = *m->sharedMesh();
    const Matrix4x4& toWorld = m->transform().localToWorldMatrix();
    AddTriangles(mesh, toWorld, after);
    ASSERT_EQ(mesh.colors.size(), mesh.vertexCount());
    // Faces stay outward (the mirrored sign's included): each triangle's turn
    // agrees with its vertices' normals.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const Vector3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                    c = mesh.positions[mesh.indices[t + 2]];
      // The cross product points to the side that the corner order faces. It must agree with the
      // first corner's normal; the mirrored sign would come out negative if its order were left as
      // it was.
      const Vector3 turn = Vector3::Cross(b - a, c - a);
      if (turn.SqrMagnitude() < 1e-12f) continue;  // a pole's sliver
      ASSERT_GT(Vector3::Dot(turn, mesh.normals[mesh.indices[t]]), 0.0f) << "triangle " << t / 3;
    }
  }
  Sort(after);
  ASSERT_EQ(after.size(), before.size());
  // Two corners that round to neighbouring thousandths differ by 0.001 on an axis, which the limit
  // of 0.002 allows for.
  for (size_t i = 0; i < before.size(); ++i)
    for (int k = 0; k < 3; ++k)
      ASSERT_LT((after[i][k] - before[i][k]).Magnitude(), 2e-3f) << "triangle " << i << " corner " << k;

  // Colours per vertex are the pieces' colours, in merge order.
  MergedMeshRenderer* casting = merged[0]->castShadows ? merged[0] : merged[1];
  const std::vector<MeshRenderer*> sources = casting->sources();
  ASSERT_FALSE(sources.empty());
  // The first road comes earlier on the track but casts no shadow, so the casting mesh begins with
  // the first rail.
  EXPECT_EQ(sources[0]->gameObject().name(), "Rail");
  // Red sits in the lowest byte: 0.55 * 255 rounds to 140 = 8C, 0.6 * 255 is 153 = 99, 0.65 * 255
  // rounds to 166 = A6, and the full alpha is FF on top.
  EXPECT_EQ(casting->sharedMesh()->colors[0], 0xFFA6998Cu) << "the first rail's colour, RGBA8";

  // Boxes, cylinders and spheres were one instanced draw each, in both passes;
  // now the two merged meshes draw, and only the casting one casts.
  Build();
  const DrawCalls drawsAfter = queue.drawCalls();
  EXPECT_EQ(drawsBefore.main, 3u + 1u) << "three meshes and the sky";
  // The box mesh still needs its shadow draw although the roads cast none, because the rails and
  // the sign are boxes too.
  EXPECT_EQ(drawsBefore.shadow, 3u);
  EXPECT_EQ(drawsAfter.main, 2u + 1u);
  EXPECT_EQ(drawsAfter.shadow, 1u);
}

TEST_F(MeshMerging, OnlyStaticOpaquePiecesMergeAndTheFrameNeedsFewerDraws) {
  std::vector<MeshRenderer*> pieces = BuildTrack();
  MeshRenderer* glass = Piece("Glass", PrimitiveMesh::Box, {0, 1, 15}, {5, 2, 0.1f}, {0.4f, 0.7f, 1, 0.5f});
  MeshRenderer* off = Piece("Off", PrimitiveMesh::Box, {0, 1, 16}, {1, 1, 1}, Color::white());
  // Off has its component disabled and Hidden its object deactivated; either way a piece must be
  // left out of the merge.
  off->SetEnabled(false);
  MeshRenderer* hidden = Piece("Hidden", PrimitiveMesh::Box, {0, 1, 17}, {1, 1, 1}, Color::white());
  hidden->gameObject().SetActive(false);
  MeshRenderer* spinner = Piece("Spinner", PrimitiveMesh::Box, {0, 1, 18}, {2, 0.3f, 0.3f}, Color::green());
  // Blade hangs below the spinner and is not excluded by name, so it shows that an exclusion
  // covers the whole subtree.
  MeshRenderer* blade = Piece("Blade", PrimitiveMesh::Box, {1, 0, 0}, {1, 1, 1}, Color::green(), &spinner->transform());
  GameObject* figure = StickmanRig::CreateModel(&track->transform(), Color::white(), AnimatorController::Stickman);
  figure->GetComponent<Animator>()->SetEnabled(false);

  Build();
  const size_t objectsBefore = queue.visibleCount();

  GameObject* exclude[] = {&spinner->gameObject()};
  // The count equals the ordinary pieces exactly, so neither the extra boxes nor the parts of the
  // figure were taken.
  EXPECT_EQ(MeshMerger::MergeChildren(*track, exclude), int(pieces.size()));
  for (MeshRenderer* r : pieces) {
    EXPECT_NE(r->mergedInto(), nullptr) << r->gameObject().name();
    EXPECT_FALSE(Listed(r)) << "a merged piece is not drawn itself";
    EXPECT_TRUE(r->enabled()) << "it keeps its own flags";
  }
  for (MeshRenderer* r : {glass, spinner, blade}) {
    EXPECT_EQ(r->mergedInto(), nullptr) << r->gameObject().name();
    EXPECT_TRUE(Listed(r)) << r->gameObject().name();
  }
  EXPECT_EQ(off->mergedInto(), nullptr);
  EXPECT_EQ(hidden->mergedInto(), nullptr);
  hidden->gameObject().SetActive(true);
  EXPECT_TRUE(Listed(hidden)) << "a piece left out draws itself when it shows up";

  Build();
  // Added over both lists, because the casting mesh and the one that does not cast are queued
  // apart.
  EXPECT_EQ(queue.customMeshes[kCastVisible].size() + queue.customMeshes[kVisibleOnly].size(), 2u);
  // Hidden is active by now and may add one object, but two merged meshes in place of twenty
  // pieces still lower the count.
  EXPECT_LT(queue.visibleCount(), objectsBefore);
  EXPECT_EQ(queue.transparent.size(), 1u) << "the glass is still sorted on its own";
  EXPECT_EQ(queue.stickmen[0][kCastVisible].Count() + queue.stickmen[0][kVisibleOnly].Count(), 1u);

  // A merged mesh tinted translucent is drawn with the transparent objects.
  MergedMeshRenderer* merged = track->GetComponentInChildren<MergedMeshRenderer>();
  // The merged renderer's own colour tints the whole mesh over its vertex colours, so its alpha
  // alone makes every piece in it translucent.
  merged->color.a = 0.5f;
  Build();
  EXPECT_EQ(queue.transparent.size(), 2u);
  EXPECT_EQ(queue.transparentCustom.size(), 1u);
}

TEST_F(MeshMerging, UndoingOrRemovingAMergeGivesThePiecesBack) {
  std::vector<MeshRenderer*> pieces = BuildTrack();
  ASSERT_GT(MeshMerger::MergeChildren(*track), 0);
  // Unmerge returns the number of merged meshes taken apart, here the casting one and the other,
  // not the number of pieces given back.
  EXPECT_EQ(MeshMerger::Unmerge(*track), 2);
  EXPECT_EQ(track->GetComponentInChildren<MergedMeshRenderer>(true), nullptr) << "the merged objects are gone";
  for (MeshRenderer* r : pieces) EXPECT_TRUE(Listed(r) && r->mergedInto() == nullptr) << r->gameObject().name();

  // Recoloured, merged again: the merge shows the new colour.
  pieces[1]->color = Color::green();
  // Colours are copied into the vertices when merging, so a new colour on a piece shows after
  // another merge.
  MeshMerger::MergeChildren(*track);
  MergedMeshRenderer* casting = nullptr;
  for (auto* m : track->GetComponentsInChildren<MergedMeshRenderer>()) casting = m->castShadows ? m : casting;
  ASSERT_NE(casting, nullptr);
  // Vertex 0 belongs to pieces[1], the first casting piece. Green fills the second byte and alpha
  // the top one.
  EXPECT_EQ(casting->sharedMesh()->colors[0], 0xFF00FF00u);

  // Destroying a merged object on its own gives its pieces back too; a piece
  // destroyed while merged is simply gone.
  tw.world().DestroyImmediate(&pieces[2]->gameObject());
  // Counted after the post is destroyed, so the later rise comes from the pieces that the merged
  // object gives back.
  const size_t listed = MeshRenderer::Enabled().size();
  tw.world().DestroyImmediate(&casting->gameObject());
  EXPECT_TRUE(Listed(pieces[1]));
  EXPECT_GT(MeshRenderer::Enabled().size(), listed);

  // Destroying the whole track leaves no renderer of it listed.
  tw.world().DestroyImmediate(track);
  // The loop reads each listed renderer's object, so an entry left over from the destroyed track
  // would be a dangling pointer here.
  for (MeshRenderer* r : MeshRenderer::Enabled()) EXPECT_NE(r->gameObject().name(), "Rail");
}

TEST_F(MeshMerging, MergingIntoAGivenTargetAndMergesOfMerges) {
  std::vector<MeshRenderer*> pieces = BuildTrack();
  GameObject* holder = tw.world().CreateObject("Holder");
  // The target lies away from the track, so the merge has to convert the pieces' corners into the
  // target's own space.
  holder->transform().SetPosition({0, 0, 50});
  auto* target = holder->AddComponent<MergedMeshRenderer>();
  std::vector<MeshRenderer*> some(pieces.begin(), pieces.begin() + 3);
  some.push_back(pieces[0]);  // twice
  some.push_back(nullptr);
  // Five entries go in and three are merged: the repeated piece counts once and the null is
  // skipped.
  EXPECT_EQ(MeshMerger::Merge(some, *target), 3);
  EXPECT_EQ(target->sources().size(), 3u);
  // Merging again into the same target replaces the first merge.
  EXPECT_EQ(MeshMerger::Merge(std::vector<MeshRenderer*>{pieces[3]}, *target), 1);
  // A piece of the replaced merge draws itself again.
  EXPECT_TRUE(Listed(pieces[0]));
  EXPECT_EQ(pieces[3]->mergedInto(), target);

  // The holder's merged mesh is a piece of a merge of the world's roots' pieces.
  std::vector<Triangle> before, after;
  // Taken before the outer merge as its reference. It is in world space because the two targets
  // stand in different places.
  AddTriangles(*target->sharedMesh(), target->transform().localToWorldMatrix(), before);
  GameObject* outer = tw.world().CreateObject("Outer");
  // A merged renderer is itself a MeshRenderer, so it can be passed in the list of pieces like a
  // plain one.
  ASSERT_EQ(MeshMerger::Merge(std::vector<MeshRenderer*>{target}, *outer->AddComponent<MergedMeshRenderer>()), 1);
  auto* outerRenderer = outer->GetComponent<MergedMeshRenderer>();
  AddTriangles(*outerRenderer->sharedMesh(), outerRenderer->transform().localToWorldMatrix(), after);
  Sort(before);
  Sort(after);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    for (int k = 0; k < 3; ++k) ExpectNear(after[i][k], before[i][k], 2e-3f);
  // A piece's tint goes into the copied vertex colours; with white the values come through
  // unchanged, in the same order.
  EXPECT_EQ(outerRenderer->sharedMesh()->colors, target->sharedMesh()->colors) << "white tint keeps the colours";
}

TEST_F(MeshMerging, AStaticMeshMergeInDataMergesBeforeTheFirstDrawnFrame) {
  test::ScratchDir assets;
  std::filesystem::create_directories(assets.In("prefabs"));
  // The exclusion is a path starting at the root object's name. It names Mover alone, and Lid is
  // left out as its child.
  std::ofstream(assets.In("prefabs/Track.json")) << R"({
    "components": [{"type": "StaticMeshMerge", "fields": {"exclude": ["Track/Mover"]}}],
    "children": [
      {"name": "Road", "scale": [6, 0.2, 40], "components": [{"type": "MeshRenderer"}]},
      {"name": "Crate", "position": [1, 0.5, 5], "components": [{"type": "MeshRenderer", "fields": {"color": "#FF8C82"}}]},
      {"name": "Mover", "position": [-1, 0.5, 8], "components": [{"type": "MeshRenderer"}],
       "children": [{"name": "Lid", "position": [0, 0.6, 0], "components": [{"type": "MeshRenderer"}]}]}]})";
  tw.UseAssets(assets.Path());
  GameObject* level = tw.Instantiate("prefabs/Track");
  ASSERT_NE(level, nullptr);
  // Instantiating does not merge yet, so this count still has each box as its own object.
  Build();
  const size_t objectsBefore = queue.visibleCount();
  tw.Frames(1);
  auto* request = level->GetComponent<StaticMeshMerge>();
  // Road and Crate were merged; Mover and Lid were not.
  EXPECT_EQ(request->mergedCount(), 2);
  EXPECT_EQ(level->transform().Find("Mover")->gameObject().GetComponent<MeshRenderer>()->mergedInto(), nullptr);
  EXPECT_EQ(level->transform().Find("Mover/Lid")->gameObject().GetComponent<MeshRenderer>()->mergedInto(), nullptr);
  ASSERT_NE(level->transform().Find("Merged Mesh"), nullptr);
  Build();
  // With all four boxes in view the count goes from 4 to 3: the merged mesh, Mover and Lid.
  EXPECT_EQ(queue.visibleCount(), objectsBefore - 1) << "road and crate are one object now";

  // A clone draws the same: its pieces draw themselves until its own request merges them.
  GameObject* copy = Assets::Instantiate(*level);
  ASSERT_NE(copy, nullptr);
  Build();
  // In the same numbers, 3 for the merged original plus 4 for the clone's separate pieces make 7.
  // A copied merged object that still drew would show road and crate twice.
  EXPECT_EQ(queue.visibleCount(), (objectsBefore - 1) + objectsBefore)
      << "the clone's pieces draw themselves; its copy of the merged object draws nothing";
  tw.Frames(1);
  // The clone's own request found its pieces free to merge, although the originals had been merged
  // when it was copied.
  EXPECT_EQ(copy->GetComponent<StaticMeshMerge>()->mergedCount(), 2);
}

}  // namespace
