// The runner: steering by finger displacement, touches that belong to widgets, the
// shared speed limit, forward travel, bounces, start/stop/disable, the shared
// settings, the yaw and the window on the level's road.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/Level.h"
#include "core/LevelManager.h"
#include "platform/assets/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "player/LinearCharacterController.h"
#include "presentation/SettingsPanel.h"
#include "support/ScratchDir.h"
#include "platform/ui/WidgetTestSupport.h"
#include "support/TestWorld.h"

namespace rs::test {
namespace {

// Drags count as fractions of this width: a press at x = 270 is stored as 0.25.
constexpr float kWidth = 1080;  // TestWorld's screen
// Touches in the steering tests keep this height, so only x changes.
constexpr float kY = 500;

// Builds the runner as three nested objects: the runner travels along z, the carrier below it
// slides sideways and in height, and the model below that takes the yaw. No frame runs here, so a
// test can still change fields before the runner's first frame, which is when it takes its
// starting speed, height and window. The world owns the objects; the pointers are only for reading
// and setting.
class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest() {
    runner = tw.Spawn<LinearCharacterController>("Runner");
    carrier = &tw.world().CreateObject("Carrier")->transform();
    carrier->SetParent(&runner->transform(), false);
    model = &tw.world().CreateObject("Model")->transform();
    model->SetParent(carrier, false);
    runner->player = &carrier->gameObject();
    runner->playerModel = &model->gameObject();
    runner->movementSpeed = 6;
    runner->maxHorizontalSpeed = 1000;  // lands on its target at once unless a test says otherwise
    runner->bounds = {-3, 3};
  }
  float Z() const { return runner->transform().position().z; }
  // Local to the runner, as the bounds are.
  float CarrierX() const { return carrier->localPosition().x; }

