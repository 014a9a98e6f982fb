// What the renderer is handed each frame: instances with their own colours,
// culling, transparency order, skinned stickmen, shadow casters, particles; and
// the quality levels that steer it.
#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/StickmanRig.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

// Each test places objects in a fresh world, calls Build to fill the queue from the camera's view,
// and reads back which run or list each object landed in. Opaque boxes and stickmen are split into
// runs by whether they are seen, cast a shadow or both, while see-through objects and particles go
// to lists of their own. The queue is a member and is built again within a test, so a later count
// holds only what the latest Build found. The quality level test stands apart from the fixture and
// works on settings shared by the whole process, which it has to put back.
class RenderQueueing : public ::testing::Test {
 protected:
  // The camera is never turned and looks along +z from z = -10, so a larger z means farther away
  // and anything below -10 is behind it.
  RenderQueueing() {
    GameObject* cam = tw.world().CreateObject("Camera");
    cam->transform().SetPosition({0, 2, -10});
    camera = cam->AddComponent<Camera>();
  }
  MeshRenderer* Box(Vector3 at, Color color, bool shadows = true) {
    GameObject* go = tw.world().CreateObject("Box");
    go->transform().SetPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->color = color;
    r->castShadows = shadows;
    return r;
  }
  // Without shadows asked for, opaque boxes land in kVisibleOnly whatever their castShadows says,
  // so most tests name that run instead of taking the default.
  const std::vector<MeshInstance>& Boxes(int run = kCastVisible) const {
    return queue.meshes[size_t(PrimitiveMesh::Box)].runs[size_t(run)];
  }
  // Summing the runs lets a test count drawn boxes without caring how shadows sorted them.
  size_t AllBoxes() const {
    size_t n = 0;
    for (int r = 0; r < kRunCount; ++r) n += Boxes(r).size();
    return n;
  }
  void Build(bool shadows = false) { queue.Build(tw.world(), *camera, shadows, 1024); }

  test::TestWorld tw;
  // Owned by the camera object in the world, so it is valid as long as tw is.
  Camera* camera;
  RenderQueue queue;
};

TEST_F(RenderQueueing, EachRendererKeepsItsOwnColour) {
  MeshRenderer* red = Box({-1, 0, 0}, Color::red());
  MeshRenderer* blue = Box({1, 0, 0}, Color::blue());
  // Changed after creation but before Build: the queue must pick up the colour the renderer has at
  // build time.
  red->color = Color::green();
  Build();
  ASSERT_EQ(Boxes(kVisibleOnly).size(), 2u);
  int greens = 0, blues = 0;
  for (const MeshInstance& i : Boxes(kVisibleOnly)) {
    // Each comparison adds 0 or 1. Counting matches avoids relying on the order of instances
    // within the run.
    greens += i.color[1] == 1.0f && i.color[2] == 0.0f;
    blues += i.color[2] == 1.0f && i.color[1] == 0.0f;
  }
  EXPECT_EQ(greens, 1);
  EXPECT_EQ(blues, 1) << "changing one renderer's colour left the other's alone";
  EXPECT_EQ(blue->color, Color::blue());
}

TEST_F(RenderQueueing, OnlyEnabledRenderersInViewAreDrawn) {
  Box({0, 0, 0}, Color::white());
  MeshRenderer* hidden = Box({2, 0, 0}, Color::white());
  MeshRenderer* inactive = Box({-2, 0, 0}, Color::white());
  Box({0, 0, -30}, Color::white());  // behind the camera
  Box({300, 0, 10}, Color::white());  // far to the side
  // Two different switches are tried: the component's own, and that of the object carrying it.
  hidden->SetEnabled(false);
  inactive->gameObject().SetActive(false);
  Build();
  EXPECT_EQ(AllBoxes(), 1u);
  hidden->SetEnabled(true);
  Build();
  // The middle box and the one enabled again. A queue that kept its old contents would hold three
  // here.
  EXPECT_EQ(AllBoxes(), 2u);
}

TEST_F(RenderQueueing, InstanceMatrixPlacesTheMesh) {
  MeshRenderer* r = Box({3, 1, 5}, Color::white());
  r->transform().SetLocalScale({2, 4, 2});
  Build();
  ASSERT_EQ(AllBoxes(), 1u);
  const MeshInstance& i = Boxes(kVisibleOnly)[0];
  // The fourth column of the rows holds the translation. With no rotation the diagonal holds the
  // scale, so the y stretch of 4 is found at [1][1].
  EXPECT_FLOAT_EQ(i.rows[0][3], 3.0f);
  EXPECT_FLOAT_EQ(i.rows[1][3], 1.0f);
  EXPECT_FLOAT_EQ(i.rows[2][3], 5.0f);
  EXPECT_FLOAT_EQ(i.rows[1][1], 4.0f);
  // The normal matrix undoes the stretch: a normal along y stays along y.
  EXPECT_GT(i.normal[1][1], 0.0f);
  EXPECT_FLOAT_EQ(i.normal[1][0], 0.0f);
}

