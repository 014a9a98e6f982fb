// The boot of the game scene, the three level outcomes and their order, the
// interstitial requests, play time and slow motion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SpineFixture.h"
#include "core/StateMachine.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"

namespace rs::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class GameFlowTest : public SpineFixture {};

// A popup stand-in that, like the real offers, listens to the end of the boot.
class BootListeningPopUps : public RecordingPopUpManager {
 public:
  // The listener is added in the middle of the boot, while the later managers are still waiting
  // for their Init. Its entry must therefore come last in the log, which shows that the signal is
  // raised after the whole chain and still reaches listeners that join during it.
  void HandleLevelPopUpOffer(bool isBonusLevel) override {
    RecordingPopUpManager::HandleLevelPopUpOffer(isBonusLevel);
    GameManager::Instance()->OnIntializationComplete.Add([this] { log->push_back("OnIntializationComplete"); });
  }
};

// The default behaves like "true": the first level started is 5, and just an explicit "false"
// starts at level 1. Other tests here rely on this when they expect a 5 in their signals and
// records.
TEST_F(GameFlowTest, FreshInstallWaitsInStandbyAndStartsWithTheAnalyticsLevel) {
  const struct {
    const char* skipToShotgun;  // nullptr: the default
    int startedLevel;
  } cases[] = {{nullptr, 5}, {"true", 5}, {"false", 1}};
  for (const auto& c : cases) {
    // A world for each case keeps the remote value and the saved level of one case out of the
    // next.
    TestWorld fresh;
    std::vector<int> started;
    // Set before the load, so the boot already sees it; the null case leaves the value unset to
    // exercise the default.
    if (c.skipToShotgun) fresh.services().analytics.SetRemoteValue("skip_to_shotgun", c.skipToShotgun);
    ASSERT_TRUE(fresh.LoadScene("Game"));
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    gm->OnLevelStarted.Add([&](int level) { started.push_back(level); });
    EXPECT_EQ(gm->gameState, GameState::Standby);
    fresh.Seconds(1);
    EXPECT_EQ(gm->gameState, GameState::Standby) << "nothing moves before the first touch";
    EXPECT_TRUE(started.empty());

    gm->StartLevel();
    EXPECT_THAT(started, ElementsAre(c.startedLevel)) << (c.skipToShotgun ? c.skipToShotgun : "default");
    EXPECT_EQ(gm->gameState, GameState::Playing);
    EXPECT_TRUE(StateMachine::isGamePlaying());
    // No frame runs between StartLevel and this check, so the stamp must equal the current time. A
    // stamp taken at load would be a second too early.
    EXPECT_FLOAT_EQ(gm->levelStartTime, Time::time());
  }
}

TEST_F(GameFlowTest, BootRunsTheManagersInOrderAndSkipsTheMissingOnes) {
  Survivor<BootListeningPopUps>("PopUps");
  AddUI();
  Survivor<RecordingGunManager>("Guns");
  // Starts from a value other than 60, so the check below proves that the boot sets the frame
  // rate.
  Application::SetTargetFrameRate(-1);

  GameManager* gm = LoadGame();
  ASSERT_NE(gm, nullptr);
  EXPECT_THAT(calls, ElementsAre("PopUpManager.Init", "HandleLevelPopUpOffer main", "UIManager.Init", "GunManager.Init",
                                 "OnIntializationComplete"));
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_EQ(gm->gameState, GameState::Standby);
  ASSERT_NE(Levels(), nullptr);
  EXPECT_NE(Levels()->currentLevel.Get(), nullptr);

  // One line for each manager the scene does not hold yet, in boot order (the level
  // brings the target manager).
  std::vector<std::string> skipped;
  for (const auto& e : errors)
    if (e.find("its start-up is skipped") != std::string::npos) skipped.push_back(e);
  const char* missing[] = {"BonusLevelManager"};
  // Asserted, not just expected, because the loop below indexes the array of names by the number
  // of skipped lines.
  ASSERT_EQ(skipped.size(), std::size(missing));
  for (size_t i = 0; i < skipped.size(); ++i) EXPECT_THAT(skipped[i], HasSubstr(std::string("no ") + missing[i] + ";"));
}

