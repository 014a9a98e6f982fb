// Virtual cameras and the brain that blends the real camera between them.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

using namespace rs;

namespace {

// Steps a small world frame by frame and checks the pose and field of view that the brain gives
// the real camera from the virtual ones. The tests that step frames make cameras with Add, run one
// frame so that the brain has something live to blend from, then switch with Activate or by
// priority. After that they read the pose through Position. The constructor's blend is linear over
// one second and 60 frames make a second, so a frame count converts directly into a blend weight.
class CameraBlending : public ::testing::Test {
 protected:
  CameraBlending() {
    GameObject* go = tw.world().CreateObject("Main Camera");
    camera = go->AddComponent<Camera>();
    brain = go->AddComponent<CameraBrain>();
    brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f};
  }
  VirtualCamera* Add(const char* name, Vector3 position, float fov, bool active = true) {
    GameObject* go = tw.world().CreateObject(name);
    go->transform().SetPosition(position);
    auto* v = go->AddComponent<VirtualCamera>();
    v->lens.fieldOfView = fov;
    go->SetActive(active);
    return v;
  }
  // What the game's camera manager does: every camera off, then the chosen one on.
  void Activate(VirtualCamera* chosen, std::initializer_list<VirtualCamera*> all) {
    // The chosen camera is switched off as well, so it counts as newly enabled and wins among
    // equal priorities. No frame runs between the two steps, so the brain does not see a moment
    // without a live camera.
    for (VirtualCamera* v : all) v->gameObject().SetActive(false);
    chosen->gameObject().SetActive(true);
  }
  Vector3 Position() const { return camera->transform().position(); }

  test::TestWorld tw;
  Camera* camera;
  CameraBrain* brain;
};

TEST_F(CameraBlending, FirstLiveCameraIsTakenAtOnce) {
  VirtualCamera* a = Add("A", {0, 5, -10}, 50);
  tw.Frames(1);
  EXPECT_EQ(brain->activeVirtualCamera(), a);
  EXPECT_FALSE(brain->isBlending());
  ExpectNear(Position(), {0, 5, -10});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50);
}

