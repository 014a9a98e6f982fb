// The camera manager: choosing the live camera by index, shakes and reframing tweens,
// and the game scene's three cameras.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "presentation/CameraManager.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

using namespace rs;

namespace {

// Collects error lines for as long as it lives, ignoring other levels. The sink keeps a pointer to
// this object, so it must stay where it was built and must not be copied.
struct ErrorLines {
  ErrorLines() {
    token = Log::AddSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLines() { Log::RemoveSink(token); }
  std::vector<std::string> lines;
  int token;
};

// Asks for a camera from inside a frame's updates, once.
class ActivateInUpdate : public Component {
 public:
  void Update() override {
    if (done) return;
    // Set before the call, so later frames can't ask again and restart the wait.
    done = true;
    CameraManager::Instance()->ActivateVirtualCamera(index, 0);
  }
  int index = 0;
  bool done = false;
};

// Three cameras under one parent, of which only the first is active, and a manager that has
// already collected them. Tests compare the manager's idea of the active camera with the one the
// world really picks, since the two could drift apart.
class CameraManagerTest : public ::testing::Test {
 protected:
  CameraManagerTest() {
    parent = tw.world().CreateObject("Cameras");
    const char* names[] = {"Start Camera", "Run Camera", "End Camera"};
    for (int i = 0; i < 3; ++i) {
      GameObject* go = tw.world().CreateObject(names[i]);
      go->transform().SetParent(&parent->transform(), false);
      // A different x for each camera, so their positions can be told apart.
      go->transform().SetPosition({float(i), 5, -10});
      cams[i] = go->AddComponent<VirtualCamera>();
      go->SetActive(i == 0);
    }
    manager = tw.Spawn<CameraManager>("Managers");
    // Set before the first frame, because Start reads the cameras below this parent.
    manager->virtualCamerasParent = parent;
    tw.Frames(1);  // Start: the cameras are collected
  }
  // Asks the world, not the manager, which camera wins.
  VirtualCamera* Live() { return VirtualCamera::Best(tw.world()); }
  std::vector<bool> ActiveFlags() const {
    return {cams[0]->gameObject().activeSelf(), cams[1]->gameObject().activeSelf(),
            cams[2]->gameObject().activeSelf()};
  }

