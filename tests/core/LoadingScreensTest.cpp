// The splash, the loading bar and the way back from the shop: the scenes that
// lead to the game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SpineFixture.h"
#include "core/LoadingScreen.h"
#include "core/SceneLoader.h"
#include "economy/ShopManager.h"
#include "platform/core/Paths.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/ScratchDir.h"

namespace rs::test {
namespace {

using ::testing::Contains;

// Loads the scenes around the game and watches their progress displays frame by frame. Some tests
// run with the full assets to follow the real path from Splash to Loader to Game, or from Shop to
// Game. Others call OnlyScenes first, which leaves out the next scene and keeps the current screen
// alive long enough to measure. Frames advance game time, while short real sleeps give the loading
// worker a chance to finish, so tests that wait for a real load need both.
class LoadingScreensTest : public SpineFixture {
 protected:
  // An asset tree holding only these scenes of the game, so that the next scene
  // never loads and the screen can be watched for as long as needed.
  void OnlyScenes(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      std::ifstream in(Paths::InAssets(std::string("scenes/") + n + ".json"), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      Write(dir.Path(), std::string("scenes/") + n + ".json", text.str());
    }
    // The switch comes after the copying, so that the scene files are read from the game's own
    // assets and not from the scratch tree being filled.
    tw.UseAssets(dir.Path());
  }
  // Runs frames (with a little real time for the loading worker) until `scene` is active.
  bool RunUntilScene(const std::string& scene, int maxFrames) {
    // The frame limit ends the wait if the scene never comes. The name is compared again after the
    // loop, so a switch in the very last frame still counts.
    for (int i = 0; i < maxFrames && SceneManager::ActiveSceneName() != scene; ++i) {
      tw.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return SceneManager::ActiveSceneName() == scene;
  }
  ScratchDir dir;
};

TEST_F(LoadingScreensTest, TheAppGoesFromTheSplashThroughTheLoaderToTheGame) {
  ASSERT_TRUE(tw.LoadScene("Splash"));
  ASSERT_TRUE(RunUntilScene("Loader", 600));
  ASSERT_TRUE(RunUntilScene("Game", 600));
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(GameManager::Instance()->gameState, GameState::Standby);
}

TEST_F(LoadingScreensTest, TheSplashBarFillsInThreeStepsWithoutWaitingForTheLoad) {
  // Without the Loader scene the splash cannot move on, so the bar must fill by its own timing,
  // independent of any load.
  OnlyScenes({"Splash"});
  ASSERT_TRUE(tw.LoadScene("Splash"));
  auto* screen = world().FindObjectOfType<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  Image* bar = screen->loadingImage.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0);
  tw.Seconds(1.5f);
  const float first = bar->fillAmount;
  EXPECT_GE(first, 0.0f);
  // The intermediate fills are checked as ranges, with the second no lower than the first. Only
  // the end is exact: after 1.5 + 1.5 + 1.6 = 4.6 seconds the bar must be full.
  EXPECT_LE(first, 0.5f);
  tw.Seconds(1.5f);
  EXPECT_GE(bar->fillAmount, first);
  EXPECT_LE(bar->fillAmount, 1.0f);
  tw.Seconds(1.6f);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
}

TEST_F(LoadingScreensTest, TheDotsCycleEveryNineTenthsOfASecond) {
  OnlyScenes({"Loader"});  // no game scene: the bar's load fails and the dots go on
  ASSERT_TRUE(tw.LoadScene("Loader"));
  auto* loader = world().FindObjectOfType<SceneLoader>();
  ASSERT_NE(loader, nullptr);
  Text* dots = loader->loadingText.Get();
  ASSERT_NE(dots, nullptr);
  std::vector<std::pair<double, std::string>> changes;
  const double start = Time::timeAsDouble();
  // At 60 frames per second this is 2 seconds. The seven expected labels need six changes of 0.3
  // seconds, 1.8 seconds in all, so they fit.
  for (int i = 0; i < 120; ++i) {
    tw.Frames(1);
    // Only a changed label is stored, together with its time, so neighbouring entries give the
    // length of each step.
    if (changes.empty() || changes.back().second != dots->text())
      changes.emplace_back(Time::timeAsDouble() - start, dots->text());
  }
  const char* expected[] = {"加载.", "加载..", "加载...", "加载.", "加载..", "加载...", "加载."};
  ASSERT_GE(changes.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(changes[i].second, expected[i]) << i;
    // The first entry is when watching began, not a change of label, so intervals are measured
    // from the second entry on.
    if (i > 0) {
      EXPECT_NEAR(changes[i].first - changes[i - 1].first, 0.3, 1.5 / 60) << i;
    }
  }
  EXPECT_EQ(loader->percentageText->text(), "%0") << "no progress: the label stays at %0";
}

TEST_F(LoadingScreensTest, TheBarShowsTheLoadProgressInPercent) {
  ASSERT_TRUE(tw.LoadScene("Loader"));
  auto* loader = world().FindObjectOfType<SceneLoader>();
  ASSERT_NE(loader, nullptr);
  // References are kept instead of raw pointers because the label is destroyed when the game scene
  // takes over. The loop uses this as its end condition and does not read a dead object.
  Ref<Text> percent = loader->percentageText;
  Ref<Slider> slider = loader->progressSlider;
  std::vector<std::string> shown;
  float lastSlider = 0;
  for (int i = 0; i < 2000 && percent; ++i) {
    if (shown.empty() || shown.back() != percent->text()) shown.push_back(percent->text());
    // The last value is saved in each round, since the slider is gone by the time it is checked.
    lastSlider = slider->value();
    tw.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "%0");
  EXPECT_THAT(shown, Contains("%90")) << "the bar holds at 0.9 for a frame before the switch";
  EXPECT_GT(lastSlider, 0.0f) << "the slider follows (its tween starts the frame after the label)";
  EXPECT_LE(lastSlider, 0.9f);

  const struct {
    float progress;
    const char* text;
  } cases[] = {{0, "%0"}, {0.004f, "%0"}, {0.256f, "%26"}, {0.254f, "%25"}, {0.9f, "%90"}, {1, "%100"}};
  // The label rounds to the nearest whole percent: 0.256 gives 26, 0.254 gives 25, and 0.004 still
  // shows 0.
  for (const auto& c : cases) EXPECT_EQ(SceneLoader::PercentageText(c.progress), c.text) << c.progress;
}

TEST_F(LoadingScreensTest, TheShopGoesBackToTheGame) {
  ASSERT_TRUE(tw.LoadScene("Shop"));
  // The wait shows that no timer leaves the shop. After BackToGame a single frame is enough to
  // make Game the active scene.
  tw.Seconds(2.5f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Shop") << "the shop stays until the player leaves it";
  ASSERT_NE(ShopManager::Instance(), nullptr);
  ShopManager::Instance()->BackToGame();
  tw.Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
  ASSERT_NE(GameManager::Instance(), nullptr);
}

}  // namespace
}  // namespace rs::test
