/*
 * Drives a runner along a spline in a stepped test world and checks its steering, speed, bounce,
 * yaw, path change and shutdown. The fixture puts the follower and the controller on one root
 * object; a carrier below it slides sideways and a model below the carrier turns. Each fixture
 * test sets fields first, then sends touches and steps frames, because the controller passes its
 * values on to the follower as frames run. The last test does without the fixture and loads a
 * scene.
 */
#include "player/PathFollowCharacterController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/motion/SplinePath.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"

namespace rs {
namespace {

// One frame's time at 60 frames a second. At the fixture's top sideways speed of 6 units a second,
// a frame can move the carrier 0.1 units.
constexpr float kDt = 1.0f / 60.0f;

class PathFollowCharacterControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = tw.Spawn<SplinePath>("Path A");
    // A straight line along z, so the sideways offset is plain world x and the 200 units leave
    // room for every run below.
    path->SetPoints({{0, 0, 0}, {0, 0, 200}});
    GameObject* root = tw.world().CreateObject("Runner");
    follower = root->AddComponent<SplineFollower>();
    follower->spline = path;
    // Counts how often the path's end is reported, which lets a test show that a path change
    // reports none.
    follower->onEndReached.Add([this] { ++ends; });
    cc = root->AddComponent<PathFollowCharacterController>();
    carrier = &tw.world().CreateObject("Player", &root->transform())->transform();
    model = &tw.world().CreateObject("Model", carrier)->transform();
    cc->player = &carrier->gameObject();
    cc->playerModel = &model->gameObject();
    cc->movementSpeed = 4;
    cc->maxHorizontalSpeed = 6;
    cc->bounds = {-3, 3};
  }
  float X() const { return cc->GetXPos(); }
  static float W() { return static_cast<float>(Screen::width()); }

  test::TestWorld tw;
  SplinePath* path = nullptr;
  SplineFollower* follower = nullptr;
  PathFollowCharacterController* cc = nullptr;
  Transform* carrier = nullptr;
  Transform* model = nullptr;
  int ends = 0;
};