TEST_F(GameFlowTest, SuccessRaisesItsSignalBeforeThePanelAndFailureAfterIt) {
  AddUI();
  GameManager* gm = LoadGame();
  // Drops the boot's entries, so the exact list below starts with StartLevel.
  calls.clear();
  ListenToOutcomes(*gm);
  // Records the state at the moment the signal is raised, which a check after the call could not
  // tell apart from a state set later. Both halves of the test append to it.
  std::vector<GameState> stateAtOutcome;
  gm->OnLevelSuccess.Add([&](int) { stateAtOutcome.push_back(gm->gameState); });
  gm->StartLevel();
  gm->SuccessLevel(1.5f);
  // On success the signal comes before the panel, and the multiplier 1.5 reaches the panel
  // unchanged.
  EXPECT_THAT(calls, ElementsAre("OnLevelStarted 5", "OpenGamePanel 0", "OnLevelFinished", "OnLevelSuccess 5",
                                 "OpenSuccessPanel 1.5"));
  EXPECT_THAT(stateAtOutcome, ElementsAre(GameState::Success));
  EXPECT_TRUE(StateMachine::isGameSucceed());

  calls.clear();
  gm = LoadGame();
  // The listeners are attached again to the manager that the second load returned.
  ListenToOutcomes(*gm);
  gm->OnLevelFailed.Add([&](int) { stateAtOutcome.push_back(gm->gameState); });
  gm->StartLevel();
  calls.clear();
  gm->CheckLevelFailed(0);
  // On failure the order is reversed: the panel opens first, then the signal is raised.
  EXPECT_THAT(calls, ElementsAre("OnLevelFinished", "OpenFailPanel 0", "OnLevelFailed 5"));
  EXPECT_EQ(stateAtOutcome.back(), GameState::Fail);
  EXPECT_TRUE(StateMachine::isGameFailed());
}

TEST_F(GameFlowTest, StoppedDuringTheLevelEndRunCountsAsSuccess) {
  AddUI();
  GameManager* gm = LoadGame();
  ListenToOutcomes(*gm);
  CurrencyManager* money = CurrencyManager::Instance();
  ASSERT_NE(money, nullptr);
  // The balance and the level's takings are kept apart: 100 held and 25 collected give a gained
  // amount of 25 and a total of 125 in the first record.
  money->currencyCount = 100;
  money->temporaryCollectedCount = 25;
  Gun* gun = world().CreateObject("Gun")->AddComponent<Gun>();
  // Four empty entries are enough, as the record carries the count and not the stickmen.
  gun->collectedStickmen.resize(4);
  ASSERT_NE(GunManager::Instance(), nullptr);
  GunManager::Instance()->currentGun = gun;
  ASSERT_NE(BreakableLevelEnd::Instance(), nullptr) << "the first level ends on a road";
  // The index counts from zero, so a last road index of 3 is reported as four blocks.
  BreakableLevelEnd::Instance()->lastRoadIndex = 3;

  gm->StartLevel();
  StateMachine::EnterLevelEnd();
  calls.clear();
  // Clears what StartLevel booked, so the two records read below belong to the outcome alone.
  analytics().ClearRecords();
  // The same call that fails a level in play ends it as a success once the level end was entered.
  // The 0.7 is not passed on: the success panel opens with 0.
  gm->CheckLevelFailed(0.7f);

  EXPECT_THAT(calls, ElementsAre("OnLevelFinished", "OnLevelSuccess 5", "OpenSuccessPanel 0"));
  EXPECT_EQ(gm->gameState, GameState::Success);
  std::vector<AnalyticsRecord> records = analytics().LastRecords(10);
  ASSERT_EQ(records.size(), 2u);  // the money transaction waits for the award
  EXPECT_EQ(records[0].kind, "custom");
  EXPECT_EQ(records[0].name, "money_gained_on_level_end");
  EXPECT_EQ(records[0].level, 5);
  EXPECT_EQ(records[0].params,
            AnalyticsParams().Set("gained_money_amount", 25).Set("total_money_amount", 125));
  EXPECT_EQ(records[1].kind, "level_completed");
  EXPECT_EQ(records[1].params, AnalyticsParams()
                                   .Set("collected_stickmen_count", 4)
                                   .Set("collected_money_amount", 25)
                                   .Set("level_end_blocks_no", 4));
}