  test::TestWorld tw;
  GameObject* parent;
  VirtualCamera* cams[3];
  CameraManager* manager;
};

TEST_F(CameraManagerTest, InitCollectsInactiveCamerasInHierarchyOrderAndChangesNothing) {
  // A camera nested under an inactive holder is collected too, in its place.
  GameObject* holder = tw.world().CreateObject("Holder");
  holder->transform().SetParent(&parent->transform(), false);
  // Places the holder between the start and run cameras. The nested camera must then come second
  // in the list, which rules out both collecting direct children first and appending it at the
  // end.
  holder->transform().SetSiblingIndex(1);
  holder->SetActive(false);
  GameObject* nested = tw.world().CreateObject("Nested");
  nested->transform().SetParent(&holder->transform(), false);
  auto* nestedCam = nested->AddComponent<VirtualCamera>();

  manager->Init();
  // The first frame already collected three, so a count of 4 also shows that a second Init
  // rebuilds the list; adding to it would give 7.
  ASSERT_EQ(manager->vcams.size(), 4u);
  EXPECT_EQ(manager->vcams[0].Get(), cams[0]);
  EXPECT_EQ(manager->vcams[1].Get(), nestedCam);
  EXPECT_EQ(manager->vcams[2].Get(), cams[1]);
  EXPECT_EQ(manager->vcams[3].Get(), cams[2]);
  EXPECT_EQ(manager->GetActiveVirtualCamera(), cams[0]);
  EXPECT_EQ(ActiveFlags(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(holder->activeSelf());
}

TEST_F(CameraManagerTest, OutOfRangeIndexIsLoggedAndChangesNothing) {
  // Starts from camera 1, so a bad index that fell back to the first camera would be noticed.
  manager->ActivateVirtualCamera(1, 0);
  tw.Frames(1);
  ASSERT_EQ(Live(), cams[1]);
  for (int index : {3, -1}) {
    // A new collector for each index, so each pass must log exactly one line of its own.
    ErrorLines log;
    manager->ActivateVirtualCamera(index, 0);
    // A valid request takes effect a frame later, so the check waits long enough to catch a late
    // switch.
    tw.Frames(2);
    const std::string shown = std::to_string(index);
    // The upper end of the range in the message is the camera count less one, here 3 - 1 = 2.
    EXPECT_EQ(log.lines, std::vector<std::string>{"There are 3 virtualcam(s) in the scene. The index you gave (" +
                                                  shown + ") is not valid! Please give an index between 0-2"});
    EXPECT_EQ(Live(), cams[1]) << index;
    EXPECT_EQ(manager->GetActiveVirtualCamera(), cams[1]);
    EXPECT_EQ(ActiveFlags(), (std::vector<bool>{false, true, false}));
  }
}

TEST_F(CameraManagerTest, DelayedActivationWaitsThenLeavesOnlyTheChosenCameraActive) {
  // Half a second is 30 frames. After 29, or 0.483 s, nothing may have changed, and the next frame
  // makes the switch.
  manager->ActivateVirtualCamera(2, 0.5f);
  tw.Frames(29);
  EXPECT_EQ(Live(), cams[0]) << "unchanged before half a second";
  EXPECT_EQ(manager->GetActiveVirtualCamera(), cams[0]);
  tw.Frames(1);
  EXPECT_EQ(Live(), cams[2]);
  EXPECT_EQ(manager->GetActiveVirtualCamera(), cams[2]);
  EXPECT_EQ(ActiveFlags(), (std::vector<bool>{false, false, true}));
}

TEST_F(CameraManagerTest, NoDelayStillWaitsForTheNextFrame) {
  // The request has to come from inside a frame. Made between frames, it would be served by the
  // very next one and could not show whether the wait is skipped.
  tw.Spawn<ActivateInUpdate>("Asker")->index = 1;
  tw.Frames(1);  // asked in this frame's updates
  EXPECT_EQ(Live(), cams[0]);
  tw.Frames(1);
  EXPECT_EQ(Live(), cams[1]);
}

TEST_F(CameraManagerTest, ShakeStartsAtFullAmountAndEndsStill) {
  // An unusual value, so any write to the frequency during the shake would show at the end.
  cams[0]->noise.frequencyGain = 2.5f;
  manager->ShakeCamera(0.3f, 1);
  // No frame has run yet: the call itself sets the full amount, and the tween then brings it down
  // over 0.3 s, or 18 frames.
  EXPECT_FLOAT_EQ(cams[0]->noise.amplitudeGain, 1);
  tw.Frames(9);
  EXPECT_GT(cams[0]->noise.amplitudeGain, 0);
  EXPECT_LT(cams[0]->noise.amplitudeGain, 1);
  tw.Frames(9);  // 0.3 s
  EXPECT_FLOAT_EQ(cams[0]->noise.amplitudeGain, 0);
  EXPECT_FLOAT_EQ(cams[0]->noise.frequencyGain, 2.5f) << "the frequency is the scene's";
}

// Both shakes write the same field every frame, and the one started later writes last, so its
// value is the one seen while it runs. Each falls as amount x (1 - t) squared, where t is the
// share of its time gone by.
TEST_F(CameraManagerTest, OverlappingShakesBothRunAndTheLaterWritesLast) {
  manager->ShakeCamera(1, 1);
  tw.Frames(6);
  manager->ShakeCamera(0.3f, 0.5f);
  EXPECT_FLOAT_EQ(cams[0]->noise.amplitudeGain, 0.5f);
  // The second is at 9 of 18 frames: 0.5 x 0.5 squared = 0.125. The first is at 15 of 60: 0.75
  // squared = 0.5625, which is overwritten.
  tw.Frames(9);  // the second halfway (out-quad: 0.125), the first a quarter through (0.5625)
  EXPECT_NEAR(cams[0]->noise.amplitudeGain, 0.125f, 1e-4f);
  // The first shake is now at 25 of 60 frames, which leaves 35 / 60 = 7 / 12, and its square is 49
  // / 144. The amount therefore rises again once the shorter shake has ended.
  tw.Frames(10);  // the second has ended at 0; the first goes on (49/144)
  EXPECT_NEAR(cams[0]->noise.amplitudeGain, 49.0f / 144.0f, 1e-4f);
  tw.Seconds(1);
  EXPECT_FLOAT_EQ(cams[0]->noise.amplitudeGain, 0);
}

TEST_F(CameraManagerTest, CreativeReframingMovesCameraOneTogether) {
  VirtualCamera& run = *cams[1];
  // Known starting values, so the halfway checks can require each one to lie strictly between its
  // start and its target.
  run.lens.fieldOfView = 60;
  run.body.followOffset = {0, 8.5f, -11};
  // Acts on camera 1 whichever camera is live. The four arguments are the follow offset, the tilt,
  // pan and dutch angles, the field of view and the seconds.
  manager->TranslateCameraForCreative({2, 10, -6}, {12, -4, 3}, 40, 1);
  tw.Frames(30);
  EXPECT_GT(run.lens.fieldOfView, 40);
  EXPECT_LT(run.lens.fieldOfView, 60);
  EXPECT_GT(run.recompose.tilt, 0);
  EXPECT_LT(run.recompose.tilt, 12);
  EXPECT_GT(run.body.followOffset.y, 8.5f);
  EXPECT_LT(run.body.followOffset.y, 10);
  tw.Frames(30);
  EXPECT_FLOAT_EQ(run.lens.fieldOfView, 40);
  ExpectNear(run.body.followOffset, {2, 10, -6});
  ExpectNear({run.recompose.tilt, run.recompose.pan, run.recompose.dutch}, {12, -4, 3});
  EXPECT_EQ(Live(), cams[0]) << "reframing does not switch cameras";
  EXPECT_FLOAT_EQ(cams[0]->lens.fieldOfView, 60);
}

TEST_F(CameraManagerTest, OffsetTweensMoveTheActiveCamera) {
  cams[0]->body.followOffset = {0, 6, -10};
  // Unlike the creative call, this one works on the active camera. The first vector goes to the
  // follow offset and the second to the aim's tracked offset, both over the same half second.
  manager->TranslateCamera({0, 4, -6}, {0, 1, 5}, 0.5f);
  tw.Seconds(0.5f);
  ExpectNear(cams[0]->body.followOffset, {0, 4, -6});
  ExpectNear(cams[0]->aim.trackedObjectOffset, {0, 1, 5});
}

TEST_F(CameraManagerTest, CreatedCameraIsACopyOfTheFirstButNotInTheList) {
  // With the parent off the origin, local and world positions differ by 3 in z, so mixing them up
  // would put the copy in the wrong place.
  parent->transform().SetPosition({0, 0, 3});
  // Turns the source camera so that the identity check below means something: position is taken
  // over, rotation is not.
  cams[0]->transform().SetLocalRotation(Quaternion::Euler(20, 10, 0));
  GameObject* copy = manager->CreateVcam();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &parent->transform());
  EXPECT_EQ(parent->transform().GetChild(3), &copy->transform());
  ExpectNear(copy->transform().position(), cams[0]->transform().position());
  EXPECT_TRUE(copy->transform().rotation() == Quaternion::identity());
  EXPECT_NE(copy->GetComponent<VirtualCamera>(), nullptr);
  // The list still holds the three collected at the start, so the copy has no index to be
  // activated by.
  EXPECT_EQ(manager->vcams.size(), 3u);
}

TEST(CameraManagerWithoutCameras, CallsAreLoggedAndDoNothing) {
  test::TestWorld tw;
  auto* manager = tw.Spawn<CameraManager>("Managers");
  // A parent with no children: the list exists but is empty, so each call has to cope with having
  // no camera to work on.
  manager->virtualCamerasParent = tw.world().CreateObject("Cameras");
  tw.Frames(1);
  ErrorLines log;
  manager->ShakeCamera(0.3f, 1);
  manager->TranslateCamera({0, 1, 0}, {0, 0, 1}, 1);
  manager->TranslateCameraForCreative({0, 1, 0}, {}, 40, 1);
  EXPECT_EQ(manager->CreateVcam(), nullptr);
  manager->ActivateVirtualCamera(0, 0);
  // Activation reports its bad index only through a request that may wait a frame, so frames run
  // before the lines are counted.
  tw.Frames(2);
  EXPECT_EQ(log.lines.size(), 5u) << "one line per call";
  EXPECT_EQ(log.lines.back(),
            "There are 0 virtualcam(s) in the scene. The index you gave (0) is not valid! Please give an index "
            "between 0--1");
  EXPECT_EQ(manager->GetActiveVirtualCamera(), nullptr);
}

TEST(CameraManagerScene, GameSceneStartsOnTheStartCamera) {
  test::TestWorld tw;
  ASSERT_TRUE(tw.LoadScene("Game"));
  tw.Frames(2);
  CameraManager* manager = CameraManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->vcams.size(), 3u);
  const char* names[] = {"Start Camera", "Run Camera", "End Camera"};
  for (int i = 0; i < 3; ++i) {
    VirtualCamera* cam = manager->vcams[i].Get();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name(), names[i]);
    // The scene must be saved with just the first camera active, because collecting the cameras
    // switches none of them on or off.
    EXPECT_EQ(cam->gameObject().activeSelf(), i == 0) << names[i];
    EXPECT_NE(cam->follow.Get(), nullptr) << names[i];
    // A gain left above zero in the scene would shake the picture without any call to ShakeCamera.
    EXPECT_FLOAT_EQ(cam->noise.amplitudeGain, 0) << names[i];
  }
  EXPECT_EQ(VirtualCamera::Best(tw.world()), manager->vcams[0].Get());
  EXPECT_EQ(manager->GetActiveVirtualCamera(), manager->vcams[0].Get());

  // Checks the switch with the scene's own cameras too; asked between frames, it is done after
  // one.
  manager->ActivateVirtualCamera(1, 0);
  tw.Frames(1);
  EXPECT_EQ(VirtualCamera::Best(tw.world()), manager->vcams[1].Get());
}

}  // namespace