TEST_F(PathFollowCharacterControllerTest, SteersByFingerTravelInsideTheWindow) {
  struct Case {
    float drag;  // fraction of the screen width, from the middle
    float dragMultiplier;
    float x;
  };
  // The expected x is drag times multiplier, held inside the bounds of -3 to 3: 0.25 x 2 = 0.5
  // passes through, while 0.5 x 8 = 4 is cut to 3.
  const Case cases[] = {{0.25f, 2, 0.5f}, {0.5f, 2, 1}, {-0.45f, 2, -0.9f}, {0.5f, 8, 3}, {-0.5f, 8, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    // Back to the middle, because finger travel is added to where the carrier stands and the last
    // case would otherwise carry over.
    carrier->SetLocalPosition({0, 0, 0});
    cc->dragMultiplier = c.dragMultiplier;
    // High enough that the speed limit can't shape the result: 100 / 60 is about 1.67 units a
    // frame, against at most 3 units to cover.
    cc->maxHorizontalSpeed = 100;
    tw.Touch(W() / 2, 500);
    tw.Frames(1);
    tw.Drag(W() * (0.5f + c.drag), 500, 0.2f);
    tw.Frames(10);
    EXPECT_NEAR(X(), c.x, 1e-4f);
    tw.Release();
    tw.Frames(1);
  }
}

TEST_F(PathFollowCharacterControllerTest, StopMovementOnReleaseTravelsOnlyWhileThePointerIsDown) {
  cc->stopMovementOnRelease = true;
  tw.Touch(W() / 2, 500);
  tw.Frames(2);
  EXPECT_EQ(follower->followSpeed, 4);
  tw.Release();
  tw.Frames(1);
  EXPECT_EQ(follower->followSpeed, 0);
  // Taken after the release has had its frame, so the ten frames that follow must add nothing at
  // all.
  const float stopped = follower->distance;
  tw.Frames(10);
  EXPECT_EQ(follower->distance, stopped);
  tw.Touch(W() / 2, 500);
  tw.Frames(10);
  EXPECT_EQ(follower->followSpeed, 4);
  EXPECT_GT(follower->distance, stopped);
}

TEST_F(PathFollowCharacterControllerTest, PointerUpKeepsTheCarrierInsideANarrowedWindow) {
  carrier->SetLocalPosition({2.5f, 0, 0});
  tw.Frames(1);
  EXPECT_FLOAT_EQ(X(), 2.5f);  // inside the window: left where it is
  // The window shrinks over 0.5 s, or 30 frames. The carrier needs at least 15 frames for its 1.5
  // units at 0.1 a frame, so 60 frames cover both.
  cc->ChangeBounds({-1, 1}, 0.5f);
  float prev = X();
  for (int i = 0; i < 60; ++i) {
    tw.Frames(1);
    // The push inwards obeys the same sideways speed limit as steering, and the next check rules
    // out any step outwards.
    EXPECT_LE(prev - X(), 6 * kDt + 1e-5f);
    EXPECT_GE(prev - X(), -1e-5f);
    prev = X();
  }
  EXPECT_EQ(cc->bounds, Vector2(-1, 1));
  EXPECT_FLOAT_EQ(X(), 1);
  EXPECT_NEAR(cc->transform().position().x, 0, 1e-6f);  // the window moved, not the object
}

TEST_F(PathFollowCharacterControllerTest, BounceRunsBackAlongThePathAndHopsOnce) {
  tw.Frames(30);
  const float before = follower->distance;
  // One unit back, 1.5 units high, in 0.2 s: the speed becomes 1 / 0.2 = 5, and the hop lasts
  // about 12 frames with its top at the sixth.
  cc->BounceBack(1, 1.5f, 0.2f);
  EXPECT_TRUE(cc->isBouncingBack);
  EXPECT_EQ(follower->direction, SplineDirection::Backward);
  EXPECT_FLOAT_EQ(follower->followSpeed, 5);

  std::vector<float> heights;
  ASSERT_TRUE(tw.driver().RunUntil(
      [&] {
        heights.push_back(cc->playerHeight);
        // Had this second call been taken, the peak of 1.5 and the final distance of one unit back
        // would both be off.
        if (heights.size() == 3) cc->BounceBack(5, 9, 1);  // ignored while bouncing
        return !cc->isBouncingBack;
      },
      30));
  // Rising for the first half, falling for the second.
  ASSERT_GE(heights.size(), 12u);
  for (size_t i = 1; i <= 6; ++i) EXPECT_GT(heights[i], heights[i - 1]) << i;
  EXPECT_NEAR(heights[6], 1.5f, 1e-3f);
  // The last sample is left out, since it is taken when the bounce is already over.
  for (size_t i = 7; i + 1 < heights.size(); ++i) EXPECT_LT(heights[i], heights[i - 1]) << i;

  EXPECT_EQ(cc->playerHeight, 0);
  EXPECT_EQ(follower->direction, SplineDirection::Forward);
  EXPECT_EQ(follower->followSpeed, 4);
  EXPECT_EQ(cc->movementSpeed, 4);
  // The tolerance allows for about one frame of travel, 5 / 60 = 0.083 units, around the turn.
  EXPECT_NEAR(follower->distance, before - 1, 0.1f);
}

TEST_F(PathFollowCharacterControllerTest, SharedSettingsLandAfterTheOwnSpeedWasTaken) {
  std::string error;
  cc->CCSettings = DataAssetRef<rs::CCSettings>::Load("data/RunnerSettings", error);
  ASSERT_TRUE(cc->CCSettings) << error;
  const rs::CCSettings& s = *cc->CCSettings;
  cc->_useGlobalCCSettings = true;
  // One above the shared speed, so the checks can tell which of the two values reached the
  // follower.
  cc->movementSpeed = s.MovementSpeed + 1;
  tw.Frames(1);
  EXPECT_EQ(follower->followSpeed, s.MovementSpeed + 1);
  EXPECT_EQ(cc->initialMovementSpeed, s.MovementSpeed + 1);
  EXPECT_EQ(cc->movementSpeed, s.MovementSpeed);
  EXPECT_EQ(cc->maxHorizontalSpeed, s.MaxHorizontalSpeed);
  EXPECT_EQ(cc->dragMultiplier, s.DragMultiplier);
  EXPECT_EQ(cc->stopMovementOnRelease, s.StopMovementOnRelease);
  EXPECT_EQ(cc->rotateOnMovement, s.RotateOnMovement);
  EXPECT_EQ(cc->rotationAmount, s.RotationAmount);
  EXPECT_EQ(cc->maxRotationDelta, s.MaxRotationDelta);
  // The follower keeps the runner's own speed until this call hands it the shared one.
  cc->StartMovement();
  EXPECT_EQ(follower->followSpeed, s.MovementSpeed);
}

TEST_F(PathFollowCharacterControllerTest, YawKeepsThePitchAndRollOfTheModel) {
  cc->rotateOnMovement = true;
  model->SetLocalRotation(Quaternion::Euler(10, 0, 5));
  tw.Touch(W() / 2, 500);
  tw.Frames(1);
  // The carrier is still sliding at 6 units/s when the drag ends: a steady yaw of
  // 0.1 units a frame x 3000 x 1/60 s = 5 degrees.
  tw.Drag(W() * 0.9f, 500, 0.1f);
  const Vector3 e = model->localEulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-2f);
  EXPECT_NEAR(e.z, 5, 1e-2f);
  EXPECT_NEAR(e.y, 5, 1e-2f);
}

