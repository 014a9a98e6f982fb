// The controllers that turn by drag or follow the joystick, and the swipe reader,
// driven by scripted touches on a 1080 × 1920 screen.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "player/RotationalCharacterController.h"
#include "player/SwipeInputManager.h"
#include "player/TopDownCharacterController.h"
#include "support/TestWorld.h"
#include "platform/ui/WidgetTestSupport.h"
#include "support/VectorExpect.h"

using namespace rs;

// ---- Turning by drag ----

TEST(RotationalCharacterController, AFullWidthDragTurnsNinetyDegreesFromTheHeadingAtPress) {
  for (float heading : {0.0f, 30.0f, 300.0f}) {
    SCOPED_TRACE(heading);
    test::TestWorld tw;
    auto* cc = tw.Spawn<RotationalCharacterController>("Walker");
    cc->movementSpeed = 0;
    cc->transform().SetLocalEulerAngles({0, heading, 0});
    tw.Frames(1);
    tw.Touch(0, 900);
    tw.Frames(1);
    tw.Drag(1080, 900, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(cc->transform().localEulerAngles().y, heading + 90), 0, 1e-2f);
    // Turning right: the forward axis takes the place of the right axis at the press.
    ExpectNear(cc->transform().forward(), Quaternion::Euler(0, heading, 0) * Vector3::right());
  }
}

TEST(RotationalCharacterController, WalksForwardWhileHeldOrAllTheTime) {
  struct Case {
    bool stopMovementOnRelease;
    float zIdle, zHeld, zReleased;  // after 30 frames each at 3 units/s
  } cases[] = {{true, 0, 1.5f, 1.5f}, {false, 1.5f, 3.0f, 4.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stopMovementOnRelease);
    test::TestWorld tw;
    auto* cc = tw.Spawn<RotationalCharacterController>("Walker");
    cc->stopMovementOnRelease = c.stopMovementOnRelease;
    tw.Frames(30);
    EXPECT_NEAR(cc->transform().position().z, c.zIdle, 1e-3f);
    tw.Touch(540, 900);
    tw.Frames(30);
    EXPECT_NEAR(cc->transform().position().z, c.zHeld, 1e-3f);
    tw.Release();
    tw.Frames(30);
    EXPECT_NEAR(cc->transform().position().z, c.zReleased, 1e-3f);
  }
}

// ---- Walking after the joystick ----

namespace {

constexpr Vector2 kStickCentre{540, 360};  // a 300 × 300 base, 600 below the screen's centre

struct TopDownController : ::testing::Test {
  test::TestWorld tw;
  test::WidgetTree ui{tw};
  Joystick* stick = nullptr;
  TopDownCharacterController* cc = nullptr;
  Rigidbody* rb = nullptr;
  GameObject* indicator = nullptr;

  void SetUp() override {
    auto* base = ui.Add<Image>("Base", nullptr, {0, -600}, {300, 300});
    stick = base->gameObject().AddComponent<Joystick>();
    GameObject* hero = tw.world().CreateObject("Hero");
    rb = hero->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);  // stays where it is: the velocity the controller sets is what we read
    rb->SetUseGravity(false);
    cc = hero->AddComponent<TopDownCharacterController>();
    indicator = tw.world().CreateObject("Indicator");
    cc->directionIndicator = indicator;
    tw.Frames(1);
  }
};

}  // namespace

TEST_F(TopDownController, HeldPointerWalksAlongForwardAtThePullTimesSpeed) {
  struct Case {
    Vector2 offset;  // from the stick's centre, pixels
    Vector3 heading;
    float speed;
  } cases[] = {
      {{75, 0}, {1, 0, 0}, 1.5f},
      {{0, 150}, {0, 0, 1}, 3.0f},
      {{-150, -150}, {-0.70711f, 0, -0.70711f}, 3.0f},  // the base's corner, beyond the ring: full pull
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
    cc->transform().SetRotation(Quaternion::identity());
    cc->_targetPos = Vector3::zero();
    tw.Touch(kStickCentre.x + c.offset.x, kStickCentre.y + c.offset.y);
    tw.Frames(1);
    const Transform& self = cc->transform();
    ExpectNear(self.forward(), c.heading);
    ExpectNear(rb->velocity(), self.forward() * c.speed);
    const Vector2 d = stick->Direction();
    ExpectNear(indicator->transform().position(), self.position() + Vector3{d.x * 2, -0.98f, d.y * 2});
    tw.Release();
    tw.Frames(1);
  }
}

TEST_F(TopDownController, PointerUpStopsAtOnceWhateverTheStickShows) {
  tw.Touch(kStickCentre.x, kStickCentre.y + 150);
  tw.Frames(10);
  ASSERT_GT(rb->velocity().Magnitude(), 2.9f);
  tw.Release();
  tw.Frames(1);
  EXPECT_EQ(rb->velocity(), Vector3::zero());
  // A stick still pulled (nothing lifted it) does not move the character either.
  PointerEventData pull;
  pull.position = {kStickCentre.x + 150, kStickCentre.y};
  stick->OnPointerDown(pull);
  ASSERT_EQ(stick->Direction(), Vector2(1, 0));
  tw.Frames(1);
  EXPECT_EQ(rb->velocity(), Vector3::zero());
}

