// Widget layout: canvas scaling, anchors, pivots, stretching, transform scale and
// rotation, the two-way link with the Transform, and the coordinate conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "support/TestWorld.h"
#include "platform/ui/WidgetTestSupport.h"
#include "support/VectorExpect.h"

using namespace rs;

namespace {

// Bottom-left and top-right corners on screen.
std::pair<Vector2, Vector2> ScreenBox(RectTransform& rt) {
  Vector3 c[4];
  rt.GetWorldCorners(c);
  return {c[0].xy(), c[2].xy()};
}

}  // namespace

TEST(CanvasScaler, BlendsWidthAndHeightInLogSpace) {
  struct Case {
    Vector2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1.0f},        {{540, 960}, 0.5f, 0.5f},         {{2160, 1920}, 0.0f, 2.0f},
      {{2160, 1920}, 1.0f, 1.0f},        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
      {{1080, 2400}, 0.0f, 1.0f},        {{1080, 2400}, 1.0f, 1.25f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(CanvasScaler, CanvasKeepsTheReferenceSizeOnPhoneScreens) {
  for (Vector2 screen : {Vector2{1080, 1920}, Vector2{540, 960}}) {
    test::TestWorld tw;
    tw.world().input().SetScreenSize(int(screen.x), int(screen.y));
    test::WidgetTree ui(tw);
    ExpectNear(ui.canvas->size(), {1080, 1920});
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), screen.x / 1080.0f);
    // A button 200 × 100 at (100, 50) from the centre covers the same part of either screen.
    RectTransform* b = ui.Centred("Button", nullptr, {100, 50}, {200, 100});
    auto [lo, hi] = ScreenBox(*b);
    const float k = screen.x / 1080.0f;
    ExpectNear(lo, Vector2{540 + 0, 960 + 0} * k);
    ExpectNear(hi, Vector2{540 + 200, 960 + 100} * k);
  }
  // A taller screen makes the canvas taller, not the widgets bigger.
  test::TestWorld tall;
  tall.world().input().SetScreenSize(1080, 2400);
  test::WidgetTree ui(tall);
  ui.canvas->matchWidthOrHeight = 0.0f;
  ExpectNear(ui.canvas->size(), {1080, 2400});
}

TEST(RectLayout, AnchorsPivotsAndStretch) {
  test::TestWorld tw;  // 1080 × 1920
  test::WidgetTree ui(tw);
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vector2 lo, hi;  // expected screen corners
  };
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {10, 1860}, {110, 1910}},
      {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {-20, 30}, {300, 60}, {760, 30}, {1060, 90}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {1060, 1900}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 200}, {0, 1620}, {1080, 1820}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {540, 1920}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = ui.Rect(c.name, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    auto [lo, hi] = ScreenBox(*rt);
    ExpectNear(lo, c.lo);
    ExpectNear(hi, c.hi);
    EXPECT_TRUE(rt->Contains((c.lo + c.hi) * 0.5f)) << c.name;
    EXPECT_FALSE(rt->Contains(c.hi + Vector2{1, 1})) << c.name;
  }
}

