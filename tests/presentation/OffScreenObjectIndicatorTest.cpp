// The off-screen arrow: hidden while its object is on screen, held on the edge
// at the projected point otherwise, turned toward the object, gone with it.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/OffScreenObjectIndicator.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"
#include "platform/ui/WidgetTestSupport.h"

using namespace rs;

namespace {

// Puts a crate with an indicator in front of the main camera and moves it in and out of view,
// checking the arrow one frame after each move. The arrow is a separate object under the UI
// space's first child, so the tests also cover where it is created, that it is destroyed with the
// crate, and what happens when there is no such space. The last test repeats the setup inside the
// real Game scene.
class OffScreenObjectIndicatorTest : public ::testing::Test {
 protected:
  OffScreenObjectIndicatorTest() {
    camera = tw.world().CreateObject("Main Camera")->AddComponent<Camera>();
    RectTransform* space = widgets.Rect("UICameraSpace", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The first and only child of the space, which is where the arrow is expected.
    holder = widgets.Rect("Holder", space, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    target = tw.world().CreateObject("Crate");
    target->transform().SetPosition({0, 0, 10});
    indicator = target->AddComponent<OffScreenObjectIndicator>();
    // The fields are filled in before the first frame, in which the indicator makes its arrow.
    indicator->indicationSprite = "Arrow";
    indicator->rotateIndicatorTowardsTarget = true;
    tw.Frames(1);
  }
  // Valid only once the arrow exists, which the frame run in the constructor sees to.
  Transform& Arrow() { return indicator->pointerRectTransform->transform(); }

  test::TestWorld tw;
  test::WidgetTree widgets{tw};
  Camera* camera = nullptr;
  RectTransform* holder = nullptr;
  GameObject* target = nullptr;
  OffScreenObjectIndicator* indicator = nullptr;
};

TEST_F(OffScreenObjectIndicatorTest, MakesAnArrowUnderTheFirstChildOfTheUICameraSpace) {
  ASSERT_TRUE(indicator->pointerRectTransform);
  EXPECT_EQ(Arrow().gameObject().name(), "Pointer");
  EXPECT_EQ(Arrow().parent(), &holder->transform());
  EXPECT_EQ(indicator->pointerImage->sprite, "Arrow");
  EXPECT_EQ(indicator->mainCam.Get(), camera);
  EXPECT_EQ(indicator->_transform.Get(), target);
  ExpectNear(indicator->targetPosition, {0, 0, 10});
}

TEST_F(OffScreenObjectIndicatorTest, HidesOnScreenAndHoldsTheEdgeOffScreen) {
  EXPECT_EQ(Arrow().localScale(), Vector3::zero()) << "the object is in view";

  target->transform().SetPosition({-50, 2, 10});
  tw.Frames(1);
  const Vector3 projected = camera->WorldToScreenPoint(target->transform().position());
  // Guards the setup: the edge checks below mean nothing unless the crate really projects left of
  // the screen.
  ASSERT_LT(projected.x, 0);
  EXPECT_EQ(Arrow().localScale(), Vector3::one());
  EXPECT_NEAR(Arrow().position().x, 60, 1e-3f) << "60 pixels from the left edge";
  EXPECT_NEAR(Arrow().position().y, projected.y, 1e-3f) << "at the object's projected height";
  // The crate lies 50 to the left and 2 up, and atan(2 / 50) is 2.2906 degrees, taken off the 180
  // that points straight left.
  EXPECT_NEAR(Arrow().localEulerAngles().z, 180 - 2.2906f, 0.01f) << "pointing left and a little up";

  // Off screen on both axes, so x and y are each held 60 pixels inside: 1020 and 60.
  target->transform().SetPosition({80, -80, 10});
  tw.Frames(1);
  EXPECT_NEAR(Arrow().position().x, 1080 - 60, 1e-3f);
  EXPECT_NEAR(Arrow().position().y, 60, 1e-3f);

  target->transform().SetPosition({0, 0, 10});
  tw.Frames(1);
  EXPECT_EQ(Arrow().localScale(), Vector3::zero()) << "back in view";
}

TEST_F(OffScreenObjectIndicatorTest, TheArrowGoesWithItsObject) {
  GameObject* arrow = &Arrow().gameObject();
  // The reference has to be taken before the crate goes, since Arrow() reaches the arrow through
  // the crate's own component. It turns false once the arrow is destroyed.
  Ref<GameObject> arrowRef(arrow);
  tw.world().Destroy(target);
  tw.Frames(2);
  EXPECT_FALSE(arrowRef);
}

TEST(OffScreenObjectIndicatorSceneTest, WithoutTheUICameraSpaceItLogsAndMakesNoArrow) {
  test::TestWorld tw;
  test::LogCapture log;
  auto* indicator = tw.Spawn<OffScreenObjectIndicator>("Crate");
  // Two frames with exactly one error show that the message is not repeated every frame.
  tw.Frames(2);
  EXPECT_FALSE(indicator->pointerRectTransform);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("UICameraSpace"), std::string::npos);
}

TEST(OffScreenObjectIndicatorSceneTest, TheGameSceneHoldsTheArrowsOverTheRun) {
  test::TestWorld tw;
  ASSERT_TRUE(tw.LoadScene("Game"));
  // Capturing starts after the scene has loaded, so only lines logged from here on count.
  test::LogCapture log;
  GameObject* crate = tw.world().CreateObject("Crate");
  crate->transform().SetPosition({-60, 0, 10});  // far off the left of the start view
  auto* indicator = crate->AddComponent<OffScreenObjectIndicator>();
  indicator->indicationSprite = "Arrow";
  tw.Frames(2);
  ASSERT_TRUE(indicator->pointerRectTransform);
  EXPECT_EQ(indicator->pointerRectTransform->transform().parent()->gameObject().name(), "Indicators");
  EXPECT_FLOAT_EQ(indicator->pointerRectTransform->transform().localScale().x, 1.0f) << "shown: its object is off screen";
  EXPECT_TRUE(log.errors.empty());
}

}  // namespace