TEST_F(GameFlowTest, WithoutALevelEndRoadNoCompletedRecordIsSent) {
  // Both saved numbers are written before the load, which picks the level from the save.
  tw.store().SetInt("LevelNo", 3);  // a cross finish: the stickmen are thrown, there is no road
  tw.store().SetInt("LevelNoText", 3);
  GameManager* gm = LoadGame();
  ASSERT_EQ(BreakableLevelEnd::Instance(), nullptr);
  gm->StartLevel();
  analytics().ClearRecords();
  gm->SuccessLevel(1.5f);
  std::vector<AnalyticsRecord> records = analytics().LastRecords(10);
  // One record instead of the two seen with a road: the money record is still sent, with zeros,
  // and level_completed is left out.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "money_gained_on_level_end");
  EXPECT_EQ(records[0].params, AnalyticsParams().Set("gained_money_amount", 0).Set("total_money_amount", 0));
}

// Type 1, the default, asks on a win, type 0 asks on moving to the next scene, and type 2 asks at
// neither. The fails switch governs a plain loss; its "false" is read in any case, and an
// unreadable word such as "nope" counts as true. A loss after the finish follows the win rule, so
// type 1 asks even with fails off, and type 0 does not even with fails on.
TEST_F(GameFlowTest, InterstitialsAreAskedForWhereTheRemoteValuesSay) {
  enum Outcome { Win, Lose, LoseAfterFinish, MoveOn };
  const struct {
    const char* type;   // level_end_interstitial_type; nullptr: default (1)
    const char* fails;  // is_interstitial_active_for_fails; nullptr: default (true)
    Outcome outcome;
    int requests;
  } cases[] = {
      {nullptr, nullptr, Win, 1},     {"1", nullptr, Win, 1},    {"0", nullptr, Win, 0},
      {"2", nullptr, Win, 0},         {nullptr, nullptr, MoveOn, 0}, {"0", nullptr, MoveOn, 1},
      {"2", nullptr, MoveOn, 0},      {nullptr, nullptr, Lose, 1}, {nullptr, "false", Lose, 0},
      {nullptr, "FALSE", Lose, 0},    {nullptr, "nope", Lose, 1},  {"1", "false", LoseAfterFinish, 1},
      {"0", "true", LoseAfterFinish, 0},
  };
  for (const auto& c : cases) {
    TestWorld fresh;
    if (c.type) fresh.services().analytics.SetRemoteValue("level_end_interstitial_type", c.type);
    if (c.fails) fresh.services().analytics.SetRemoteValue("is_interstitial_active_for_fails", c.fails);
    GameObject* go = fresh.world().CreateObject("Ads");
    // The ad manager is created before the scene loads, so it has to be kept across the load to
    // count the requests.
    fresh.world().DontDestroyOnLoad(go);
    RecordingAdManager* ads = go->AddComponent<RecordingAdManager>();
    AdManager::Instance = ads;
    ASSERT_TRUE(fresh.LoadScene("Game"));
    GameManager* gm = GameManager::Instance();
    gm->StartLevel();
    switch (c.outcome) {
      case Win: gm->SuccessLevel(1.5f); break;
      case Lose: gm->CheckLevelFailed(0); break;
      case LoseAfterFinish:
        // Entering the level end first is what turns the same CheckLevelFailed(0) into the late
        // kind of loss.
        StateMachine::EnterLevelEnd();
        gm->CheckLevelFailed(0);
        break;
      case MoveOn: SceneController::Instance()->NextScene(0); break;
    }
    // No frame runs after the outcome, so the request has to be made within the call itself.
    EXPECT_EQ(ads->interstitialRequests, c.requests)
        << "type " << (c.type ? c.type : "default") << ", fails " << (c.fails ? c.fails : "default") << ", outcome "
        << c.outcome;
  }
}