TEST(RectLayout, ChildrenFollowTheirParentsRectScaleAndRotation) {
  test::TestWorld tw;
  test::WidgetTree ui(tw);
  RectTransform* panel = ui.Centred("Panel", nullptr, {0, 0}, {600, 400});
  // A child filling the panel's top-right quarter.
  RectTransform* quarter = ui.Rect("Quarter", panel, {0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ExpectNear(quarter->size(), {300, 200});
  ExpectNear(ScreenBox(*quarter).first, {540, 960});

  // Scaling the panel scales the child about the panel's pivot.
  panel->transform().SetLocalScale({2, 2, 1});
  auto [lo, hi] = ScreenBox(*quarter);
  ExpectNear(lo, {540, 960});
  ExpectNear(hi, {1140, 1360});
  ExpectNear(quarter->size(), {300, 200});  // its own rectangle is unscaled

  // A quarter turn about z turns the child's corners about the panel's centre.
  panel->transform().SetLocalScale({1, 1, 1});
  panel->transform().SetLocalEulerAngles({0, 0, 90});
  Vector3 c[4];
  quarter->GetWorldCorners(c);
  ExpectNear(c[2].xy(), {540 - 200, 960 + 300});
  EXPECT_TRUE(quarter->Contains({540 - 100, 960 + 150}));
  EXPECT_FALSE(quarter->Contains({540 + 100, 960 + 150}));

  // Resizing the parent re-lays the stretched child out.
  panel->transform().SetLocalEulerAngles({0, 0, 0});
  const uint32_t before = quarter->layoutVersion();
  EXPECT_EQ(quarter->layoutVersion(), before);  // nothing changed: nothing recomputed
  panel->SetSizeDelta({800, 400});
  ExpectNear(quarter->size(), {400, 200});
  EXPECT_NE(quarter->layoutVersion(), before);
}

// A parent's new size (nothing below it read since) and a new screen size reach
// every level of a tree by the next frame's layout pass.
TEST(RectLayout, TheFramesPassLaysOutNestedFieldsAndTheScreen) {
  test::TestWorld tw;
  test::WidgetTree ui(tw);
  RectTransform* panel = ui.Centred("Panel", nullptr, {0, 0}, {600, 400});
  RectTransform* quarter = ui.Rect("Quarter", panel, {0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* dot = ui.Centred("Dot", quarter, {0, 0}, {10, 10});
  dot->SetAnchoredPosition({10, 20});
  panel->sizeDelta = {800, 400};  // written straight: seen when read
  panel->Sync();
  tw.Frames(1);
  // The quarter spans (540..940, 960..1160); the dot sits 10, 20 off its centre.
  ExpectNear(dot->transform().position().xy(), {750, 1080});
  tw.world().input().SetScreenSize(540, 960);
  tw.Frames(1);
  ExpectNear(dot->transform().position().xy(), {375, 540});
}

TEST(RectLayout, ScaledToNothingContainsNothing) {
  test::TestWorld tw;
  test::WidgetTree ui(tw);
  RectTransform* b = ui.Centred("Button", nullptr, {0, 0}, {200, 100});
  EXPECT_TRUE(b->Contains({540, 960}));
  b->transform().SetLocalScale({0, 0, 0});
  EXPECT_FALSE(b->Contains({540, 960}));
}

TEST(RectLayout, TransformAndAnchoredPositionStayInStep) {
  test::TestWorld tw;
  test::WidgetTree ui(tw);
  RectTransform* icon = ui.Rect("Icon", nullptr, {0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -100}, {80, 80});
  // World space of a screen canvas is screen pixels.
  ExpectNear(icon->transform().position().xy(), {100, 1820});

  // Moving the Transform (as a world-position tween does) moves the anchored position.
  icon->transform().SetPosition({300, 1500, 0});
  icon->Sync();
  ExpectNear(icon->anchoredPosition, {300, -420});

  // Writing the field moves the Transform once the layout is read (or Sync is called),
  // a setter at once.
  icon->anchoredPosition = {50, -50};
  icon->rect();
  ExpectNear(icon->transform().position().xy(), {50, 1870});
  icon->SetAnchoredPosition({60, -60});
  ExpectNear(icon->transform().position().xy(), {60, 1860});

  // A tween of the world position ends where it was sent.
  Tweens::Move(icon->transform(), {540, 960, 0}, 0.2f);
  tw.Seconds(0.3f);
  ExpectNear(icon->transform().position().xy(), {540, 960});
  ExpectNear(icon->anchoredPosition, {540, -960});
}

TEST(WidgetConversions, WorldScreenAndWidgetSpaces) {
  test::TestWorld tw;
  tw.world().input().SetScreenSize(540, 960);
  test::WidgetTree ui(tw);
  RectTransform* panel = ui.Rect("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});

  // Screen → widget space and back, at half the reference resolution.
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, {150, 200}, nullptr, local));
  ExpectNear(local, {200, 200});
  ExpectNear(panel->LocalToScreen(local), {150, 200});
  // Canvas ↔ screen: the canvas point is measured from the canvas's centre.
  ExpectNear(ui.canvas->ScreenToCanvas({270, 480}), {0, 0});
  ExpectNear(ui.canvas->ScreenToCanvas({0, 0}), {-540, -960});
  ExpectNear(ui.canvas->CanvasToScreen({540, 960}), {540, 960});

  // A rotated, scaled widget still converts exactly.
  panel->transform().SetLocalEulerAngles({0, 0, 30});
  panel->transform().SetLocalScale({1.5f, 0.5f, 1});
  const Vector2 screen = panel->LocalToScreen({120, -40});
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, screen, nullptr, local));
  ExpectNear(local, {120, -40}, 1e-2f);

  // Scaled to nothing: no answer rather than a wrong one.
  panel->transform().SetLocalScale({0, 0, 0});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, screen, nullptr, local));

  // World → screen → widget: a point in front of the camera lands where the camera sees it.
  auto* cam = tw.Spawn<Camera>("Cam");
  cam->transform().SetPosition({0, 0, -10});
  const Vector2 centre = RectTransformUtility::WorldToScreenPoint(cam, {0, 0, 0});
  ExpectNear(centre, {270, 480});
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*ui.root, centre, nullptr, local));
  ExpectNear(local, {0, 0});
  // Without a camera the point is a widget's world point, already in pixels.
  ExpectNear(RectTransformUtility::WorldToScreenPoint(nullptr, {12, 34, 5}), {12, 34});
}
