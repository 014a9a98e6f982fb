/*
 * Runs the local ad service and checks which reports it sends, in what order and at which tick.
 * Calls such as Init or ShowRewardedVideo send nothing themselves: the reports come out of a later
 * Tick, which also moves the show's time forward. A test therefore sets outcome, availability or
 * duration first, then makes the call, then ticks. ReportLog turns the different reports into one
 * list of strings, so that their order can be compared as a whole.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/local/LocalAds.h"
#include "support/ScratchDir.h"
#include "platform/core/Log.h"

namespace {

using rs::AdOutcome;
using rs::LocalAds;
using rs::RewardedResult;

// The last return is reached only by a value outside the three listed.
const char* ResultName(RewardedResult r) {
  switch (r) {
    case RewardedResult::Failed: return "Failed";
    case RewardedResult::Skipped: return "Skipped";
    case RewardedResult::Finished: return "Finished";
  }
  return "?";
}

// Writes every report of the service into one list, in arrival order.
struct ReportLog {
  // The handlers keep this object's address, so it must stay in place, uncopied, for as long as
  // the service can still report.
  explicit ReportLog(LocalAds& ads) {
    ads.OnInitialised.Add([this] { seen.push_back("initialised"); });
    ads.OnBannerLoaded.Add([this] { seen.push_back("bannerLoaded"); });
    ads.OnInterstitialShown.Add([this] { seen.push_back("interstitialShown"); });
    ads.OnInterstitialClosed.Add([this] { seen.push_back("interstitialClosed"); });
    ads.OnInterstitialFailed.Add([this] { seen.push_back("interstitialFailed"); });
    ads.OnRewardReceived.Add([this](const std::string& p) { seen.push_back("reward:" + p); });
    ads.OnRewardedFailedToPlay.Add([this] { seen.push_back("failedToPlay"); });
    ads.OnRewardedClosed.Add([this] { seen.push_back("closed"); });
    ads.OnRewardedResult.Add([this](RewardedResult r) { seen.push_back(std::string("result:") + ResultName(r)); });
    ads.OnImpressionDataReady.Add([this](const rs::AdImpressionData& d) { seen.push_back("impression:" + d.adUnit); });
  }
  std::vector<std::string> seen;
};

struct OrderCase {
  const char* name;
  bool rewarded;
  bool loaded;
  AdOutcome outcome;
  std::string placement;
  std::vector<std::string> whileOnScreen;  // after the first frame
  std::vector<std::string> atEnd;          // everything, once the show duration has passed
};

// Each case shows one ad for 1 s and ticks twice by 0.6 s: after the first tick it is on screen or
// has failed, after the second, at 1.2 s, it is over. A failed show reports everything at the
// first tick. A finished video sends the reward before the result and the close last, and an empty
// placement is reported as DefaultRewardedVideo.
TEST(LocalAds, ReportsEachOutcomeInTheMediationsOrder) {
  const std::vector<OrderCase> cases = {
      {"rewarded finished", true, true, AdOutcome::Finish, "Revive",
       {"impression:rewarded_video"},
       {"impression:rewarded_video", "reward:Revive", "result:Finished", "closed"}},
      {"rewarded without placement", true, true, AdOutcome::Finish, "",
       {"impression:rewarded_video"},
       {"impression:rewarded_video", "reward:DefaultRewardedVideo", "result:Finished", "closed"}},
      {"rewarded skipped", true, true, AdOutcome::Skip, "Revive",
       {"impression:rewarded_video"},
       {"impression:rewarded_video", "result:Skipped", "closed"}},
      {"rewarded fails", true, true, AdOutcome::Fail, "Revive",
       {"result:Failed", "failedToPlay"},
       {"result:Failed", "failedToPlay"}},
      {"rewarded not loaded", true, false, AdOutcome::Finish, "Revive",
       {"result:Failed", "failedToPlay"},
       {"result:Failed", "failedToPlay"}},
      {"interstitial finished", false, true, AdOutcome::Finish, "",
       {"interstitialShown", "impression:interstitial"},
       {"interstitialShown", "impression:interstitial", "interstitialClosed"}},
      {"interstitial skipped", false, true, AdOutcome::Skip, "",
       {"interstitialShown", "impression:interstitial"},
       {"interstitialShown", "impression:interstitial", "interstitialClosed"}},
      {"interstitial fails", false, true, AdOutcome::Fail, "", {"interstitialFailed"}, {"interstitialFailed"}},
      {"interstitial not ready", false, false, AdOutcome::Finish, "", {"interstitialFailed"}, {"interstitialFailed"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAds ads;
    ReportLog log(ads);
    ads.SetShowDuration(1.0);
    ads.SetInterstitialReady(c.loaded);
    ads.SetRewardedVideoAvailable(c.loaded);
    ads.QueueOutcome(c.outcome);
    if (c.rewarded) {
      ads.ShowRewardedVideo(c.placement);
    } else {
      ads.ShowInterstitial(c.placement);
    }
    EXPECT_TRUE(log.seen.empty()) << "reported from inside the show call";
    ads.Tick(0.6);
    EXPECT_EQ(log.seen, c.whileOnScreen);
    ads.Tick(0.6);
    EXPECT_EQ(log.seen, c.atEnd);
    EXPECT_FALSE(ads.IsShowing());
  }
}

// With a duration of 0, one tick takes a video from start to close. The video asked for by the
// handler during that tick has to wait for the next one, so there are three reports after the
// first tick and six after the second.
TEST(LocalAds, AdShownFromAReportReportsFromALaterTick) {
  LocalAds ads;
  ReportLog log(ads);
  ads.SetShowDuration(0.0);
  ads.SetOutcome(AdOutcome::Skip);
  // An offer that asks again as soon as the first video closes.
  int again = ads.OnRewardedClosed.Add([&] { ads.ShowRewardedVideo("Second"); });
  ads.ShowRewardedVideo("First");
  ads.Tick(0.0);
  // Must go before the next tick, or the second video's close would ask for a third.
  ads.OnRewardedClosed.Remove(again);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"impression:rewarded_video", "result:Skipped", "closed"}));
  ads.Tick(0.0);
  EXPECT_EQ(log.seen.size(), 6u);
}

TEST(LocalAds, SecondShowWhileOnScreenFailsAndQueuedOutcomesAreUsedInOrder) {
  LocalAds ads;
  ReportLog log(ads);
  ads.QueueOutcome(AdOutcome::Skip);
  ads.ShowRewardedVideo("A");
  ads.ShowRewardedVideo("B");  // first is still on screen
  // B fails because A holds the screen. That leaves A alone: it keeps the queued Skip and closes
  // with it at the next tick.
  ads.Tick(0.1);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"impression:rewarded_video", "result:Failed", "failedToPlay"}));
  ads.Tick(1.0);
  EXPECT_EQ(log.seen.back(), "closed");
  EXPECT_EQ(log.seen[log.seen.size() - 2], "result:Skipped");
  // The queue is used up: the standing outcome (Finish) applies again.
  log.seen.clear();
  ads.ShowRewardedVideo("C");
  ads.Tick(0.0);
  ads.Tick(1.0);
  // Index 0 is the impression; a skipped or failed show would have no reward at index 1.
  EXPECT_EQ(log.seen[1], "reward:C");
}

TEST(LocalAds, InitAndBannerReportLaterAndTheKeyIsNeverLogged) {
  std::vector<std::string> lines;
  // Lines of every level are kept, so the search for the key covers all that was logged meanwhile.
  int sink = rs::Log::AddSink([&](rs::LogLevel, std::string_view l) { lines.emplace_back(l); });
  LocalAds ads;
  ReportLog log(ads);
  ads.Init("7e0ab58c4");
  ads.LoadBanner();
  EXPECT_TRUE(log.seen.empty());
  ads.Tick(0.0);
  rs::Log::RemoveSink(sink);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"initialised", "bannerLoaded", "impression:banner"}));
  EXPECT_TRUE(ads.IsInitialised());
  EXPECT_TRUE(ads.IsBannerVisible());
  ads.HideBanner();
  EXPECT_FALSE(ads.IsBannerVisible());
  // The list of calls holds bare names, without the argument given to Init.
  EXPECT_EQ(ads.Calls(), (std::vector<std::string>{"Init", "LoadBanner", "HideBanner"}));
  for (const std::string& l : lines) EXPECT_EQ(l.find("7e0ab58c4"), std::string::npos) << l;
}

TEST(LocalAds, ImpressionWithoutRevenueCarriesNone) {
  LocalAds ads;
  std::vector<rs::AdImpressionData> seen;
  ads.OnImpressionDataReady.Add([&](const rs::AdImpressionData& d) { seen.push_back(d); });
  ads.SetImpressionRevenue(std::nullopt);
  ads.ShowInterstitial();
  ads.Tick(0.0);
  // The first impression has already gone out, so the new value applies to the next ad.
  ads.SetImpressionRevenue(0.25);
  // Ends the first ad; a second show while it is on screen would fail and send no impression.
  ads.Tick(2.0);
  ads.ShowInterstitial();
  ads.Tick(0.0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0].revenue.has_value());
  EXPECT_EQ(seen[1].revenue, 0.25);
  EXPECT_FALSE(seen[1].adNetwork.empty());
  EXPECT_FALSE(seen[1].instanceName.empty());
}

}  // namespace

namespace {

// Closing with 2.5 s left counts as a skip, reported at the next tick. The 5 s tick then passes
// the planned end at 3 s, and the list must not grow: a show ends once. With nothing on screen, a
// further close returns false.
TEST(LocalAds, ClosingARewardedVideoEarlySkipsItAndItsOwnEndNeverComes) {
  LocalAds ads;
  ReportLog log(ads);
  ads.SetShowDuration(3.0);
  ads.ShowRewardedVideo("Revive");
  ads.Tick(0.5);
  EXPECT_EQ(ads.OnScreen(), rs::AdKind::Rewarded);
  EXPECT_NEAR(ads.SecondsLeft(), 2.5, 1e-9);
  EXPECT_TRUE(ads.CloseRewardedVideo());
  EXPECT_EQ(log.seen, std::vector<std::string>{"impression:rewarded_video"}) << "reported from inside the close";
  ads.Tick(0.1);
  EXPECT_EQ(ads.OnScreen(), rs::AdKind::None);
  ads.Tick(5.0);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"impression:rewarded_video", "result:Skipped", "closed"}));
  EXPECT_FALSE(ads.CloseRewardedVideo());
}

TEST(LocalAds, EveryCallAndReportIsALineOfTheRecordsFile) {
  rs::test::ScratchDir dir;
  {
    // The inner scope destroys the service before its file is read.
    LocalAds ads(dir.Path());
    ads.SetShowDuration(1.0);
    ads.IsRewardedVideoAvailable();
    ads.ShowRewardedVideo("Revive");
    // This tick already covers the whole 1 s, so impression, reward, result and close all carry t
    // 1.0, and the next tick adds no line.
    ads.Tick(1.0);
    ads.Tick(1.0);
  }
  std::ifstream in(dir.In("ads.jsonl"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Calls are stamped with the time before the first tick, 0.0. Even the availability query gets a
  // line, with its answer.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"t":0.0,"call":"IsRewardedVideoAvailable:yes"})",
                       R"({"t":0.0,"call":"ShowRewardedVideo","placement":"Revive"})",
                       R"({"t":1.0,"report":"ImpressionDataReady","ad_unit":"rewarded_video"})",
                       R"({"t":1.0,"report":"RewardReceived","placement":"Revive"})",
                       R"({"t":1.0,"report":"RewardedResult:Finished"})",
                       R"({"t":1.0,"report":"RewardedClosed"})",
                   }));
}

}  // namespace
