#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/local/LocalAds.h"
#include "platform/backends/local/LocalAttribution.h"
#include "platform/backends/local/LocalStoreReview.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/Services.h"
#include "support/ScratchDir.h"

namespace {

using rs::ReviewError;
using rs::Services;
using rs::test::ScratchDir;

class ServicesTest : public ::testing::Test {
 protected:
  // Services is shared by the whole process, so each test drops what it installed.
  void TearDown() override { Services::Reset(); }
  ScratchDir dir;
};

TEST_F(ServicesTest, StandInsServeBeforeInstallAndTickDeliversTheirReports) {
  // The data directory is global too, so it is put back once the files are checked.
  const std::string previous = rs::Paths::DataDir();
  rs::Paths::SetDataDir(dir.Path());
  Services::Reset();
  int initialised = 0;
  Services::Ads().OnInitialised.Add([&] { ++initialised; });
  Services::Ads().Init("key123456");
  Services::Analytics().CustomEvent("x", 1, {});
  // Init has been called, but its report is held back until the next Tick.
  EXPECT_EQ(initialised, 0);
  Services::Tick(0.016);
  EXPECT_EQ(initialised, 1);
  EXPECT_TRUE(std::ifstream(dir.In("analytics.jsonl")).good());
  rs::Paths::SetDataDir(previous);

  // A fresh install replaces the objects; the old subscriber is gone with them.
  auto locals = Services::InstallLocal(dir.Path());
  EXPECT_EQ(&Services::Ads(), &locals.ads);
  EXPECT_EQ(Services::Ads().OnInitialised.Count(), 0u);
}

TEST_F(ServicesTest, AttributionEventIsWrittenAndItsTokenNeverLogged) {
  auto locals = Services::InstallLocal(dir.Path());
  std::vector<std::string> lines;
  // Copies each line, since a string_view does not own the text it shows.
  int sink = rs::Log::AddSink([&](rs::LogLevel, std::string_view l) { lines.emplace_back(l); });
  Services::Attribution().TrackEvent(rs::AttributionEvent("qofa31").AddCallbackParameter("Level", "10"));
  Services::Attribution().TrackEvent(rs::AttributionEvent(""));
  // Removed before lines goes out of scope, because the sink holds a reference to it.
  rs::Log::RemoveSink(sink);

  std::ifstream in(dir.In("attribution.jsonl"));
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, R"({"token":"qofa31","callback_params":{"Level":"10"}})");
  EXPECT_FALSE(std::getline(in, line)) << "an event without a token was tracked";
  EXPECT_EQ(locals.attribution.TrackedEvents().size(), 1u);
  for (const std::string& l : lines) EXPECT_EQ(l.find("qofa31"), std::string::npos) << l;
}

TEST_F(ServicesTest, ReviewFlowCompletesThroughTickAndInfoIsGoodForOneLaunch) {
  auto locals = Services::InstallLocal(dir.Path());
  locals.review.SetDelay(0.5);
  auto request = Services::Review().RequestReviewFlow();
  // Two ticks of 0.3 make 0.6: the first stays short of the 0.5 delay, the second passes it.
  Services::Tick(0.3);
  EXPECT_FALSE(request->IsDone());
  Services::Tick(0.3);
  ASSERT_TRUE(request->IsDone());
  ASSERT_EQ(request->Error(), ReviewError::None);

  auto launch = Services::Review().LaunchReviewFlow(request->Info());
  // The same info a second time is refused, so only one review counts as shown.
  auto again = Services::Review().LaunchReviewFlow(request->Info());
  EXPECT_FALSE(launch->IsDone());
  Services::Tick(0.6);
  EXPECT_EQ(launch->Error(), ReviewError::None);
  EXPECT_EQ(again->Error(), ReviewError::InvalidInfo);
  EXPECT_EQ(locals.review.ShownCount(), 1);

  locals.review.SetRequestResult(ReviewError::Network);
  auto failed = Services::Review().RequestReviewFlow();
  // A failing request also finishes through Tick, and carries its error.
  Services::Tick(0.6);
  EXPECT_TRUE(failed->IsDone());
  EXPECT_EQ(failed->Error(), ReviewError::Network);
}

}  // namespace