TEST_F(GameFlowTest, OutcomeLogLinesTellTheSecondsPlayed) {
  GameManager* gm = LoadGame();
  gm->StartLevel();
  EXPECT_EQ(infos.back(), "<b>关卡 <color=yellow>开始</color></b>");
  tw.Seconds(2.5f);
  gm->SuccessLevel(0);
  EXPECT_EQ(infos.back(), "<b>关卡 <color=green>完成</color> in <color=orange>2.5 </color>seconds</b>");

  gm = LoadGame();
  gm->StartLevel();
  // The seconds count from this level's own start: the line says 12.0, not 14.5 with the earlier
  // level added.
  tw.Seconds(12.0f);
  gm->CheckLevelFailed(0);
  EXPECT_EQ(infos.back(), "<b>关卡 <color=red>失败</color> 在 <color=orange>12.0 </color>seconds</b>");
}

TEST_F(GameFlowTest, PlayTimeAddsThisRunToTheEarlierOnesAndIsWrittenAtQuit) {
  // Stored before the load because the earlier runs' time is read as the scene starts.
  Prefs::SetFloat("PreviousPlayTime", 100.0f);
  LoadGame();
  tw.Seconds(30);
  EXPECT_NEAR(TimeManager::Instance()->GetTotalPlayTime(), 130.0f, 0.05f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("PreviousPlayTime"), 100.0f) << "written only when the app quits";
  LoadGame();  // a new level: the earlier runs' time is read again, the clock goes on
  tw.Seconds(10);
  // 100 stored, 30 before the reload and 10 after it. A clock restarted by the reload would give
  // 110, and one that added this run to the store at reload would count the 30 twice.
  EXPECT_NEAR(TimeManager::Instance()->GetTotalPlayTime(), 140.0f, 0.05f);
  world().Quit();
  EXPECT_NEAR(Prefs::GetFloat("PreviousPlayTime"), 140.0f, 0.05f);
}

TEST_F(GameFlowTest, SlowMotionWaitsDropsAndEasesBackToNormal) {
  LoadGame();
  TimeManager* time = TimeManager::Instance();
  time->EnterSlowMotion(0.2f, 1.0f, 0.5f);
  // Stops just short of the half-second delay; the four frames that follow carry the clock past
  // it.
  tw.Seconds(0.45f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the delay keeps the normal speed";
  tw.Frames(4);
  // The bound lies above 0.2 because the way back may already have begun within those frames.
  EXPECT_LT(Time::timeScale(), 0.35f);
  EXPECT_GE(Time::timeScale(), 0.2f);
  // The physics step shrinks with the time scale.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), Time::timeScale() / 60.0f);
  // The tween runs on the game clock it slows, so the way back takes one second of game time.
  const float dropped = Time::time();
  float last = Time::timeScale();
  // The limit of two game seconds ends the loop if the scale never gets back to 1.
  while (Time::timeScale() < 1.0f && Time::time() - dropped < 2.0f) {
    tw.Frames(1);
    EXPECT_GE(Time::timeScale(), last);
    last = Time::timeScale();
  }
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_NEAR(Time::time() - dropped, 1.0f, 0.05f) << "back to normal one game second after the drop";
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 60.0f);
}

TEST_F(GameFlowTest, ReloadingDuringSlowMotionRestoresTheNormalSpeed) {
  LoadGame();
  // With no delay the drop happens at once, and the assert below makes sure the reload really
  // interrupts a slowed game.
  TimeManager::Instance()->EnterSlowMotion(0.2f, 1.0f, 0);
  tw.Frames(3);
  ASSERT_LT(Time::timeScale(), 0.5f);
  LoadGame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 60.0f);
}

TEST_F(GameFlowTest, WithoutAGameManagerTheStateIsNeverPlaying) {
  // No scene is loaded here, so both calls must get through without a manager, and none of the
  // three questions may answer yes.
  StateMachine::StartGame();
  StateMachine::FailGame();
  EXPECT_FALSE(StateMachine::isGamePlaying());
  EXPECT_FALSE(StateMachine::isGameFailed());
  EXPECT_FALSE(StateMachine::isGameSucceed());
}

}  // namespace
}  // namespace rs::test
