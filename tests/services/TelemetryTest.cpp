// The analytics records of level starts and failures, the helpers other code
// sends through, ad-impression revenue to the backend, attribution milestones
// and the lateral-position dump.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "core/StateMachine.h"
#include "platform/backends/local/LocalAttribution.h"
#include "platform/backends/local/LocalCrashBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/scene/Component.h"
#include "platform/world/World.h"
#include "player/ICharacterController.h"
#include "player/Player.h"
#include "services/ImpressionTracker.h"
#include "services/ServicesWorld.h"
#include "services/UserTracking.h"
#include "services/VantikWrapper.h"
#include "platform/core/Paths.h"
#include "support/ScratchDir.h"

namespace rs::test {
namespace {

// Asking for kKeptRecords takes as much history as the backend holds. The list comes in the order
// of sending, and the tests that index into it rely on that.
std::vector<AnalyticsRecord> Records(ServicesWorld& w) {
  return w.analytics().LastRecords(LocalAnalytics::kKeptRecords);
}

// The two counters get different numbers, 3 and 7, so the level check also shows which of them the
// records carry: the second.
TEST(VantikWrapperTest, LevelStartAndPlainFailureAreRecordedOnceAtTheAnalyticsLevel) {
  ServicesWorld w;
  w.MakeCounters(3, 7);
  GameManager* game = w.tw.Spawn<GameManager>("GameManager");
  w.tw.Spawn<VantikWrapper>("VantikWrapper");
  w.tw.Frames(1);
  game->StartLevel();
  game->CheckLevelFailed(0);
  std::vector<std::string> kinds;
  for (const AnalyticsRecord& r : Records(w)) {
    // Custom events are passed over, so the comparison below sees just the level records, whatever
    // else is sent along the way.
    if (r.kind == "custom") continue;
    kinds.push_back(r.kind);
    EXPECT_EQ(r.level, 7) << r.line;
    EXPECT_TRUE(r.params.Empty()) << r.line;
  }
  // Comparing the whole list checks order and count together: a repeated start or failure would
  // make it longer than two.
  EXPECT_EQ(kinds, (std::vector<std::string>{"level_started", "level_failed"}));

  // A loss after the finish line counts as a win: no failure record.
  ServicesWorld w2;
  w2.MakeCounters(3, 7);
  GameManager* game2 = w2.tw.Spawn<GameManager>("GameManager");
  w2.tw.Spawn<VantikWrapper>("VantikWrapper");
  w2.tw.Frames(1);
  game2->StartLevel();
  // The level end must be entered before the loss is reported. The same CheckLevelFailed(0) that
  // gave a record in the first world must give none here.
  StateMachine::EnterLevelEnd();
  game2->CheckLevelFailed(0);
  for (const AnalyticsRecord& r : Records(w2)) EXPECT_NE(r.kind, "level_failed") << r.line;
}

TEST(VantikWrapperTest, HelpersSendCustomEventsAndMoneyTransactionsAtTheAnalyticsLevel) {
  ServicesWorld w;
  w.MakeCounters(2, 12);
  // These three calls are made before a VantikWrapper exists in the world: the static helpers need
  // the counters for the level, 12, but no spawned wrapper.
  VantikWrapper::Event("quality_level_changed");
  VantikWrapper::Event("weapon_skin_unlocked", AnalyticsParams().Set("weapon_index", 3).Set("ratio", 0.5));
  VantikWrapper::MoneyTransaction(-250, 1000, "income_incremental");
  w.tw.Spawn<VantikWrapper>("VantikWrapper")->VantikLevelCompleted(12);
  const std::vector<AnalyticsRecord> r = Records(w);
  ASSERT_EQ(r.size(), 4u);
  // Whole lines are compared, so the order of the fields counts too. An event sent without
  // parameters still carries an empty params object.
  EXPECT_EQ(r[0].line, R"({"kind":"custom","name":"quality_level_changed","level":12,"params":{}})");
  EXPECT_EQ(r[1].line,
            R"({"kind":"custom","name":"weapon_skin_unlocked","level":12,"params":{"weapon_index":3,"ratio":0.5}})");
  // A transaction has no params object. Its amount keeps the sign, -250 for money spent, and the
  // balance is the 1000 handed in.
  EXPECT_EQ(r[2].line,
            R"({"kind":"transaction","type":"money","level":12,"amount":-250,"balance":1000,"source":"income_incremental"})");
  EXPECT_EQ(r[3].line, R"({"kind":"level_completed","level":12,"params":{}})");
}

TEST(ImpressionTrackerTest, RevenueGoesToTheBackendTwiceAndAnImpressionWithoutNone) {
  ServicesWorld w;
  LocalCrashBackend& backend = w.tw.services().crash;
  ImpressionTracker* tracker = w.tw.Spawn<ImpressionTracker>("ImpressionTracker");
  // The dependency check has to finish before the frame runs, so that its result is there for the
  // frame to act on. Without the wait, collection might not be on yet at the next check.
  backend.WaitForCheck();
  w.tw.Frames(1);
  EXPECT_TRUE(backend.IsCollectionEnabled());

  // The first impression has a revenue and gives two events. The second has nullopt and gives
  // none, so the count stays at 2.
  tracker->OnImpressionTrackedEvent(AdImpressionData{"NetA", "Inst1", "rewarded_video", 0.0125});
  tracker->OnImpressionTrackedEvent(AdImpressionData{"NetA", "Inst1", "banner", std::nullopt});
  ASSERT_EQ(backend.WrittenEvents().size(), 2u);
  EXPECT_EQ(backend.WrittenEvents()[0].name, "ad_impression");
  EXPECT_EQ(backend.WrittenEvents()[1].name, "custom_ad_impression");
  // The source, unit, format and value come from the impression. The platform and the currency are
  // not part of it, so the tracker supplies them.
  EXPECT_EQ(backend.WrittenEvents()[1].line,
            R"({"name":"custom_ad_impression","params":{"ad_platform":"Pemblo","ad_source":"NetA",)"
            R"("ad_unit_name":"Inst1","ad_format":"rewarded_video","value":0.0125,"currency":"USD"}})");

  // The service's own reports reach it too; a second tracker goes at once.
  Ref<ImpressionTracker> second = w.tw.Spawn<ImpressionTracker>("ImpressionTracker");
  w.MakeAds();
  w.ads->ShowRewarded();
  w.tw.Frames(2);
  EXPECT_FALSE(second);
  // The two earlier events plus four new ones make 6. A second tracker that still listened would
  // push the number higher.
  EXPECT_EQ(backend.WrittenEvents().size(), 6u);  // and two for each of the banner's and the video's impressions
}

TEST(ImpressionTrackerTest, AFailedDependencyCheckIsLoggedAndCollectionStillStarts) {
  ServicesWorld w;
  LocalCrashBackend& backend = w.tw.services().crash;
  // The status is forced before the tracker is spawned, so the check already finds it when it
  // runs.
  backend.ForceDependencyStatus(DependencyStatus::UpdateRequired);
  std::vector<std::string> errors;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view l) {
    if (level == LogLevel::Error) errors.emplace_back(l);
  });
  w.tw.Spawn<ImpressionTracker>("ImpressionTracker");
  backend.WaitForCheck();
  w.tw.Frames(1);
  // The sink writes to a local vector, so it must go before the test returns. ASSERT_EQ below
  // leaves the function when it fails, which is why the removal comes first.
  Log::RemoveSink(sink);
  EXPECT_TRUE(backend.IsCollectionEnabled());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("UpdateRequired"), std::string::npos) << errors[0];
}