TEST_F(RenderQueueing, TransparentObjectsComeBackToFront) {
  // The boxes are added at z 5, 25 and 15, so neither the order of adding nor its reverse passes
  // for sorted. The expected order is 25, 15, 5.
  Box({0, 0, 5}, {1, 1, 1, 0.5f});
  Box({0, 0, 25}, {1, 0, 0, 0.5f});
  Box({0, 0, 15}, {0, 1, 0, 0.5f});
  Box({0, 0, 8}, {0, 0, 1, 0.0f});  // invisible: not drawn at all
  Build();
  EXPECT_EQ(AllBoxes(), 0u) << "transparent objects are drawn apart";
  ASSERT_EQ(queue.transparent.size(), 3u);
  EXPECT_GT(queue.transparent[0].distance, queue.transparent[1].distance);
  EXPECT_GT(queue.transparent[1].distance, queue.transparent[2].distance);
  // An entry carries only an index into transparentInstances, where the colour is kept. The
  // farthest box is the red one at z = 25.
  EXPECT_EQ(queue.transparentInstances[queue.transparent[0].index].color[0], 1.0f);
}

TEST_F(RenderQueueing, ShadowCastersNeedALightAndTheQualityForIt) {
  Box({0, 0, 0}, Color::white());
  Box({1, 0, 0}, Color::white(), false);
  // Asking for shadows is not enough: with no light in the world the view must turn them off by
  // itself.
  Build(true);
  EXPECT_FALSE(queue.view.shadows) << "no light";
  GameObject* sun = tw.world().CreateObject("Sun");
  sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
  Light* light = sun->AddComponent<Light>();
  Build(true);
  EXPECT_TRUE(queue.view.shadows);
  EXPECT_EQ(Boxes(kCastVisible).size(), 1u);
  EXPECT_EQ(Boxes(kVisibleOnly).size(), 1u) << "castShadows off";
  // A pitch of 50 degrees tilts the forward direction down to y = -sin 50, about -0.766. The yaw
  // of -30 turns it around the y axis and leaves y alone.
  EXPECT_NEAR(queue.view.lightDirection.y, -std::sin(50 * Mathf::Deg2Rad), 1e-4f) << "the light turns with its object";
  light->shadows = false;
  Build(true);
  EXPECT_FALSE(queue.view.shadows);
  // With the light's shadows off, the casting box moves over to join the one that never cast.
  EXPECT_EQ(Boxes(kVisibleOnly).size(), 2u);
}

TEST_F(RenderQueueing, StickmenAreSkinnedFromTheirBonesWithDetailByDistance) {
  GameObject* near = StickmanRig::CreateModel(nullptr, Color::red(), AnimatorController::Stickman);
  GameObject* far = StickmanRig::CreateModel(nullptr, Color::blue(), AnimatorController::Stickman);
  near->transform().SetPosition({0, 0, -4});
  far->transform().SetPosition({0, 0, 60});
  // With the animators off, only the test moves bones between the two builds.
  for (GameObject* g : {near, far}) g->GetComponent<Animator>()->SetEnabled(false);
  Build();
  // The figures stand 6 and 70 units ahead of the camera along z, which puts them at detail levels
  // 0 and 2.
  ASSERT_EQ(queue.stickmen[0][kVisibleOnly].Count(), 1u);
  EXPECT_EQ(queue.stickmen[2][kVisibleOnly].Count(), 1u);
  const FigureRun& run = queue.stickmen[0][kVisibleOnly];
  EXPECT_EQ(run.vertices.size(), StickmanRig::SkinMesh(0).vertexCount());
  // Red sits in the lowest byte of the packed colour.
  EXPECT_EQ(run.vertices[0].color & 0xFF, 255u) << "red, from the renderer";

  // A vertex of the head follows the head bone.
  const Mesh& skin = StickmanRig::SkinMesh(0);
  // The run keeps the skin's vertex order, so with a single figure in it an index found in the
  // mesh names the same vertex in the queue.
  size_t headVertex = 0;
  while (skin.bones[headVertex] != uint8_t(StickmanBone::Head)) ++headVertex;
  // Copied by value, because the next Build refills the run that the reference looks into.
  float before = run.vertices[headVertex].position[1];
  Transform* head = (*near->GetComponent<SkinnedMeshRenderer>()->bones())[size_t(StickmanBone::Head)];
  head->SetLocalPosition(head->localPosition() + Vector3{0, 0.5f, 0});
  Build();
  EXPECT_NEAR(queue.stickmen[0][kVisibleOnly].vertices[headVertex].position[1], before + 0.5f, 1e-4f);

  near->GetComponent<SkinnedMeshRenderer>()->SetEnabled(false);
  Build();
  EXPECT_EQ(queue.stickmen[0][kVisibleOnly].Count(), 0u) << "renderer enable hides the figure";
}