TEST_F(TopDownController, DisableControllerStopsTheBodyAndTheStep) {
  tw.Touch(kStickCentre.x, kStickCentre.y + 150);
  tw.Frames(2);
  cc->DisableController();
  EXPECT_EQ(rb->velocity(), Vector3::zero());
  EXPECT_FALSE(cc->enabled());
  tw.Frames(2);
  EXPECT_EQ(rb->velocity(), Vector3::zero());
}

// ---- Swipes ----

namespace {

struct SwipeInput : ::testing::Test {
  test::TestWorld tw;
  SwipeInputManager* swipe = tw.Spawn<SwipeInputManager>("Swipe");

  // Moves the held touch to p and runs one frame.
  void MoveTo(Vector2 p) {
    tw.driver().input().Move(p);
    tw.Frames(1);
  }
  std::vector<bool> Flags() const {
    return {swipe->SwipingLeft, swipe->SwipingRight, swipe->SwipingUp, swipe->SwipingDown};
  }
};

const std::vector<bool> kNone{false, false, false, false};
const std::vector<bool> kUpLeft{true, false, true, false};
const std::vector<bool> kRight{false, true, false, false};

}  // namespace

TEST_F(SwipeInput, UpperLeftMoveSwipesOnceWhenItPassesTheSensitivity) {
  const Vector2 start{600, 800}, dir{-0.6f, 0.8f};
  tw.Touch(start.x, start.y);
  tw.Frames(1);
  EXPECT_EQ(Flags(), kNone);
  // 30 px a frame: 30, 60, 90 nothing; 120 swipes; 150 (30 from the new start) nothing.
  const std::vector<bool> expected[] = {kNone, kNone, kNone, kUpLeft, kNone};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    MoveTo(start + dir * (30.0f * (i + 1)));
    EXPECT_EQ(Flags(), expected[i]);
  }
  tw.Frames(1);  // held still
  EXPECT_EQ(Flags(), kNone);
  MoveTo(start + dir * 230.0f);  // another 110 from where the swipe fired
  EXPECT_EQ(Flags(), kUpLeft);
}

TEST_F(SwipeInput, ALongDragSwipesOncePerSensitivity) {
  tw.Touch(40, 960);
  tw.Frames(1);
  int swipes = 0;
  for (int i = 1; i <= 48; ++i) {  // 960 px in 20-px steps: a swipe every 120 px
    MoveTo({40 + 20.0f * i, 960});
    if (Flags() != kNone) {
      EXPECT_EQ(Flags(), kRight);
      EXPECT_EQ(i % 6, 0) << "step " << i;
      ++swipes;
    }
  }
  EXPECT_EQ(swipes, 8);
  tw.Release();
  tw.Frames(1);
  EXPECT_FALSE(swipe->swiping);
  EXPECT_EQ(swipe->startInputTouch, Vector2::zero());
}

TEST_F(SwipeInput, ATouchBeginningAtTheOriginNeverSwipes) {
  tw.Touch(0, 0);
  tw.Frames(1);
  for (int i = 1; i <= 10; ++i) {
    MoveTo({50.0f * i, 50.0f * i});
    EXPECT_EQ(Flags(), kNone);
  }
}

TEST_F(SwipeInput, NoTouchNoSwipeWhateverAVanishedTouchLeft) {
  swipe->swiping = true;
  swipe->startInputTouch = {900, 900};
  tw.Frames(3);
  EXPECT_EQ(Flags(), kNone);
  EXPECT_EQ(swipe->swipingDelta, Vector2::zero());
}

// ---- The shipped scenes ----

TEST(AlternateScenes, TopDownJoystickWalksTheHeroAndReleaseStopsIt) {
  test::TestWorld tw;
  ASSERT_TRUE(tw.LoadScene("TopDown"));
  GameObject* heroObject = tw.world().Find("Hero");
  ASSERT_NE(heroObject, nullptr);
  Transform* hero = &heroObject->transform();
  tw.Frames(30);  // settles on the ground
  const Vector3 start = hero->position();
  tw.Touch(540, 380);  // the joystick's centre
  tw.Frames(1);
  tw.Drag(540 + 190, 380, 0.1f);  // full pull to the right
  float upright = 1;
  for (int i = 0; i < 60; ++i) {
    tw.Frames(1);
    upright = std::fmin(upright, Vector3::Dot(hero->up(), Vector3::up()));
  }
  EXPECT_GT(upright, 0.9999f) << "it turns about the vertical only, never leaning toward its target";
  const Vector3 walked = hero->position() - start;
  EXPECT_GT(walked.x, 3.5f);
  EXPECT_NEAR(walked.z, 0, 0.3f);
  EXPECT_NEAR(walked.y, 0, 0.05f);  // stays on the ground
  tw.Release();
  tw.Frames(2);
  const Vector3 stopped = hero->position();
  tw.Frames(30);
  EXPECT_NEAR(Vector3::Distance(hero->position(), stopped), 0, 0.05f);
}

TEST(AlternateScenes, TurnRunDragTurnsTheWalker) {
  test::TestWorld tw;
  ASSERT_TRUE(tw.LoadScene("TurnRun"));
  auto* walker = RotationalCharacterController::Instance();
  ASSERT_NE(walker, nullptr);
  tw.Frames(10);
  EXPECT_GT(walker->transform().position().z, 0.5f);  // walks by itself
  tw.Touch(540, 900);
  tw.Frames(1);
  tw.Drag(540 - 270, 900, 0.25f);  // a quarter width to the left
  EXPECT_NEAR(Mathf::DeltaAngle(0, walker->transform().eulerAngles().y), -22.5f, 0.1f);
}