TEST_F(CameraBlending, BlendsPositionAndFieldOfViewOverTheBlendTime) {
  VirtualCamera* a = Add("A", {0, 0, 0}, 40);
  VirtualCamera* b = Add("B", {10, 0, 0}, 60, false);
  tw.Frames(1);
  Activate(b, {a, b});
  tw.Frames(30);  // half of the one-second blend
  EXPECT_TRUE(brain->isBlending());
  // The incoming camera is reported as active from the start of the blend, not from its end.
  EXPECT_EQ(brain->activeVirtualCamera(), b);
  // At weight 0.5, x is 0 + 10 * 0.5 = 5 and the field of view is 40 + 20 * 0.5 = 50.
  ExpectNear(Position(), {5, 0, 0}, 0.01f);
  EXPECT_NEAR(camera->fieldOfView, 50, 0.05f);
  tw.Frames(30);
  EXPECT_FALSE(brain->isBlending());
  ExpectNear(Position(), {10, 0, 0});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

TEST_F(CameraBlending, InterruptedBlendStartsFromThePoseOnScreen) {
  VirtualCamera* a = Add("A", {0, 0, 0}, 60);
  VirtualCamera* b = Add("B", {10, 0, 0}, 60, false);
  tw.Frames(1);
  Activate(b, {a, b});
  tw.Frames(30);
  Vector3 middle = Position();
  Activate(a, {a, b});
  tw.Frames(1);
  // One frame moves the camera by about 5 / 60 = 0.08, well inside the limit; a blend restarted
  // from B or A would be off by about 5.
  EXPECT_LT((Position() - middle).Magnitude(), 0.25f) << "no jump back to A";
  tw.Frames(29);
  ExpectNear(Position(), middle * 0.5f, 0.02f);  // halfway from the interrupted pose to A
  // One frame more than the remaining 30, so rounding in the summed frame times cannot leave the
  // blend unfinished.
  tw.Frames(31);
  ExpectNear(Position(), {0, 0, 0});
}

TEST_F(CameraBlending, EaseInOutStartsAndEndsSlowly) {
  CameraBlend blend{CameraBlendStyle::EaseInOut, 1.0f};
  EXPECT_FLOAT_EQ(blend.Weight(0.0f), 0.0f);
  EXPECT_NEAR(blend.Weight(0.5f), 0.5f, 1e-5f);
  EXPECT_LT(blend.Weight(0.1f), 0.1f);
  EXPECT_GT(blend.Weight(0.9f), 0.9f);
  EXPECT_FLOAT_EQ(blend.Weight(1.0f), 1.0f);
  // A cut has full weight at once even though its time is one second: the style overrides the
  // time.
  EXPECT_FLOAT_EQ((CameraBlend{CameraBlendStyle::Cut, 1.0f}).Weight(0.1f), 1.0f);
}

TEST_F(CameraBlending, CutStyleSwitchesAtOnce) {
  brain->defaultBlend.style = CameraBlendStyle::Cut;
  VirtualCamera* a = Add("A", {0, 0, 0}, 60);
  VirtualCamera* b = Add("B", {10, 0, 0}, 60, false);
  tw.Frames(1);
  Activate(b, {a, b});
  tw.Frames(1);
  ExpectNear(Position(), {10, 0, 0});
}

TEST_F(CameraBlending, OutgoingCameraThatStaysEnabledKeepsMovingDuringTheBlend) {
  VirtualCamera* a = Add("A", {0, 0, 0}, 60);
  tw.Frames(1);
  VirtualCamera* b = Add("B", {10, 0, 0}, 60);
  // Both cameras stay enabled here, so A goes on supplying a pose while it is blended out.
  b->priority = a->priority + 1;
  tw.Frames(1);
  a->transform().SetPosition({0, 4, 0});
  // With the frame stepped before A moved, this makes 30. Blending from A's old pose would give y
  // = 0 instead of 2.
  tw.Frames(29);
  // 30 of 60 frames into the blend: halfway between where A is now and B.
  ExpectNear(Position(), {5, 2, 0}, 0.02f);
}

TEST_F(CameraBlending, HighestPriorityThenMostRecentlyEnabledIsLive) {
  VirtualCamera* a = Add("A", {0, 0, 0}, 60);
  VirtualCamera* b = Add("B", {1, 0, 0}, 60);
  // Best looks at the world directly, so no frame has to run between these changes.
  EXPECT_EQ(VirtualCamera::Best(tw.world()), b) << "same priority: the later one";
  a->priority = 20;
  EXPECT_EQ(VirtualCamera::Best(tw.world()), a);
  // Disabling the component and deactivating the object, as done to B below, both take a camera
  // out of the choice.
  a->SetEnabled(false);
  EXPECT_EQ(VirtualCamera::Best(tw.world()), b);
  b->gameObject().SetActive(false);
  EXPECT_EQ(VirtualCamera::Best(tw.world()), nullptr);
  tw.Frames(1);  // nothing live: the camera stays where it was
  EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
}

TEST_F(CameraBlending, FollowsAndLooksAtTargetsWithOffsets) {
  GameObject* runner = tw.world().CreateObject("Runner");
  runner->transform().SetPosition({2, 0, 30});
  VirtualCamera* v = Add("Run", {}, 60);
  v->follow = runner;
  v->lookAt = runner;
  v->body.followOffset = {0, 6, -10};
  v->aim.trackedObjectOffset = {0, 1, 5};
  tw.Frames(1);
  // The runner's position plus the follow offset: (2, 0, 30) + (0, 6, -10) = (2, 6, 20).
  ExpectNear(Position(), {2, 6, 20});
  // The aim point is the runner plus the tracked offset, (2, 0, 30) + (0, 1, 5) = (2, 1, 35).
  Vector3 toAim = (Vector3{2, 1, 35} - Position()).Normalized();
  ExpectNear(camera->transform().forward(), toAim);
  ExpectNear(v->transform().position(), {2, 6, 20});  // the computed pose is written back

  runner->transform().SetPosition({-1, 0, 40});
  tw.Frames(1);
  ExpectNear(Position(), {-1, 6, 30});

  // Bound to the target, the offset turns with it.
  v->body.binding = FollowBinding::Target;
  // A quarter turn to the right carries the offset (0, 6, -10) to (-10, 6, 0). Without a rotation
  // the two bindings could not be told apart.
  runner->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  tw.Frames(1);
  ExpectNear(Position(), {-1 - 10, 6, 40});
}

TEST_F(CameraBlending, DampingCatchesUpOverItsTime) {
  GameObject* runner = tw.world().CreateObject("Runner");
  VirtualCamera* v = Add("Run", {}, 60);
  v->follow = runner;
  v->body.followOffset = {0, 0, 0};
  v->body.damping = {0, 0, 0.5f};
  // Settles the camera on the runner at the origin, so the next frame measures damping from a
  // known place.
  tw.Frames(1);
  runner->transform().SetPosition({3, 0, 10});
  tw.Frames(1);
  EXPECT_FLOAT_EQ(Position().x, 3.0f) << "no damping on x";
  EXPECT_GT(Position().z, 0.0f);
  EXPECT_LT(Position().z, 2.0f) << "damped on z";
  tw.Frames(30);
  // 31 frames are about 0.52 s, just past the damping time; at most 1.5% of the 10 units may be
  // left.
  EXPECT_NEAR(Position().z, 10.0f, 0.15f);
}

TEST_F(CameraBlending, NoiseShakesOnlyWithAmplitude) {
  VirtualCamera* v = Add("A", {0, 5, -10}, 60);
  v->transform().SetRotation(Quaternion::Euler(20, 0, 0));
  tw.Frames(1);
  Vector3 still = Position();
  Quaternion stillRotation = camera->transform().rotation();
  for (int i = 0; i < 10; ++i) {
    tw.Frames(1);
    EXPECT_EQ(Position(), still) << "amplitude 0 is perfectly still";
    EXPECT_EQ(camera->transform().rotation(), stillRotation);
  }
  v->noise.amplitudeGain = 1.0f;
  float largest = 0;
  bool moved = false;
  for (int i = 0; i < 60; ++i) {
    tw.Frames(1);
    float off = (Position() - still).Magnitude();
    largest = std::max(largest, off);
    // A shake may show in the position or in the rotation, so either one counts as movement.
    moved = moved || off > 1e-3f || Quaternion::Angle(camera->transform().rotation(), stillRotation) > 0.05f;
  }
  EXPECT_TRUE(moved);
  EXPECT_LT(largest, 0.5f) << "a shake, not a jump";
  v->noise.amplitudeGain = 0.0f;
  tw.Frames(1);
  // The exact match shows that noise is added on top of the pose and does not build up in it.
  EXPECT_EQ(Position(), still);
}

TEST_F(CameraBlending, RecomposerTurnsTheFraming) {
  VirtualCamera* v = Add("A", {0, 5, -10}, 60);
  tw.Frames(1);
  ExpectNear(camera->transform().forward(), {0, 0, 1});
  v->recompose.tilt = 30;
  tw.Frames(1);
  Vector3 f = camera->transform().forward();
  // Tilting by 30 degrees gives the forward vector y = -sin 30 = -0.5.
  EXPECT_NEAR(f.y, -0.5f, 1e-3f) << "tilt looks down";
  v->recompose = {0, 30, 0};
  tw.Frames(1);
  EXPECT_NEAR(camera->transform().forward().x, 0.5f, 1e-3f) << "pan looks right";
  v->recompose = {0, 0, 15};
  tw.Frames(1);
  // The third value rolls the camera about its view axis: forward stays, and only up leans by 15
  // degrees.
  ExpectNear(camera->transform().forward(), {0, 0, 1});
  EXPECT_NEAR(Vector3::Dot(camera->transform().up(), Vector3::up()), std::cos(15 * Mathf::Deg2Rad), 1e-3f);
}

}  // namespace