  TestWorld tw;
  LinearCharacterController* runner = nullptr;
  Transform* carrier = nullptr;
  Transform* model = nullptr;
};

TEST_F(RunnerTest, SteersByFingerDisplacementFromWhereTheCarrierWas) {
  struct Case {
    const char* what;
    float carrierStart, fromX, toX, dragMultiplier, expected;
  };
  // The target is the start plus (toX - fromX) / 1080 times the gain, held within the bounds. In
  // the third case 900 / 1080 × 10 = 8.33, which stops at 3.
  const Case cases[] = {
      {"half a width right, default gain: one unit right", 0.5f, 300, 300 + kWidth / 2, 2, 1.5f},
      {"a full width left", 1.0f, 1000, 1000 - kWidth, 2, -1.0f},
      {"far right stops at the window's edge", 0.0f, 100, 1000, 10, 3.0f},
      {"far left stops at the other edge", 0.0f, 1000, 50, 10, -3.0f},
      {"released where it began: no change", 0.7f, 400, 400, 2, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so no carrier position or touch carries over from the one before.
    TestWorld w;
    auto* r = w.Spawn<LinearCharacterController>("Runner");
    Transform& car = w.world().CreateObject("Carrier")->transform();
    car.SetParent(&r->transform(), false);
    car.SetLocalPosition({c.carrierStart, 0, 0});
    r->player = &car.gameObject();
    r->maxHorizontalSpeed = 1000;
    r->bounds = {-3, 3};
    r->dragMultiplier = c.dragMultiplier;
    w.Frames(2);
    EXPECT_FLOAT_EQ(car.localPosition().x, c.carrierStart) << "no touch yet: the carrier stays";
    w.Touch(c.fromX, kY);
    w.Frames(1);
    w.Drag(c.toX, kY, 0.2f);
    w.Release();
    // The carrier must stay on its target after the release rather than spring back.
    w.Frames(3);
    EXPECT_NEAR(car.localPosition().x, c.expected, 1e-4f);
    EXPECT_FALSE(r->isPressedOnScreen);
  }
}

TEST(RunnerWidgetTest, ATouchThatBeganOnAWidgetTakingInputNeverSteers) {
  struct Case {
    const char* what;
    float fromX;          // where the touch goes down (the dialog covers x < 540)
    bool blocksRaycasts;  // the dialog's group
    bool closeMidway;     // the dialog stops taking input while the finger is down
    bool steers;
  };
  // What counts is where the finger went down and whether the dialog took input at that moment.
  // The third case matters most: a dialog that closes under the finger must not hand its touch
  // over to the runner.
  const Case cases[] = {
      {"down on the open screen", 700, true, false, true},
      {"down on the dialog", 200, true, false, false},
      {"down on the dialog, which closes during the touch", 200, true, true, false},
      {"down where the group lets the pointer through", 200, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    auto* r = w.Spawn<LinearCharacterController>("Runner");
    Transform& car = w.world().CreateObject("Carrier")->transform();
    car.SetParent(&r->transform(), false);
    r->player = &car.gameObject();
    r->maxHorizontalSpeed = 1000;
    r->bounds = {-3, 3};
    // A dialog over the left half of the screen, in a group (the way the settings
    // dialog switches its input on and off).
    WidgetTree ui(w);
    // Anchors from 0 to 0.5 across and 0 to 1 up, with no extra size, stretch the panel over x
    // from 0 to 540 at full height.
    RectTransform* panel = ui.Rect("Dialog", nullptr, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->gameObject().AddComponent<Image>();
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = c.blocksRaycasts;
    w.Frames(1);

    w.Touch(c.fromX, kY);
    w.Frames(1);
    // Changed after the press has been handled, so the touch already belongs to the dialog.
    if (c.closeMidway) group->blocksRaycasts = false;
    w.Drag(c.fromX + kWidth / 4, kY, 0.2f);
    // Read while the finger is still down, because a release clears the flag.
    EXPECT_EQ(r->isPressedOnScreen, c.steers);
    w.Release();
    w.Frames(2);
    const float after = c.steers ? 0.5f : 0.0f;  // a quarter width with gain 2
    EXPECT_NEAR(car.localPosition().x, after, 1e-4f);

    // The next touch, on the open screen, steers whatever the one before was.
    w.Touch(700, kY);
    w.Frames(1);
    w.Drag(700 - kWidth / 4, kY, 0.2f);
    w.Release();
    w.Frames(2);
    // Steering starts from where the carrier was left: a quarter width left is -0.5, so it ends at
    // 0 after a steering touch and at -0.5 after one that was held back.
    EXPECT_NEAR(car.localPosition().x, after - 0.5f, 1e-4f);
  }
}

TEST(RunnerWidgetTest, InTheGameTheSettingsButtonAndItsDialogDoNotSteer) {
  TestWorld w;
  ASSERT_TRUE(w.LoadScene("Game"));
  w.Frames(2);
  w.Touch(540, 700);  // the start area: the level starts
  w.Frames(2);
  w.Release();
  w.Frames(2);
  auto* r = LinearCharacterController::Instance();
  auto* settings = w.world().FindObjectOfType<SettingsPanel>();
  ASSERT_TRUE(r && settings && settings->_canvasGroup);
  ASSERT_TRUE(r->enabled());
  // Taken after the starting touch has been released, so whatever that touch did to the position
  // is not counted below.
  const float x = r->GetXPos();

  // The gear at the top right, pressed and slid a little within it: the dialog opens.
  w.Touch(960, 1792);
  w.Frames(1);
  w.Drag(1010, 1792, 0.1f);
  w.Release();
  // Gives the dialog time to open before its group is checked.
  w.Seconds(0.4f);
  ASSERT_TRUE(settings->_canvasGroup->blocksRaycasts) << "the dialog is open";
  EXPECT_NEAR(r->GetXPos(), x, 1e-5f) << "the gear's touch did not steer";

  // A drag across the open dialog.
  w.Touch(300, 400);
  w.Frames(1);
  w.Drag(800, 400, 0.3f);
  w.Release();
  w.Seconds(0.5f);
  // Compared with the same x as before the gear was pressed, so small shifts from the two touches
  // would add up here.
  EXPECT_NEAR(r->GetXPos(), x, 1e-5f) << "the dialog's touch did not steer";
}

TEST_F(RunnerTest, OneSpeedLimitForLateralHeightAndDepth) {
  runner->maxHorizontalSpeed = 3;
  // An offset in depth that the runner has to bring back to 0.
  carrier->SetLocalPosition({0, 0, 0.4f});
  tw.Frames(1);  // Init takes height 0 as the target height
  // Must follow the first frame, which would otherwise overwrite it with the carrier's own height.
  runner->playerHeight = 0.5f;
  tw.Touch(0, kY);
  tw.Frames(1);
  const Vector3 before = carrier->localPosition();
  tw.Drag(kWidth, kY, 1.0f / 60);  // one frame: the finger jumps a whole screen
  const float moved = (carrier->localPosition() - before).Magnitude();
  // The limit holds for the length of the whole 3D move, not for each axis: 3 units a second is
  // 0.05 in a frame of 1/60 s, even though x, y and z all have some way to go.
  EXPECT_NEAR(moved, 3 * Time::deltaTime(), 1e-5f);
  // Two seconds at 3 units a second cover 6 units, well over the roughly 2.1 needed. The x target
  // is one full width times gain 2.
  tw.Frames(120);
  EXPECT_NEAR(carrier->localPosition().x, 2, 1e-4f);
  EXPECT_NEAR(carrier->localPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(carrier->localPosition().z, 0, 1e-4f);
}

TEST_F(RunnerTest, ForwardTravelWithAndWithoutStopOnRelease) {
  struct Case {
    bool stopOnRelease, touching;
    bool moves;
  };
  // The runner stands still only when it stops on release and no finger is down.
  const Case cases[] = {{false, false, true}, {false, true, true}, {true, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stopMovementOnRelease " << c.stopOnRelease << ", touching " << c.touching);
    TestWorld w;
    auto* r = w.Spawn<LinearCharacterController>("Runner");
    r->player = w.world().CreateObject("Carrier");
    r->player->transform().SetParent(&r->transform(), false);
    r->movementSpeed = 6;
    r->stopMovementOnRelease = c.stopOnRelease;
    if (c.touching) w.Touch(500, kY);
    w.Frames(1);
    // Measured after one frame, so start-up and the press are already handled; 30 frames at 6
    // units a second then give 3.
    const float z = r->transform().position().z;
    w.Frames(30);
    EXPECT_NEAR(r->transform().position().z - z, c.moves ? 3.0f : 0.0f, 1e-3f);
  }
}

TEST_F(RunnerTest, BounceIgnoresASecondOneAndRestoresTheSpeedItSaved) {
  tw.Frames(1);
  const float z = Z();
  // One unit back, one unit high, in 0.1 s, which is about six frames.
  runner->BounceBack(1, 1, 0.1f);
  EXPECT_TRUE(runner->isBouncingBack);
  EXPECT_EQ(runner->movementSpeed, 0);
  // Comes while the speed is 0. If this call were accepted, it would save that 0 as the speed to
  // restore.
  runner->BounceBack(5, 3, 1);  // ignored
  runner->movementSpeed = 99;   // whatever happens meanwhile, the saved speed comes back
  float highest = 0;
  for (int i = 0; i < 5; ++i) {
    tw.Frames(1);
    highest = std::fmax(highest, runner->transform().position().y);
  }
  // With the five frames above this makes eight, enough to pass the landing.
  tw.Frames(3);
  EXPECT_FALSE(runner->isBouncingBack);
  EXPECT_EQ(runner->movementSpeed, 6);
  EXPECT_GT(highest, 0.5f);
  // Sampled once a frame, so the peak of 1 may fall between two samples; a height near 3 would
  // mean the second call had taken over.
  EXPECT_LT(highest, 1.01f);
  // One unit back, then forward again at 6 units a second from the frame it landed.
  EXPECT_NEAR(Z(), z - 1, 6 * 4 / 60.0f + 1e-3f);
  // The few frames of running since the landing have not yet made up the unit lost.
  EXPECT_LT(Z(), z);
}

TEST_F(RunnerTest, NegativeBounceJumpsForward) {
  // The saved speed is then 0 as well, so running adds nothing to the distance after landing.
  runner->movementSpeed = 0;
  tw.Frames(1);
  const float z = Z();
  runner->BounceBack(-2.4f, 1, 0.2f);
  // A third of a second, past the end of the 0.2 s jump.
  tw.Frames(20);
  EXPECT_NEAR(Z(), z + 2.4f, 1e-4f);
  EXPECT_NEAR(runner->transform().position().y, 0, 1e-4f);
}

TEST_F(RunnerTest, StopStartDisableEnable) {
  tw.Frames(1);
  // Recorded in the first frame; StartMovement and Enable return to this value.
  EXPECT_EQ(runner->initialMovementSpeed, 6);
  runner->StopMovement();
  EXPECT_EQ(runner->movementSpeed, 0);
  runner->StartMovement();
  EXPECT_EQ(runner->movementSpeed, 6);

  runner->movementSpeed = 20;  // the level end speeds it up
  runner->Disable();
  EXPECT_EQ(runner->movementSpeed, 0);
  EXPECT_FALSE(runner->enabled());
  const float z = Z();
  tw.Touch(100, kY);
  tw.Drag(900, kY, 0.2f);
  // The drag runs frames of its own, so this shows that a disabled runner does not travel either.
  EXPECT_EQ(Z(), z);
  EXPECT_EQ(CarrierX(), 0) << "a disabled runner does not steer";
  tw.Release();
  // Lets the release be handled while the runner is still disabled, so no old touch is left when
  // it is enabled.
  tw.Frames(1);

  runner->Enable();
  // Back to the recorded 6, not to the 20 that was set just before Disable.
  EXPECT_EQ(runner->movementSpeed, 6);
  tw.Frames(10);
  EXPECT_GT(Z(), z);
}

TEST_F(RunnerTest, ActivateControllerFollowsTheTouchThatStartedTheLevel) {
  runner->SetEnabled(false);
  runner->ActivateController();  // no touch down: nothing changes
  EXPECT_FALSE(runner->isPressedOnScreen);
  tw.Touch(270, kY);
  // The press passes while the runner is disabled, so it cannot have seen the touch begin.
  tw.Frames(2);
  runner->SetEnabled(true);
  // Takes over the finger that is already down and uses its current place as the start of the
  // drag.
  runner->ActivateController();
  EXPECT_TRUE(runner->isPressedOnScreen);
  // 270 / 1080: the start is kept as a fraction of the screen width.
  EXPECT_FLOAT_EQ(runner->mouseStartPos, 0.25f);
  tw.Drag(540, kY, 0.2f);
  tw.Frames(2);
  EXPECT_NEAR(CarrierX(), 0.5f, 1e-4f) << "a quarter width with gain 2, no new touch needed";
}

TEST_F(RunnerTest, YawFollowsSidewaysMotionAtTheCappedRateAndTurnsBack) {
  runner->rotateOnMovement = true;
  // Slow enough for the slide to last: 2 units at 6 a second take about 20 frames. At the
  // fixture's limit the carrier would arrive at once and leave no motion to follow.
  runner->maxHorizontalSpeed = 6;
  tw.Touch(0, kY);
  tw.Frames(1);
  // Maps the angle from 0..360 to -180..180, so a slight left turn reads as -1 rather than 359 and
  // does not look like a huge jump.
  auto yawNow = [&] {
    const float y = model->localRotation().EulerAngles().y;
    return y > 180 ? y - 360 : y;
  };
  float previous = yawNow(), yaw = previous;
  tw.Drag(kWidth, kY, 1.0f / 60);
  // The most the yaw may change in one frame: 200 degrees a second over 60 frames is about 3.33,
  // plus a little for rounding.
  const float cap = 200.0f / 60 + 1e-3f;
  for (int i = 0; i < 20; ++i) {
    // Read before the next frame runs, so the first pass compares the frame run by the drag with
    // the yaw before it.
    yaw = yawNow();
    EXPECT_LE(std::fabs(yaw - previous), cap);
    previous = yaw;
    tw.Frames(1);
  }
  EXPECT_GT(yaw, 1.0f) << "moving right turns the model right";
  tw.Frames(120);  // arrived: the target yaw is 0 again
  EXPECT_NEAR(Quaternion::Angle(model->localRotation(), Quaternion::identity()), 0, 1e-3f);
}

TEST_F(RunnerTest, ChangeBoundsMovesTheWindowAndKeepsTheCarrierInPlace) {
  carrier->SetLocalPosition({1, 0, 0});
  tw.Frames(1);
  // The new window is given in world x. The runner moves to its centre, 2, and the bounds become
  // half the width to either side of it, -2 to 2.
  runner->ChangeBounds(Vector2{0, 4}, 0.5f);  // centre 2, width 4
  tw.Seconds(1);
  EXPECT_NEAR(runner->transform().position().x, 2, 1e-4f);
  EXPECT_NEAR(runner->bounds.x, -2, 1e-4f);
  EXPECT_NEAR(runner->bounds.y, 2, 1e-4f);
  // The local x must go from 1 to -1 as the runner slides from 0 to 2; otherwise the character
  // would be dragged along.
  EXPECT_NEAR(carrier->position().x, 1, 1e-3f) << "the carrier's world place holds while its parent slides";
}

TEST_F(RunnerTest, ChangePlayerHeightTweensTheTargetHeight) {
  tw.Frames(1);
  runner->ChangePlayerHeight(2, 0.5f);
  tw.Seconds(0.25f);
  // Halfway through the time the target is about halfway to 2; the tolerance leaves room for a
  // frame's difference.
  EXPECT_NEAR(runner->playerHeight, 1, 0.05f);
  tw.Seconds(0.5f);
  EXPECT_FLOAT_EQ(runner->playerHeight, 2);
  // The carrier follows the moving target height, and the fixture's high speed limit keeps it from
  // lagging.
  EXPECT_NEAR(carrier->localPosition().y, 2, 1e-4f);
}

TEST(RunnerWindowTest, TheRoadWidthGivesTheWindow) {
  const struct {
    float roadWidth;
    // In these cases it is half the road less 0.7, but never below 0: 8 / 2 - 0.7 = 3.3, while a
    // road of width 1 would give -0.2 and so gets 0.
    float edge;
  } cases[] = {{8, 3.3f}, {10, 4.3f}, {1, 0}};
  for (const auto& c : cases) {
    const Vector2 b = LinearCharacterController::BoundsOnRoad(c.roadWidth);
    EXPECT_EQ(b.x, -c.edge) << c.roadWidth;
    EXPECT_EQ(b.y, c.edge) << c.roadWidth;
  }
}

// A level with a road width replaces the runner's window; with a width of 0, or with no level, the
// bounds set on the runner stay.
TEST(RunnerWindowTest, TheRunnerTakesItsWindowFromTheLevelsRoad) {
  const struct {
    const char* what;
    bool withLevel;
    float roadWidth;
    float edge;
  } cases[] = {
      {"the standard road", true, 8, 3.3f},
      {"a wide road", true, 10, 4.3f},
      {"a level that does not give its road", true, 0, 2},
      {"no level at all", false, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    if (c.withLevel) {
      LevelManager* levels = w.Spawn<LevelManager>("LevelManager");
      Level* level = w.Spawn<Level>("Level");
      level->roadWidth = c.roadWidth;
      // Set before the first frame, in which the runner works out its window.
      levels->currentLevel = level;
    }
    auto* r = w.Spawn<LinearCharacterController>("Runner");
    Transform& car = w.world().CreateObject("Carrier")->transform();
    car.SetParent(&r->transform(), false);
    r->player = &car.gameObject();
    r->maxHorizontalSpeed = 1000;
    // The drag of 880 px gives 880 / 1080 × 20 = 16.3, beyond even the widest edge, so the final
    // position shows the clamp.
    r->dragMultiplier = 20;
    r->bounds = {-2, 2};  // the controller's own window
    w.Frames(1);
    EXPECT_EQ(r->bounds.x, -c.edge);
    EXPECT_EQ(r->bounds.y, c.edge);
    w.Touch(100, kY);
    w.Frames(1);
    w.Drag(kWidth - 100, kY, 0.2f);
    w.Frames(2);
    EXPECT_FLOAT_EQ(car.localPosition().x, c.edge) << "steered hard right: at the window's edge";
  }
}

TEST(RunnerWindowTest, TheGameSceneRunnerFitsTheLevelsRoad) {
  const struct {
    int levelNo;
    float edge;
  } cases[] = {{1, 3.3f}, {10, 4.3f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levelNo);
    TestWorld w;
    // Stored before the scene loads, so that the game starts at this level.
    w.store().SetInt("LevelNo", c.levelNo);
    w.store().SetInt("LevelNoText", c.levelNo);
    ASSERT_TRUE(w.LoadScene("Game"));
    w.Frames(2);
    w.Touch(540, 700);  // the start area
    w.Frames(2);
    auto* r = LinearCharacterController::Instance();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->enabled());
    // Read after the level has started, when the runner is enabled; by the table above, 4.3
    // belongs to a road of width 10.
    EXPECT_EQ(r->bounds.x, -c.edge);
    EXPECT_EQ(r->bounds.y, c.edge);
  }
}

TEST(RunnerSettingsTest, SharedSettingsStartTheLevelButStartMovementUsesTheOwnSpeed) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.In("data"));
  std::filesystem::create_directories(dir.In("prefabs"));
  // These values differ from the prefab's own speed of 3, so it is plain which source a field came
  // from.
  std::ofstream(dir.In("data/Run.json")) << R"({"MovementSpeed": 9, "MaxHorizontalSpeed": 4, "DragMultiplier": 5,
      "StopMovementOnRelease": true, "RotateOnMovement": true, "RotationAmount": 10, "MaxRotationDelta": 30})";
  // Both controllers refer to the same settings, but only A has the flag that applies them.
  std::ofstream(dir.In("prefabs/Two.json")) << R"({"name": "Two", "children": [
      {"name": "A", "components": [{"type": "LinearCharacterController",
        "fields": {"CCSettings": "data/Run", "_useGlobalCCSettings": true, "movementSpeed": 3}}]},
      {"name": "B", "components": [{"type": "LinearCharacterController",
        "fields": {"CCSettings": "data/Run", "movementSpeed": 3}}]}]})";
  TestWorld tw;
  tw.UseAssets(dir.Path());
  GameObject* two = tw.Instantiate("prefabs/Two");
  ASSERT_NE(two, nullptr);
  auto controllers = two->GetComponentsInChildren<LinearCharacterController>();
  // Stops the test before the indexing below if a controller is missing.
  ASSERT_EQ(controllers.size(), 2u);
  LinearCharacterController& shared = *controllers[0];
  LinearCharacterController& own = *controllers[1];
  EXPECT_EQ(shared.CCSettings.Get(), own.CCSettings.Get()) << "one record for every reference to the file";
  tw.Frames(1);
  // The copy is made by the first frame and covers the fields in the file.
  EXPECT_EQ(shared.movementSpeed, 9);
  EXPECT_EQ(shared.maxHorizontalSpeed, 4);
  EXPECT_EQ(shared.dragMultiplier, 5);
  EXPECT_TRUE(shared.stopMovementOnRelease);
  EXPECT_TRUE(shared.rotateOnMovement);
  EXPECT_EQ(shared.rotationAmount, 10);
  EXPECT_EQ(shared.maxRotationDelta, 30);
  EXPECT_EQ(own.movementSpeed, 3) << "without the flag the shared values are not copied";
  shared.StartMovement();
  // The speed recorded for restarting is the controller's own 3, not the shared 9, so a stop and
  // start changes the pace.
  EXPECT_EQ(shared.movementSpeed, 3);
  shared.Disable();
  shared.Enable();
  // Enable goes back to the same recorded speed as StartMovement.
  EXPECT_EQ(shared.movementSpeed, 3);
}

}  // namespace
}  // namespace rs::test
