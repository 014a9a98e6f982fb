// The model's yaw while the carrier slides sideways: the same angle at any frame
// rate, and at 60 frames a second exactly the angle the runners were tuned with.
#include "player/RunnerYaw.h"

#include <gtest/gtest.h>

#include "platform/motion/SplineFollower.h"
#include "platform/motion/SplinePath.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/LinearCharacterController.h"
#include "player/PathFollowCharacterController.h"
#include "support/TestWorld.h"

namespace rs::test {
namespace {

constexpr Vector2 kBounds{-45, 45};

TEST(RunnerYawTest, TheTargetFollowsTheSidewaysSpeedNotTheFrameRate) {
  // 3 units a second sideways with the default gain of 3000: 2.5 degrees.
  for (const float fps : {30.0f, 60.0f, 120.0f, 144.0f}) {
    const float dt = 1.0f / fps;
    EXPECT_NEAR(RunnerYaw::Target(3 * dt, 3000, dt, kBounds), 2.5f, 1e-4f) << fps << " frames a second";
  }
  // At 1/60 s: bit for bit one frame's step x gain x frame time, clamped.
  const float dt = 1.0f / 60.0f;
  for (const float step : {0.05f, -0.0137f, 0.2f, 1.0f, -3.0f})
    EXPECT_EQ(RunnerYaw::Target(step, 3000, dt, kBounds), Mathf::Clamp(step * 3000 * dt, -45.0f, 45.0f)) << step;
  EXPECT_EQ(RunnerYaw::Target(0.1f, 3000, 0, kBounds), 0.0f) << "a frame without time asks for no yaw";
}

// Both runners, their carrier sliding at 3 units a second for half a second of
// frames of `dt`; the model may turn as fast as it likes, so it shows the target.
struct Rig {
  ICharacterController* (*build)(TestWorld& w, Transform*& model);
  const char* name;
};

template <class C>
C* Common(TestWorld& w, GameObject* root, Transform*& model) {
  auto* cc = root->AddComponent<C>();
  Transform& carrier = w.world().CreateObject("Carrier", &root->transform())->transform();
  model = &w.world().CreateObject("Model", &carrier)->transform();
  cc->player = &carrier.gameObject();
  cc->playerModel = &model->gameObject();
  cc->movementSpeed = 0;
  cc->maxHorizontalSpeed = 3;
  cc->dragMultiplier = 100;
  cc->bounds = {-50, 50};
  cc->rotateOnMovement = true;
  cc->maxRotationDelta = 1e6f;
  cc->rotationBounds = {-90, 90};
  return cc;
}

const Rig kRigs[] = {
    {[](TestWorld& w, Transform*& model) -> ICharacterController* {
       return Common<LinearCharacterController>(w, w.world().CreateObject("Runner"), model);
     },
     "LinearCharacterController"},
    {[](TestWorld& w, Transform*& model) -> ICharacterController* {
       auto* path = w.Spawn<SplinePath>("Path");
       path->SetPoints({{0, 0, 0}, {0, 0, 100}});
       GameObject* root = w.world().CreateObject("Runner");
       root->AddComponent<SplineFollower>()->spline = path;
       return Common<PathFollowCharacterController>(w, root, model);
     },
     "PathFollowCharacterController"},
};

TEST(RunnerYawTest, BothRunnersShowTheSameYawAt30_60And120FramesASecond) {
  for (const Rig& rig : kRigs) {
    for (const float fps : {30.0f, 60.0f, 120.0f}) {
      SCOPED_TRACE(::testing::Message() << rig.name << " at " << fps << " frames a second");
      TestWorld w;
      Transform* model = nullptr;
      ICharacterController* cc = rig.build(w, model);
      const float dt = 1.0f / fps;
      ScriptedInput& input = w.driver().input();
      input.Down({0, 500});
      w.world().Frame(dt);
      input.Move({1080, 500});  // far right: the carrier slides at its top speed
      const int frames = static_cast<int>(0.5f * fps + 0.5f);
      for (int i = 0; i < frames; ++i) w.world().Frame(dt);
      EXPECT_NEAR(cc->GetXPos(), 1.5f, 1e-4f);
      float yaw = model->localRotation().EulerAngles().y;
      if (yaw > 180) yaw -= 360;
      EXPECT_NEAR(yaw, 2.5f, 1e-3f) << "3 units a second x 3000 / 3600";
    }
  }
}

}  // namespace
}  // namespace rs::test
