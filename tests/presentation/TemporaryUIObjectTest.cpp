// The start screen's touch area in the game scene: the first touch starts the
// level with everything that goes with it, exactly once; a touch on a widget
// above the area starts nothing.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "gun/GunProgressionSlide.h"
#include "gun/StartStickman.h"
#include "platform/render/Animator.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/LinearCharacterController.h"
#include "presentation/CameraManager.h"
#include "presentation/TemporaryUIObject.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

// Each test gets its own loaded Game scene. The three raw pointers are borrowed from the scene's
// singletons, and `starts` counts the raises of OnLevelStarted, so a double start shows up as 2
// even when the final game state looks right.
class TemporaryUIObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so the tests can use the pointers
    // without checking them again.
    ASSERT_TRUE(tw.LoadScene("Game"));
    game = GameManager::Instance();
    area = TemporaryUIObject::Instance();
    runner = LinearCharacterController::Instance();
    ASSERT_TRUE(game && area && runner);
    // Subscribed before any touch is sent, so the very first start is counted too.
    game->OnLevelStarted.Add([this](int) { ++starts; });
    tw.Frames(2);
  }

  test::TestWorld tw;
  GameManager* game = nullptr;
  TemporaryUIObject* area = nullptr;
  LinearCharacterController* runner = nullptr;
  int starts = 0;
};

TEST_F(TemporaryUIObjectTest, TheFirstTouchStartsTheLevelOnceAndTheAreaShrinksAway) {
  ASSERT_NE(GunProgressionSlide::Instance(), nullptr);
  GameObject* bar = &GunProgressionSlide::Instance()->gameObject();
  EXPECT_EQ(bar->transform().localScale(), Vector3::zero()) << "the bar is hidden until the level starts";
  EXPECT_FALSE(runner->enabled());

  tw.Touch(300, 700);
  tw.Frames(2);
  EXPECT_EQ(game->gameState, GameState::Playing);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(runner->enabled());
  EXPECT_TRUE(runner->isPressedOnScreen) << "the finger that started the level steers";
  // The steering origin is kept as a fraction of the screen width: a touch at x 300 on 1080 gives
  // about 0.278.
  EXPECT_NEAR(runner->mouseStartPos, 300.0f / 1080, 1e-6f);
  EXPECT_GT(runner->transform().position().z, -5) << "the runner is on its way";
  EXPECT_EQ(area->transform().localScale(), Vector3::zero());
  EXPECT_EQ(bar->transform().localScale(), Vector3::one()) << "the gun progression bar is shown";
  ASSERT_NE(StartStickman::Instance(), nullptr);
  EXPECT_EQ(StartStickman::Instance()->GetComponentInChildren<Animator>()->currentState(), "Run");
  ASSERT_NE(CameraManager::Instance(), nullptr);
  EXPECT_EQ(CameraManager::Instance()->activeVirtualCam->gameObject().name(), "Run Camera");

  // The finger has to lift first, otherwise the second Touch at the same point would be no new
  // press and would prove nothing.
  tw.Release();
  tw.Frames(2);
  tw.Touch(300, 700);
  tw.Frames(2);
  EXPECT_EQ(starts, 1) << "a second touch starts nothing";
  EXPECT_EQ(game->gameState, GameState::Playing);
}

TEST_F(TemporaryUIObjectTest, ATouchOnAWidgetAboveTheAreaDoesNotStartTheLevel) {
  // A button-sized widget at the top of the canvas, drawn over the start area.
  GameObject* canvas = tw.world().Find("Canvas");
  GameObject* widget = tw.world().CreateObject("Settings", &canvas->transform());
  auto* rect = widget->AddComponent<RectTransform>();
  // With both anchors and the pivot at (0, 1), the 200 by 200 rect hangs from the canvas's top
  // left corner. It spans x 0 to 200, so the touch at x 100 falls halfway across it.
  rect->SetAnchors({0, 1}, {0, 1});
  rect->SetPivot({0, 1});
  rect->SetSizeDelta({200, 200});
  widget->AddComponent<Image>();
  tw.Frames(1);

  tw.Touch(100, 1820);
  tw.Frames(2);
  EXPECT_EQ(game->gameState, GameState::Standby);
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(runner->enabled());
  // Full scale means the area is still waiting for its touch; a started level would have left it
  // at zero.
  EXPECT_EQ(area->transform().localScale(), Vector3::one());
}

}  // namespace