TEST(AttributionTest, MilestonesAreSentOnlyAtTheirOwnLevels) {
  const struct {
    int levelNoText;
    const char* token;  // nullptr: nothing is sent
  } cases[] = {{10, "qofa31"}, {11, nullptr}, {20, "k2wuvb"}, {30, "tepaxh"}, {40, "zobrin"},
               {50, "dak4yw"}, {60, nullptr}, {9, nullptr}};
  for (const auto& c : cases) {
    // A new world for each case starts with no tracked events, so the expected count is just one
    // or zero.
    ServicesWorld w;
    w.MakeCounters(c.levelNoText, c.levelNoText);
    w.counters->CheckTokenByLevelNo();
    const auto& sent = w.tw.services().attribution.TrackedEvents();
    // This has to be an ASSERT: sent[0] is read below and must exist.
    ASSERT_EQ(sent.size(), c.token ? 1u : 0u) << c.levelNoText;
    if (!c.token) continue;
    EXPECT_EQ(sent[0].token, c.token);
    EXPECT_EQ(sent[0].callbackParameters,
              (std::vector<std::pair<std::string, std::string>>{{"Level", std::to_string(c.levelNoText)}}));
  }
}

TEST(AttributionTest, MovingOnFromLevelTenSendsItsMilestoneAndAJumpOverTwentySkipsIt) {
  ServicesWorld w;
  w.MakeCounters(10, 10);
  w.counters->NextScene(0);
  // The milestone belongs to the level being left: the counters stood at 10 when NextScene was
  // called, and the token is the one for 10 in the table above.
  w.tw.Seconds(0.4f);  // the cover fades in, then the counters move
  ASSERT_EQ(w.tw.services().attribution.TrackedEvents().size(), 1u);
  EXPECT_EQ(w.tw.services().attribution.TrackedEvents()[0].token, "qofa31");

  // A boost of the counters from 18 to 22 passes over the milestone of 20.
  ServicesWorld w2;
  w2.MakeCounters(18, 18);
  // 18 + 4 = 22, so the counters never hold 20 itself. Milestones go by an exact level, and
  // passing one does not send it later.
  w2.counters->IncrementLevelNo(4);
  w2.counters->NextScene(0);
  w2.tw.Seconds(0.4f);
  EXPECT_TRUE(w2.tw.services().attribution.TrackedEvents().empty());
}

