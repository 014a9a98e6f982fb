// The on-screen stick: the pull follows the finger inside the ring, the knob shows
// it, the dead zone swallows small pulls and letting go recentres everything.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "support/TestWorld.h"
#include "platform/ui/WidgetTestSupport.h"
#include "support/VectorExpect.h"

using namespace rs;

namespace {

constexpr float kRadius = 150;                  // the base is 300 × 300
constexpr Vector2 kCentre{540, 960 - 600};      // the base's centre on a 1080 × 1920 screen

struct JoystickWidget : ::testing::Test {
  test::TestWorld tw;
  test::WidgetTree ui{tw};
  Joystick* stick = nullptr;
  RectTransform* knob = nullptr;

  void SetUp() override {
    auto* base = ui.Add<Image>("Base", nullptr, {0, -600}, {2 * kRadius, 2 * kRadius});
    stick = base->gameObject().AddComponent<Joystick>();
    knob = ui.Add<Image>("Handle", base->rectTransform(), {0, 0}, {120, 120})->rectTransform();
    stick->handle = knob;
  }
  void Press(Vector2 offset) {
    tw.Touch(kCentre.x + offset.x, kCentre.y + offset.y);
    tw.Frames(1);
  }
};

}  // namespace

TEST_F(JoystickWidget, PressPullsTowardTheFingerWithinTheRing) {
  struct Case {
    float deadZone, handleRange;
    Vector2 offset, direction;
  } cases[] = {
      {0, 1, {75, 0}, {0.5f, 0}},
      {0, 1, {0, -30}, {0, -0.2f}},
      {0, 1, {150, 150}, {0.70711f, 0.70711f}},  // the corner of the base: back onto the ring
      {0, 0.5f, {-150, 0}, {-1, 0}},             // the knob travels half the radius
      {0.3f, 1, {30, 0}, {0, 0}},                // inside the dead zone
      {0.3f, 1, {0, 60}, {0, 0.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << "," << c.offset.y << " dead " << c.deadZone);
    stick->deadZone = c.deadZone;
    stick->handleRange = c.handleRange;
    Press(c.offset);
    ExpectNear(stick->Direction(), c.direction);
    EXPECT_FLOAT_EQ(stick->Horizontal(), stick->Direction().x);
    EXPECT_FLOAT_EQ(stick->Vertical(), stick->Direction().y);
    ExpectNear(knob->anchoredPosition, c.direction * (kRadius * c.handleRange));
    tw.Release();
    tw.Frames(1);
  }
}

TEST_F(JoystickWidget, DragBeyondTheBaseStaysOnTheRingAndReleaseRecentres) {
  Press({0, 0});
  ExpectNear(stick->Direction(), {0, 0});
  tw.Drag(kCentre.x - 500, kCentre.y + 500, 0.2f);  // far outside the base
  ExpectNear(stick->Direction(), {-0.70711f, 0.70711f});
  ExpectNear(knob->anchoredPosition, Vector2{-0.70711f, 0.70711f} * kRadius);
  tw.Release();
  tw.Frames(1);
  EXPECT_EQ(stick->Direction(), Vector2::zero());
  EXPECT_EQ(knob->anchoredPosition, Vector2::zero());
}

TEST_F(JoystickWidget, ATouchElsewhereLeavesItAtRest) {
  tw.Touch(540, 1500);
  tw.Frames(1);
  tw.Drag(540, 400, 0.2f);
  EXPECT_EQ(stick->Direction(), Vector2::zero());
}