TEST_F(PathFollowCharacterControllerTest, ChangeFollowPathStartsTheNewPathQuietly) {
  SplinePath* other = tw.Spawn<SplinePath>("Path B");
  other->SetPoints({{50, 0, 0}, {50, 0, 30}});
  tw.Frames(1);
  // The end of Path A, and far beyond the 30 units of Path B. A distance carried over would land
  // past the new end and could report it.
  follower->SetDistance(200);
  std::vector<std::string> lines;
  // The sink writes to a local vector by reference, so it is removed before that vector goes away.
  const int sink = Log::AddSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  cc->ChangeFollowPath(other);
  Log::RemoveSink(sink);
  EXPECT_EQ(lines, std::vector<std::string>{"Path B"});
  EXPECT_EQ(follower->spline.Get(), other);
  EXPECT_EQ(follower->distance, 0);
  EXPECT_NEAR(cc->transform().position().x, 50, 1e-4f);
  tw.Frames(5);
  EXPECT_EQ(ends, 0);
}

TEST_F(PathFollowCharacterControllerTest, DisableStopsTravelAndSteering) {
  tw.Frames(10);
  cc->Disable();
  // Read after Disable, so the frames used by the drag below must leave it exactly the same.
  const float d = follower->distance;
  tw.Touch(W() / 2, 500);
  tw.Drag(W(), 500, 0.2f);
  EXPECT_EQ(cc->movementSpeed, 0);
  EXPECT_FALSE(follower->enabled());
  EXPECT_FALSE(cc->enabled());
  EXPECT_EQ(follower->distance, d);
  EXPECT_EQ(X(), 0);
}

TEST(PathRunSceneTest, RunsAlongItsPath) {
  test::TestWorld tw;
  ASSERT_TRUE(tw.LoadScene("PathRun"));
  auto* cc = PathFollowCharacterController::Instance();
  ASSERT_NE(cc, nullptr);
  tw.Frames(60);
  ASSERT_TRUE(cc->splineFollower);
  const SplineFollower& f = *cc->splineFollower;
  EXPECT_NEAR(f.distance, f.followSpeed, 0.05f);  // one second's travel
  // Without this a scene whose runner stands still would pass, as zero distance equals zero speed.
  EXPECT_GT(f.distance, 0);
  const Vector3 on = f.spline->EvaluatePosition(f.distance);
  EXPECT_LT(Vector3::Distance(cc->transform().position(), on), 1e-3f);
}

}  // namespace
}  // namespace rs
