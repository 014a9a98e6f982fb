// The headless program's scripts end to end: a level played, won and moved on
// from; the counters in the summary; the save the run leaves; script errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/store/StoreFactory.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/SimSession.h"

namespace {

using ::testing::HasSubstr;

using SimRun = rs::test::ProgramRun;

// The fixture is built anew for each test, so no save passes from one test to another, while the
// runs inside one test share a data directory and build on each other's save.
class SimScriptTest : public ::testing::Test {
 protected:
  // Runs the program with a script (empty: none) on this test's data directory.
  SimRun Sim(const std::string& script, const std::string& args = "") { return sim.Run(script, args); }
  rs::test::SimSession sim;
  // These references are bound to members of sim, so sim has to be declared above them.
  rs::test::ScratchDir& data = sim.data;
  rs::test::ScratchDir& scripts = sim.scripts;
};

TEST_F(SimScriptTest, AFreshBootWaitsForTheFirstTouchOnTheJumpedCounters) {
  SimRun r = Sim("", "--frames 10");
  ASSERT_EQ(r.status, 0) << r.err;
  auto s = nlohmann::json::parse(r.out);
  EXPECT_EQ(s["scene"], "Game");
  EXPECT_EQ(s["state"], "Standby");
  EXPECT_EQ(s["levelNo"], 5);
  EXPECT_EQ(s["levelNoText"], 5);
  EXPECT_EQ(s["levelDisplayNo"], 1);
  EXPECT_EQ(s["levelAsset"], "Levels/1");
  EXPECT_EQ(s["frames"], 10);
  EXPECT_EQ(s["analyticsRecords"], 1) << "only the settings dialog's start-up quality step";

  // The data directory is the same as before, so this is a second start and not a fresh one. With
  // the remote flag off, the counter of 5 selects Levels/5, where the first run played Levels/1.
  r = Sim("", "--frames 10 --remote skip_to_shotgun=false");
  ASSERT_EQ(r.status, 0) << r.err;
  s = nlohmann::json::parse(r.out);
  EXPECT_EQ(s["levelNo"], 5) << "a second run reads the counters the first one stored";
  EXPECT_EQ(s["levelAsset"], "Levels/5");
}

TEST_F(SimScriptTest, TheDisplayQualityThePlayerChoseLastsAcrossStarts) {
  const struct {
    int stored;  // 0: a first start, nothing stored
    int after;
  } cases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case needs a save without earlier runs in it, so it uses its own directory in place of
    // the fixture's.
    rs::test::ScratchDir dir;
    const std::string save = dir.In(rs::kSaveFileName);
    if (c.stored) {
      // This store goes out of scope at the end of the block, before the program opens the same
      // file. The value has to be committed by then for the program to find it.
      auto store = rs::OpenSqliteStore(save, nullptr);
      store->SetInt("QualityLevel", c.stored);
      ASSERT_TRUE(store->Commit());
    }
    // Sim would run on the fixture's data directory, so the program is started directly with this
    // case's own.
    SimRun r = rs::test::RunProgram(std::string(RUNSHOT_SIM_EXE) + " --data-dir " + dir.Path() + " --frames 10",
                                    scripts.In("stderr.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    auto store = rs::OpenSqliteStore(save, nullptr);
    // The default of -1 is no level of the table, so a key that was never stored fails here and
    // cannot pass for a real one.
    EXPECT_EQ(store->GetInt("QualityLevel", -1), c.after) << "the settings dialog's start-up stores the level it shows";
  }
}

TEST_F(SimScriptTest, TheFirstTouchOnTheStartAreaStartsTheRunAndADragSteersTheRunner) {
  // The drag covers 270 px in 30 frames, 9 px in each. The first step brings the finger to 549,
  // and the 261 px that are left steer by 261 / 1080 * 6 = 1.45 units.
  SimRun r = Sim("touch 540 400\ndrag 810 400 0.5\nwait 2\nrelease\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto s = nlohmann::json::parse(r.out);
  EXPECT_EQ(s["state"], "Playing");
  // A quarter screen width right at six units a width, counted from the 549 px the
  // touch began at (the drag's first step lands in that frame).
  EXPECT_NEAR(s["carrierX"].get<double>(), 1.45, 1e-3);
  const auto& p = s["playerPosition"];
  ASSERT_TRUE(p.is_array()) << r.out;
  EXPECT_EQ(p[0], 0.0) << "the runner's own object only travels forward";
  // The drag's 30 frames and the wait's 120 make 150, or 2.5 seconds, so z is -5 + 20 = 15. One
  // frame is worth about 0.13 units, so the tolerance of 0.01 catches a run that starts a frame
  // early or late.
  EXPECT_NEAR(p[2].get<double>(), -5 + 8 * 150 / 60.0, 0.01) << "8 units a second from the frame of the touch";
}

TEST_F(SimScriptTest, EachControllerSceneRunsItsCharacter) {
  for (const char* scene : {"PathRun", "TurnRun", "TopDown"}) {
    SCOPED_TRACE(scene);
    SimRun r = Sim("touch 540 400\ndrag 700 500 0.5\nwait 1\n", std::string("--scene ") + scene);
    ASSERT_EQ(r.status, 0) << r.err;
    auto s = nlohmann::json::parse(r.out);
    EXPECT_EQ(s["scene"], scene);
    const auto& p = s["playerPosition"];
    ASSERT_TRUE(p.is_array()) << r.out;
    // Both ground axes are added up, so the check holds whichever way a scene sends its character.
    EXPECT_GT(std::abs(p[0].get<double>()) + std::abs(p[2].get<double>()), 0.5) << "the character moved: " << r.out;
  }
}

// The counters do not move together: right after the call to next LevelDisplayNo is already 2
// while LevelNo is still 5, and LevelNo reaches 6 only during the wait that follows. The order of
// these expects is therefore part of the test.
TEST_F(SimScriptTest, AScriptPlaysALevelWinsAndMovesOn) {
  SimRun r = Sim(
      "# the first level\n"
      "touch 540 300\n"
      "frames 1\n"
      "expect state Playing\n"
      "say Stats Upgraded\n"
      "drag 700 300 0.5\n"
      "release\n"
      "wait 2\n"
      "call success 1.5\n"
      "expect state Success\n"
      "\n"
      "call next 0.5\n"
      "expect pref LevelDisplayNo 2\n"
      "expect pref LevelNo 5\n"
      "wait 1\n"
      "expect state Standby\n"
      "expect pref LevelNo 6\n"
      "expect pref LevelNoText 6\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto s = nlohmann::json::parse(r.out);
  EXPECT_EQ(s["state"], "Standby");
  EXPECT_EQ(s["levelAsset"], "Levels/6");
  EXPECT_EQ(s["levelNo"], 6);
  EXPECT_EQ(s["levelNoText"], 6);
  EXPECT_EQ(s["levelDisplayNo"], 2);
  EXPECT_EQ(s["analyticsRecords"], 5)
      << "the level start, the money event and the road's completed record, and the quality step of each of the two "
         "boots (the level's money transaction goes out with the success panel's award)";
  const double seconds = s["seconds"].get<double>();
  // The drag of 0.5 s, the waits of 2 s and 1 s and the single frame come to about 3.52 s; the
  // bound leaves a little room below that.
  EXPECT_GT(seconds, 3.4);

  // The run's play time was written at its end; the next run adds to it.
  r = Sim("expect pref PreviousPlayTime " + std::to_string(seconds) + "\ncall fail 0\nexpect state Fail\ncall retry\n"
          "frames 1\nexpect state Standby\n", "--frames 30");
  ASSERT_EQ(r.status, 0) << r.err;
  s = nlohmann::json::parse(r.out);
  EXPECT_EQ(s["levelAsset"], "Levels/6") << "a retry plays the same level";
  // The script's single frame and the 30 of the --frames argument add up; the calls and expects
  // take none.
  EXPECT_EQ(s["frames"], 31);
}

// The script's own expects do the checking: one that fails ends the program with status 3, so
// status 0 means that the whole sequence held. The dialog takes presses while it fades in, and
// counts as visible until its fade out is over.
TEST_F(SimScriptTest, PressesWorkTheSettingsDialogOnTheStartScreen) {
  SimRun r = Sim(
      "expect hidden SettingsDialog\n"
      "press SettingsButton\n"
      "expect visible CloseButton\n"
      "press VibrationButton\n"  // while the dialog still fades in
      "expect pref Vibration 0\n"
      "press CloseButton\n"
      "expect visible SettingsDialog\n"  // fading out
      "wait 0.5\n"
      "expect hidden SettingsDialog\n"
      "expect state Standby\n");
  ASSERT_EQ(r.status, 0) << r.err;
}

TEST_F(SimScriptTest, ABadLineOrAFailedExpectStopsWithItsLineNumber) {
  const struct {
    std::string script, args;
    int status;
    const char* err;
  } cases[] = {
      {"wait 1\njump 3\n", "", 3, "play.txt:2: unknown command 'jump'"},
      {"wait soon\n", "", 3, "play.txt:1: SECONDS must be a number, got 'soon'"},
      {"call start\ncall fly\n", "", 3, "play.txt:2: unknown call 'fly'"},
      {"expect state Running\n", "", 3, "play.txt:1: unknown state 'Running'"},
      {"touch 1\n", "", 3, "play.txt:1: usage: touch X Y"},
      {"wait 0.1\n\n# fine so far\nexpect state Playing\n", "", 3,
       "play.txt:4: expected the state Playing, it is Standby"},
      {"expect pref LevelNo 3\n", "", 3, "play.txt:1: expected LevelNo = 3, the store holds 5"},
      {"expect pref Nothing 1\n", "", 3, "play.txt:1: expected Nothing = 1, the key is not stored"},
      {"call start\n", "--scene Shop", 3, "play.txt:1: the scene has no GameManager"},
      {"say\n", "", 3, "play.txt:1: usage: say TEXT"},
      {"call gun 15\n", "", 3, "play.txt:1: I must be a weapon tier from 0 to 14"},
      {"call gun 1\n", "--scene Shop", 3, "play.txt:1: the scene has no gun manager with a gun"},
      {"say Ad Not Loaded.\n", "--scene Targets", 3, "play.txt:1: the scene has no FloatingText"},
      {"call revive\n", "", 3, "play.txt:1: the revive countdown is not running"},
      {"call skip\n", "--scene Shop", 3, "play.txt:1: the scene has no RevivePanel"},
      {"press CloseButton\n", "", 3,
       "play.txt:1: no active, interactable widget named 'CloseButton': not interactable (a group above is not "
       "interactable)"},
      {"expect visible CloseButton\n", "", 3, "play.txt:1: expected 'CloseButton' visible: its group alpha is 0"},
  };
  for (const auto& c : cases) {
    SimRun r = Sim(c.script, c.args);
    EXPECT_EQ(r.status, c.status) << c.script;
    // Only the part from the script's file name on is compared, so other text may stand around it
    // on stderr.
    EXPECT_THAT(r.err, HasSubstr(c.err)) << c.script;
    EXPECT_TRUE(r.out.empty()) << c.script << ": nothing on stdout, got " << r.out;
  }
  // The script text is empty here, so the only script named is the missing one in the arguments.
  SimRun r = Sim("", "--script " + scripts.In("missing.txt"));
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr("cannot read the script"));
}

}  // namespace