TEST_F(RenderQueueing, NearStickmanCastsWithTheFarMesh) {
  GameObject* sun = tw.world().CreateObject("Sun");
  sun->transform().SetRotation(Quaternion::Euler(50, 0, 0));
  sun->AddComponent<Light>();
  StickmanRig::CreateModel(nullptr, Color::white(), AnimatorController::Stickman)->transform().SetPosition({0, 0, -4});
  Build(true);
  EXPECT_EQ(queue.stickmen[0][kVisibleOnly].Count(), 1u);
  // The near figure is drawn at level 0, while its shadow comes from an extra level 2 entry that
  // is cast but not seen. That is why visibleCount stays at 1.
  EXPECT_EQ(queue.stickmen[2][kCastOnly].Count(), 1u);
  EXPECT_EQ(queue.visibleCount(), 1u);
}

TEST_F(RenderQueueing, ParticlesBecomeBillboardsThatFade) {
  GameObject* go = tw.world().CreateObject("Sparks");
  // Kept inactive while it is set up, so that the system does not wake with its default settings.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->startSpeed = 0.0f;
  ps->startSize = 1.0f;
  ps->startLifetime = 1.0f;
  ps->endAlpha = 0.0f;
  ps->endSize = 0.5f;
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, 4}};
  ps->blend = ParticleBlend::Additive;
  go->SetActive(true);
  go->transform().SetPosition({0, 1, 0});
  ps->Play();
  tw.Seconds(0.5f);
  Build();
  EXPECT_TRUE(queue.particlesAlpha.empty());
  ASSERT_EQ(queue.particlesAdditive.size(), 4u);
  const ParticleInstance& p = queue.particlesAdditive[0];
  // Halfway through a life of 1 second, the size has gone from 1 to 0.75 on its way to 0.5, and
  // alpha from 1 to 0.5 on its way to 0.
  EXPECT_NEAR(p.size, 0.75f, 0.02f);
  EXPECT_NEAR(p.color[3], 0.5f, 0.02f);
  EXPECT_NEAR(p.position[1], 1.0f, 0.11f);
}

TEST(QualitySettingsTest, LevelsClampAndSetTheRenderSize) {
  // The level is static state that outlives this test, so it is saved here and restored at the
  // end.
  int before = QualitySettings::GetQualityLevel();
  // Levels run from 1 to 3, and requests outside are pulled to the nearer end: 0 and -4 give 1, 9
  // gives 3.
  const struct {
    int asked, got;
  } levels[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {9, 3}, {-4, 1}};
  for (const auto& c : levels) {
    QualitySettings::SetQualityLevel(c.asked);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.got) << c.asked;
  }
  EXPECT_EQ(QualitySettings::Name(1), "Low");
  EXPECT_EQ(QualitySettings::Name(3), "High");
  EXPECT_FALSE(QualitySettings::Level(1).shadows);
  EXPECT_TRUE(QualitySettings::Level(3).shadows);

  QualitySettings::SetQualityLevel(3);
  int w = 0, h = 0;
  QualitySettings::RenderSize(1080, 2340, w, h);
  EXPECT_EQ(w, 1080);
  EXPECT_EQ(h, 2340);
  QualitySettings::SetRenderResolution(810, 1755);  // a quarter fewer pixels each way
  QualitySettings::RenderSize(1080, 2340, w, h);
  EXPECT_EQ(w, 810);
  EXPECT_EQ(h, 1755);
  // Zero by zero drops the explicit resolution, so that the level's own scale decides the size
  // again.
  QualitySettings::SetRenderResolution(0, 0);
  QualitySettings::SetQualityLevel(1);
  QualitySettings::RenderSize(1080, 1920, w, h);
  EXPECT_EQ(w, int(1080 * QualitySettings::Level(1).renderScale));
  // The checks above are all EXPECT, which carry on after a failure, so a failed one does not skip
  // this restore.
  QualitySettings::SetQualityLevel(before);
}

}  // namespace