// A controller that stands at a given lateral position.
class StandingController : public Component, public ICharacterController {
 public:
  void StopMovement() override {}
  void StartMovement() override {}
  void BounceBack(float, float, float) override {}
  void ChangeBounds(Vector2, float) override {}
  float GetXPos() const override { return x; }
  void Disable() override {}
  float x = 0.0f;
};

TEST(UserTrackingTest, SamplesFromTheLevelStartAndWritesThemAtQuitToTheFolderOfTheSettings) {
  ScratchDir folder;
  Settings settings = Settings::Defaults();
  settings.xpossesFolder = folder.Path();
  // The settings are global and outlive the world, so they are set before it is built and reset
  // after it has gone.
  Settings::SetCurrent(settings);
  {
    ServicesWorld w;
    w.MakeCounters(1, 1);
    GameManager* game = w.tw.Spawn<GameManager>("GameManager");
    GameObject* runner = w.tw.world().CreateObject("Runner");
    auto* cc = runner->AddComponent<StandingController>();
    runner->AddComponent<Player>()->cc = cc;
    UserTracking* tracking = w.tw.Spawn<UserTracking>("UserTracking");
    // With samples due at about 0, 0.5 and 1.0 seconds, the position changes at 0.3 and 0.8, well
    // away from them. The run ends at 1.3, before a fourth sample.
    tracking->constantDataWriteInterval = 0.5f;
    w.tw.Frames(1);
    cc->x = 1.5f;
    game->StartLevel();  // a sample at once
    w.tw.Seconds(0.3f);
    cc->x = -0.25f;
    w.tw.Seconds(0.5f);  // the second sample
    cc->x = 3.0f;
    w.tw.Seconds(0.5f);  // the third
    EXPECT_EQ(tracking->xPosses, (std::vector<float>{1.5f, -0.25f, 3.0f}));
    w.tw.world().Quit();
  }
  Settings::ResetCurrent();
  std::ifstream in(folder.In("xposses.txt"));
  std::stringstream text;
  text << in.rdbuf();
  // Each sample is on its own line without padding zeros, so 3.0f is written as 3.
  EXPECT_EQ(text.str(), "1.5\n-0.25\n3\n");
}

TEST(UserTrackingTest, TheDumpGoesToTheDataDirectoryByDefaultAndAFolderThatIsNotThereIsOneError) {
  Settings::SetCurrent(Settings::Defaults());
  ServicesWorld w;
  EXPECT_EQ(UserTracking::DumpPath(), Paths::DataDir() + "/xposses.txt");
  UserTracking* tracking = w.tw.Spawn<UserTracking>("UserTracking");
  // No level has been started here, yet writing the dump still counts as a success.
  EXPECT_TRUE(tracking->SendPlayerXPosses());

  Settings missing = Settings::Defaults();
  // The path lies inside this test's own scratch directory, so the folder is sure to be missing on
  // whatever machine runs the test.
  missing.xpossesFolder = w.tw.dataDir() + "/no/such/folder";
  Settings::SetCurrent(missing);
  int errors = 0;
  // The comparison adds 1 for an error line and 0 for other lines.
  const int sink = Log::AddSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
  EXPECT_FALSE(tracking->SendPlayerXPosses());
  Log::RemoveSink(sink);
  EXPECT_EQ(errors, 1);
  Settings::ResetCurrent();
}

}  // namespace
}  // namespace rs::test
