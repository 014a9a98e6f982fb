// Interstitial pacing under the remote values, the surviving ads front, the
// rewarded video's effect on the interval, the banner and the ads switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneGraph.h"
#include "platform/ui/Image.h"
#include "services/BannerBackgroundManager.h"
#include "services/ServicesWorld.h"

namespace rs::test {
namespace {

// Log lines while it lives.
struct LogLines {
  // The sink holds `this`, so the object has to stay where it was built while it is registered.
  // Each line is copied into a string because the view belongs to the logger.
  LogLines() {
    token = Log::AddSink([this](LogLevel, std::string_view l) { lines.emplace_back(l); });
  }
  // Without this, the next logged line would be written into a destroyed vector.
  ~LogLines() { Log::RemoveSink(token); }
  // Compares whole lines, so a longer line that merely contains the text is not counted.
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
  int token;
  std::vector<std::string> lines;
};

TEST(AdManagerTest, PacingUnderEachRemoteSetting) {
  const struct {
    const char* key;  // remote key set (nullptr: defaults)
    const char* value;
    int levelNo;      // level asset number
    float seconds;    // since the app started
    bool shown;
  } cases[] = {
      {nullptr, nullptr, 1, 31.0f, false},  // asset 1 comes before the first interstitial level (2)
      {nullptr, nullptr, 2, 29.0f, false},  // within the first interval
      {nullptr, nullptr, 2, 30.5f, true},
      {"first_interstitial_level", "4", 3, 31.0f, false},
      {"first_interstitial_level", "4", 4, 31.0f, true},
      {"interstitial_adTimer_duration", "10", 2, 9.0f, false},
      {"interstitial_adTimer_duration", "10", 2, 11.0f, true},
  };
  for (const auto& c : cases) {
    ServicesWorld w;
    // Set before the counters and the ads front exist, so both start with the remote value already
    // in place.
    if (c.key) w.Remote(c.key, c.value);
    // The analytics number is 7 in every row. If the level gate read it instead of the asset
    // number, the first row would pass the gate of 2 and show an interstitial.
    w.MakeCounters(c.levelNo, 7);
    w.MakeAds();
    w.tw.Seconds(c.seconds);
    // Opened after the setup, so only lines from the single call below are counted.
    LogLines log;
    w.ads->TryShowInterstitial();
    const std::string what = std::string(c.key ? c.key : "defaults") + " asset " + std::to_string(c.levelNo) +
                             " at " + std::to_string(c.seconds);
    // "Interr" is logged once in every row, including those that show nothing: it marks the
    // request, while the service call marks an actual showing.
    EXPECT_EQ(log.Count("Interr"), 1) << what;
    EXPECT_EQ(w.CallCount("ShowInterstitial:"), c.shown ? 1 : 0) << what;
    auto shown = w.LastCustom("interstitial_ad_shown");
    ASSERT_EQ(shown.has_value(), c.shown) << what;
    if (shown) {
      EXPECT_EQ(shown->level, 7);  // the analytics number
      EXPECT_TRUE(shown->params.Empty());
    }
  }
}

TEST(AdManagerTest, TheShownReportRestartsTheIntervalAndAWatchedVideoPostponesIt) {
  ServicesWorld w;
  w.MakeCounters(3, 12);
  w.MakeAds();
  w.tw.Seconds(30.5f);
  w.ads->TryShowInterstitial();
  w.tw.Frames(1);  // the shown report
  auto reset = w.LastCustom("Interstitial Ad Timer Reset");
  ASSERT_TRUE(reset);
  EXPECT_EQ(reset->level, 3);  // the level asset number, not the analytics one
  const float restarted = w.ads->_lastInterstitialTime;
  // The tolerance covers the few frames spent in MakeAds and in waiting for the report.
  EXPECT_NEAR(restarted, 30.5f, 0.1f);

  // A video watched to its reward 10 s later: the next interstitial waits 30 s from the reward.
  w.tw.Seconds(10.0f);
  ASSERT_TRUE(w.ads->ShowRewarded());
  w.tw.Seconds(1.5f);  // the video plays for 1 s
  // 10 s of waiting plus 1 s of video puts the reward 11 s after the interstitial, and the
  // interval now counts from there.
  EXPECT_NEAR(w.ads->_lastInterstitialTime, restarted + 11.0f, 0.1f);
  w.tw.Seconds(20.0f);  // 31.5 s after the interstitial, 20.5 s after the reward
  w.ads->TryShowInterstitial();
  // Counted from the interstitial, 31.5 s would be enough; the count stays at 1 only because the
  // reward moved the start of the interval.
  EXPECT_EQ(w.CallCount("ShowInterstitial:"), 1);
  w.tw.Seconds(10.0f);
  w.ads->TryShowInterstitial();
  // Now about 30.5 s have passed since the reward, just over the 30 s interval.
  EXPECT_EQ(w.CallCount("ShowInterstitial:"), 2);
}

// The rows differ only in flag and outcome. About 31 s pass in each, enough for a first
// interstitial, so one that stays away means the interval was restarted.
TEST(AdManagerTest, OnlyAWatchedVideoRestartsTheIntervalAndOnlyWhenTheRemoteFlagSaysSo) {
  const struct {
    const char* resetFlag;
    AdOutcome outcome;
    bool restarts;
  } cases[] = {{"true", AdOutcome::Finish, true},
               {"false", AdOutcome::Finish, false},
               {"true", AdOutcome::Skip, false},
               {"true", AdOutcome::Fail, false}};
  for (const auto& c : cases) {
    ServicesWorld w;
    w.Remote("reset_interstitial_ad_timer_on_rv", c.resetFlag);
    w.MakeCounters(2, 2);
    w.MakeAds();
    w.localAds().SetOutcome(c.outcome);
    w.tw.Seconds(25.0f);
    ASSERT_TRUE(w.ads->ShowRewarded());
    // 25 + 6 = 31 s since the start, but only about 5 s since a reward that came around second 26.
    w.tw.Seconds(6.0f);
    // The video has to be gone by now, or it would itself hold the interstitial back and hide what
    // the interval does.
    EXPECT_FALSE(w.ads->IsRewardedVideoOnScreen());
    w.ads->TryShowInterstitial();
    EXPECT_EQ(w.CallCount("ShowInterstitial:"), c.restarts ? 0 : 1) << c.resetFlag << int(c.outcome);
  }
}

TEST(AdManagerTest, AnInterstitialIsNeverShownOverARewardedVideo) {
  ServicesWorld w;
  w.MakeCounters(5, 9);
  w.MakeAds();
  // The video lasts 3 s and the request comes after 1 s. Level 5 and 31 s satisfy both the level
  // gate and the interval, which leaves the playing video as the only reason to refuse.
  w.localAds().SetShowDuration(3.0);
  w.tw.Seconds(31.0f);
  ASSERT_TRUE(w.ads->ShowRewarded());
  w.tw.Seconds(1.0f);
  w.ads->TryShowInterstitial();  // a level ends while the video plays
  EXPECT_EQ(w.CallCount("ShowInterstitial:"), 0);
  EXPECT_FALSE(w.LastCustom("interstitial_ad_shown"));
}

// By the table, a win asks only with type 1 and the move to the next scene only with type 0. A
// fail follows its own flag under either type.
TEST(AdManagerTest, TheLevelEndTypeAndTheFailFlagDecideWhoAsks) {
  const struct {
    int endType;
    const char* forFails;
    int successAsks, failAsks, nextAsks;
  } cases[] = {{1, "true", 1, 1, 0}, {0, "true", 0, 1, 1}, {1, "false", 1, 0, 0}, {0, "false", 0, 0, 1}};
  for (const auto& c : cases) {
    // Every step gets a fresh world, so a request made by one step cannot be counted for another.
    for (int step = 0; step < 3; ++step) {
      ServicesWorld w;
      w.Remote("level_end_interstitial_type", std::to_string(c.endType));
      w.Remote("is_interstitial_active_for_fails", c.forFails);
      w.MakeCounters(4, 8);
      // Spawned ahead of the ads front, so the game manager is already there when the front
      // starts.
      GameManager* game = w.tw.Spawn<GameManager>("GameManager");
      w.MakeAds();
      LogLines log;
      if (step == 0) game->SuccessLevel(0);
      if (step == 1) game->CheckLevelFailed(0);
      if (step == 2) w.counters->NextScene(5.0f);
      const int expected = step == 0 ? c.successAsks : step == 1 ? c.failAsks : c.nextAsks;
      // No waiting is done here, so the interval would block a showing anyway; the "Interr" line
      // is what reveals who asked.
      EXPECT_EQ(log.Count("Interr"), expected) << "type " << c.endType << " fails " << c.forFails << " step " << step;
    }
  }
}

TEST(AdManagerTest, AdsDisableStopsInterstitialsTheBannerAndRewardedVideos) {
  ServicesWorld w;
  // Has to be stored before MakeAds, because the banner is loaded during startup.
  Prefs::SetInt("AdsDisable", 1);
  w.MakeCounters(5, 9);
  w.MakeAds();
  EXPECT_TRUE(AdManager::AdsDisable());
  EXPECT_EQ(w.CallCount("LoadBanner"), 0);  // none this run of the app
  w.tw.Seconds(31.0f);
  LogLines log;
  w.ads->TryShowInterstitial();
  EXPECT_FALSE(w.ads->ShowRewarded());
  // With ads off not even the request is logged, unlike a refusal by pacing, which still writes
  // "Interr".
  EXPECT_EQ(log.Count("Interr"), 0);
  EXPECT_EQ(log.Count("Reward"), 0);
  EXPECT_EQ(w.CallCount("ShowInterstitial:"), 0);
  EXPECT_EQ(w.CallCount("ShowRewardedVideo:"), 0);

  // The controls' switch is read at every use.
  w.ads->ActivateAds();
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Prefs::GetInt("AdsDisable", -1), 0);
  w.ads->TryShowInterstitial();
  // Level and elapsed time already qualified, so flipping the switch is enough and no new wait
  // begins.
  EXPECT_EQ(w.CallCount("ShowInterstitial:"), 1);
  w.ads->DeactivateAds();
  EXPECT_EQ(Prefs::GetInt("AdsDisable", -1), 1);
}

TEST(AdManagerTest, TheFirstOneSurvivesSceneLoadsAndTheBannerPaintsItsBackdrop) {
  ServicesWorld w;
  w.MakeCounters(2, 2);
  // The strip is made before the ads front so that its change from transparent to opaque can be
  // seen when the banner loads.
  GameObject* strip = w.tw.world().CreateObject("BannerBackground");
  Image* image = strip->AddComponent<Image>();
  strip->AddComponent<BannerBackgroundManager>();
  w.tw.Frames(1);
  EXPECT_EQ(image->color.a, 0.0f);  // no banner yet
  AdManager* first = w.MakeAds();
  EXPECT_EQ(w.CallCount("Init"), 1);
  EXPECT_TRUE(first->BannerLoaded);
  EXPECT_EQ(image->color.a, 1.0f);
  EXPECT_TRUE(w.localAds().IsBannerVisible());

  w.tw.Seconds(31.0f);
  first->TryShowInterstitial();
  w.tw.Frames(1);
  // Kept to check that neither the scene load nor the duplicate resets the pacing.
  const float restarted = first->_lastInterstitialTime;
  w.tw.world().DestroySceneObjects();  // the next level's load
  w.tw.Frames(1);
  ASSERT_EQ(AdManager::Instance.Get(), first);

  // The reloaded scene's own AdManager goes; its backdrop shows at once.
  Ref<AdManager> second = w.tw.Spawn<AdManager>("AdManager");
  GameObject* strip2 = w.tw.world().CreateObject("BannerBackground");
  Image* image2 = strip2->AddComponent<Image>();
  strip2->AddComponent<BannerBackgroundManager>();
  w.tw.Frames(2);
  EXPECT_FALSE(second);
  EXPECT_EQ(AdManager::Instance.Get(), first);
  EXPECT_EQ(first->_lastInterstitialTime, restarted);
  // Still 1: the duplicate went away without initialising the service a second time.
  EXPECT_EQ(w.CallCount("Init"), 1);
  EXPECT_EQ(image2->color.a, 1.0f);
}

}  // namespace
}  // namespace rs::test
