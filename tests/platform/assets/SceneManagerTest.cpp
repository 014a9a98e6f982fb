// Loading scenes by name: plain at the end of the frame, now, and in the background.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/assets/AssetsTestSupport.h"
#include "platform/scene/BackgroundLoadPacer.h"
#include "platform/world/HeadlessDriver.h"
#include "platform/world/World.h"

namespace rs::test {
namespace {

using ::testing::ElementsAre;

class SceneManagerTest : public AssetsFixture {};

TEST_F(SceneManagerTest, NamesAreMatchedWithoutRegardToCase) {
  EXPECT_THAT(SceneManager::SceneNames(), ElementsAre("Arena", "Menu"));
  EXPECT_EQ(SceneManager::FindScene("aReNa"), "Arena");
  EXPECT_EQ(SceneManager::FindScene("Arena "), "");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "");
  ASSERT_TRUE(SceneManager::LoadSceneNow("arena"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Arena");
  ASSERT_TRUE(SceneManager::LoadSceneNow("MENU"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneManagerTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Arena"));
  GameObject* survivor = world().CreateObject("Ads");
  world().DontDestroyOnLoad(survivor);
  Ref<GameObject> level = Obj("Level");
  std::vector<std::string> loaded;
  auto listener = SceneManager::sceneLoaded().Add([&](const std::string& name) { loaded.push_back(name); });

  SceneManager::LoadScene("Arena");
  SceneManager::LoadScene("menu");  // the last request of a frame wins
  SceneManager::LoadScene("Nowhere");  // unknown: logged, the pending one stays
  EXPECT_TRUE(level) << "nothing happens before the end of the frame";
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Arena");
  tw.Frames(1);
  SceneManager::sceneLoaded().Remove(listener);

  EXPECT_THAT(loaded, ElementsAre("Menu"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  EXPECT_FALSE(level);
  ASSERT_NE(Obj("Ads"), nullptr);
  EXPECT_TRUE(Obj("Ads")->IsAlive());
  ASSERT_EQ(world().roots().size(), 2u);
  EXPECT_EQ(world().roots()[1]->name(), "MenuRoot");
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SceneManagerTest, BackgroundLoadReportsProgressThenSwitches) {
  // Both ways a load can end: when its worker is done (the window), and after a set
  // time on the frame clock (headless runs).
  for (const float loadSeconds : {0.0f, HeadlessDriver::kBackgroundLoadSeconds}) {
    SCOPED_TRACE(::testing::Message() << "background loads take " << loadSeconds << " s");
    world().scenes().backgroundLoadSeconds = loadSeconds;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    auto op = SceneManager::LoadSceneAsync("arena");
    EXPECT_EQ(op->sceneName(), "Arena");
    EXPECT_FALSE(op->isDone());

    // Every frame: what the loading bar would show, and which scene is up.
    struct Seen {
      float progress;
      bool done;
      std::string scene;
    };
    std::vector<Seen> seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!op->isDone() && std::chrono::steady_clock::now() < until) {
      tw.Frames(1);
      seen.push_back({op->progress(), op->isDone(), SceneManager::ActiveSceneName()});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());

    bool sawReady = false;
    for (size_t i = 0; i < seen.size(); ++i) {
      if (i > 0) {
        EXPECT_GE(seen[i].progress, seen[i - 1].progress);
      }
      if (!seen[i].done) {
        EXPECT_LE(seen[i].progress, 0.9f);
        EXPECT_EQ(seen[i].scene, "Menu") << "the old scene stays until the switch";
        sawReady |= seen[i].progress == 0.9f;
      }
    }
    EXPECT_TRUE(sawReady) << "a whole frame at 0.9 before the switch";
    EXPECT_EQ(seen.back().progress, 1.0f);
    EXPECT_EQ(seen.back().scene, "Arena");
    EXPECT_EQ(Obj("MenuRoot"), nullptr);
    EXPECT_NE(On<TestProbe>("Level"), nullptr);
  }
}

TEST_F(SceneManagerTest, HeadlessBackgroundLoadFollowsTheFrameClock) {
  // However fast the worker reads, the load takes half a second of frames: the
  // progress rises with the clock, holds at 0.9 for a frame, and the switch comes on
  // the same frame in every run.
  ASSERT_EQ(world().scenes().backgroundLoadSeconds, HeadlessDriver::kBackgroundLoadSeconds);
  constexpr int kFramesToReady = 30;  // 0.5 s at 60 frames a second
  std::vector<std::vector<float>> runs;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    auto op = SceneManager::LoadSceneAsync("Arena");
    std::vector<float> progress;
    for (int frame = 1; frame <= kFramesToReady; ++frame) {
      tw.Frames(1);
      progress.push_back(op->progress());
      EXPECT_FALSE(op->isDone()) << "frame " << frame;
      EXPECT_NEAR(op->progress(), 0.9f * frame / kFramesToReady, 1e-5f) << "frame " << frame;
    }
    EXPECT_EQ(op->progress(), 0.9f) << "ready at the half second";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    tw.Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Arena");
    runs.push_back(progress);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(SceneManagerTest, APacerDecidesTheFrameALoadIsRead) {
  // A replay makes each load read in the frame its record names, earlier or later
  // than the world's own rule would; the switch follows a frame at 0.9 later.
  struct FramePacer : BackgroundLoadPacer {
    int readyAtFrame = 0, frame = 0;
    std::vector<int> asked;
    bool LoadRead(int serial, bool) override {
      asked.push_back(serial);
      return frame >= readyAtFrame;
    }
  };
  for (const float loadSeconds : {0.0f, HeadlessDriver::kBackgroundLoadSeconds}) {
    for (const int readyAt : {2, 45}) {
      SCOPED_TRACE(::testing::Message() << loadSeconds << " s loads, read at frame " << readyAt);
      world().scenes().backgroundLoadSeconds = loadSeconds;
      FramePacer pacer;
      pacer.readyAtFrame = readyAt;
      world().scenes().loadPacer = &pacer;
      ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
      const int serial = world().scenes().backgroundLoadsBegun + 1;
      auto op = SceneManager::LoadSceneAsync("Arena");
      for (pacer.frame = 1; pacer.frame <= readyAt; ++pacer.frame) {
        // Before its frame the load waits even when its file was read long ago.
        if (pacer.frame == readyAt - 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tw.Frames(1);
        EXPECT_FALSE(op->isDone()) << "frame " << pacer.frame;
      }
      EXPECT_EQ(op->progress(), 0.9f);
      tw.Frames(1);
      EXPECT_TRUE(op->succeeded());
      EXPECT_EQ(SceneManager::ActiveSceneName(), "Arena");
      EXPECT_EQ(pacer.asked, std::vector<int>(size_t(readyAt), serial)) << "asked once a frame until read";
      world().scenes().loadPacer = nullptr;
    }
  }
}

TEST_F(SceneManagerTest, BackgroundLoadWaitsForActivation) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  auto op = SceneManager::LoadSceneAsync("Arena");
  op->SetAllowSceneActivation(false);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (op->progress() < 0.9f && std::chrono::steady_clock::now() < until) {
    tw.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  tw.Frames(10);
  EXPECT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  op->SetAllowSceneActivation(true);
  tw.Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Arena");
}

TEST_F(SceneManagerTest, BackgroundLoadOfAnUnknownNameEndsAtOnce) {
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->succeeded());
  EXPECT_EQ(op->progress(), 0.0f);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace rs::test
