// The motion props' timing: steady spins and bursts that fade, chained turns that
// wait to be enabled, a back-and-forth period, pulses that overlap, a camera-
// facing turn and a merge of static meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/MergedMeshRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "track/Billboard.h"
#include "track/ConstantRotator.h"
#include "track/MeshCombiner.h"
#include "track/PeriodicMover.h"
#include "track/RotationShaker.h"
#include "track/Rotator.h"

namespace rs::test {
namespace {

// Degrees turned about local y, 0..360.
float Yaw(const Transform& t) { return t.localEulerAngles().y; }

TEST(MotionProps, AConstantRotatorTurnsAQuarterASecondAndABurstFadesBackIn1_5s) {
  TestWorld tw;
  auto* spin = tw.Spawn<ConstantRotator>("Saw");
  spin->axis = {0, 90, 0};
  tw.Seconds(1.0f);
  // A frame turns it by 1.5°, so the tolerance allows for being one frame out.
  EXPECT_NEAR(Yaw(spin->transform()), 90.0f, 1.6f);

  auto* other = tw.Spawn<ConstantRotator>("Barrel");
  other->SetRotaionSpeed(3);
  tw.Seconds(0.5f);
  spin->SetRotaionSpeed(4);
  EXPECT_FLOAT_EQ(other->rotateSpeed, 1.0f) << "the burst it replaced is finished, not left running fast";
  const float start = Yaw(spin->transform());
  tw.Frames(1);
  // Four times 90° a second, over one frame of a sixtieth of a second, is 6°.
  EXPECT_NEAR(Yaw(spin->transform()) - start, 360.0f / 60, 0.2f) << "four times as fast";
  tw.Seconds(1.5f);
  EXPECT_FLOAT_EQ(spin->rotateSpeed, 1.0f);

  // About x the spin goes on past 90°, where Euler angles read back differently.
  auto* wheel = tw.Spawn<ConstantRotator>("Wheel");
  wheel->axis = {120, 0, 0};
  // At 120° a second, 1.5 s make half a turn. The check compares whole rotations, because the x
  // angle alone would not read 180.
  tw.Seconds(1.5f);
  EXPECT_NEAR(Quaternion::Angle(wheel->transform().localRotation(), Quaternion::Euler(180, 0, 0)), 0.0f, 3.0f);
}

TEST(MotionProps, ARotatorWaitsUntilEnabledThenTurnsItsAxisEverySecond) {
  TestWorld tw;
  GameObject* go = tw.world().CreateObject("Carrier");
  auto* rotator = go->AddComponent<Rotator>();
  rotator->rotationAxis = {0, 45, 0};
  // Switched off before the first frame, so nothing may have turned after two seconds.
  rotator->SetEnabled(false);
  tw.Seconds(2.0f);
  EXPECT_EQ(go->transform().localRotation(), Quaternion::identity());
  rotator->SetEnabled(true);
  tw.Seconds(1.0f + 1.5f / 60);
  EXPECT_NEAR(Yaw(go->transform()), 45.0f, 1.0f);
  tw.Seconds(2.0f);
  // Three seconds at 45° make 135°, which also shows that the turns add up instead of starting
  // again from zero each second.
  EXPECT_NEAR(Yaw(go->transform()), 135.0f, 1.0f);

  GameObject* child = tw.world().CreateObject("Tilted", &go->transform());
  // The tilt sets the child's own y axis apart from the world's, so the two rotation modes would
  // turn it differently.
  child->transform().SetLocalEulerAngles({0, 0, 90});
  auto* world = child->AddComponent<Rotator>();
  world->rotationMode = RotationMode::World;
  world->rotationAxis = {0, 30, 0};
  // The mode is chosen before this first frame, in which the rotator translates it into the
  // tween's own mode.
  tw.Frames(1);
  EXPECT_EQ(world->rotateMode, RotateMode::WorldAxisAdd);

  // A rotator taken off its object stops turning it (its steps went with it).
  tw.world().Destroy(rotator);
  // A frame passes so that the removal has taken effect before the resting rotation is recorded.
  tw.Frames(1);
  const Quaternion left = go->transform().localRotation();
  tw.Seconds(2.0f);
  EXPECT_EQ(go->transform().localRotation(), left);
}

TEST(MotionProps, APeriodicMoverAtHalfASecondsSpeedTakesTwoSecondsOutAndTwoBack) {
  TestWorld tw;
  auto* mover = tw.Spawn<PeriodicMover>("Bar");
  // The starting place is set before the first frame, because the mover takes it as the offset its
  // travel is measured from.
  mover->transform().SetLocalPosition({1, 0, 5});
  mover->axis = {4, 0, 0};
  // One leg lasts 1 divided by this speed, so 0.5 gives 2 s out and 2 s back.
  mover->periodSpeed = 0.5f;
  tw.Frames(1);
  EXPECT_EQ(mover->ofset, (Vector3{1, 0, 5}));
  tw.Seconds(1.0f);
  EXPECT_NEAR(mover->transform().localPosition().x, 3.0f, 0.1f) << "half way, the middle of an in-out-sine leg";
  tw.Seconds(1.0f);
  // The far end is the offset plus the axis, 1 + 4 = 5.
  EXPECT_NEAR(mover->transform().localPosition().x, 5.0f, 0.01f);
  tw.Seconds(2.0f);
  EXPECT_NEAR(mover->transform().localPosition().x, 1.0f, 0.01f);
}

TEST(MotionProps, ShakingAgainAddsAnOverlappingPulseLoop) {
  TestWorld tw;
  GameObject* go = tw.world().CreateObject("Button");
  // Kept inactive until the amount and the delay are set, since the first pulse starts on waking.
  go->SetActive(false);
  go->AddComponent<RectTransform>();
  auto* shaker = go->AddComponent<RotationShaker>();
  shaker->scaleAmount = 1.3f;
  shaker->delayBetweenSequences = 0.7f;
  go->SetActive(true);  // a pulse from its creation
  EXPECT_NE(shaker->rectTransform.Get(), nullptr);
  tw.Seconds(0.35f);
  // The scale peaks at scaleAmount about 0.35 s into the pulse.
  EXPECT_NEAR(go->transform().localScale().x, 1.3f, 0.01f);
  tw.Seconds(0.8f);
  EXPECT_NEAR(go->transform().localScale().x, 1.0f, 0.01f) << "the pulse takes 1.1 s";
  // The waits add up to 2.05 s, just inside the second pulse, which begins at 2.0 s.
  tw.Seconds(0.9f);  // the next pulse 0.7 + 1.3 s after the first began
  EXPECT_GT(go->transform().localScale().x, 1.05f);

  // The count covers whatever tweens are alive, the first loop included, so only the difference
  // tells what the second call added.
  const int before = Tweens::Count();
  shaker->StartShaking();
  EXPECT_EQ(Tweens::Count(), before + 3) << "a second loop, its own pulse under way";
}

TEST(MotionProps, ABillboardTakesTheCamerasRotationAfterTheFramesSteps) {
  TestWorld tw;
  GameObject* cam = tw.world().CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform().SetEulerAngles({30, 10, 0});
  auto* sign = tw.Spawn<Billboard>("Coin sign");
  tw.Frames(1);
  EXPECT_EQ(sign->transform().rotation(), Quaternion::identity()) << "nothing drew the world: no turn";
  // The turn happens in this call and not in the frame's update, so a billboard follows the
  // camera's final rotation for that frame.
  DrawDeferred::PrepareForDraw(tw.world());  // what the renderer does before it draws
  EXPECT_LT(Quaternion::Angle(sign->transform().rotation(), cam->transform().rotation()), 0.01f);
}

TEST(MotionProps, AMeshCombinerMergesItsSourcesIntoItsTarget) {
  TestWorld tw;
  GameObject* root = tw.world().CreateObject("Scenery");
  // The combiner sits on the inactive root, so its source list and target are complete before it
  // wakes.
  root->SetActive(false);
  std::vector<MeshRenderer*> pieces;
  for (int i = 0; i < 3; ++i) {
    GameObject* p = tw.world().CreateObject("Piece", &root->transform());
    p->transform().SetLocalPosition({float(i), 0, 0});
    pieces.push_back(p->AddComponent<MeshRenderer>());
  }
  auto* target = tw.world().CreateObject("Merged", &root->transform())->AddComponent<MergedMeshRenderer>();
  auto* combiner = root->AddComponent<MeshCombiner>();
  // The middle piece is left out although it hangs under the same root, which shows that the list
  // decides and not the hierarchy.
  combiner->sourceMeshFilters = {pieces[0], pieces[2]};
  combiner->targetMeshFilter = target;
  root->SetActive(true);
  tw.Frames(1);
  EXPECT_EQ(pieces[0]->mergedInto(), target);
  EXPECT_EQ(pieces[2]->mergedInto(), target);
  EXPECT_EQ(pieces[1]->mergedInto(), nullptr);
}

}  // namespace
}  // namespace rs::test
