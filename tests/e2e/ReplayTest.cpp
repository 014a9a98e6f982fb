// Starting anywhere, and recording a run and playing it again: the replay of a
// scripted headless run and of a window run prints the recorded summary byte for
// byte, from the save the run began with, and never touches the player's save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

using rs::test::ProgramRun;
using rs::test::ScratchDir;

ProgramRun Sim(const std::string& args, const ScratchDir& dir) {
  return rs::test::RunProgram(std::string(RUNSHOT_SIM_EXE) + " " + args, dir.In("stderr.txt"));
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A level won with drags both ways, the success panel's buttons pressed through to
// the next level (with a rewarded video on the way), a command that acts on the game
// directly, and the next level under way.
constexpr const char* kPanelRun =
    "touch 270 700\n"
    "drag 420 700 0.4\n"
    "drag 150 700 0.6\n"
    "wait 58\n"
    "release\n"
    "expect state Success\n"
    "press rewardedAdButtonMoney\n"
    "wait 8.5\n"
    "press noThanksButtonPercentage\n"
    "wait 1\n"
    "press continueButton\n"
    "wait 1\n"
    "call gun 2\n"
    "touch 540 700\n"
    "drag 700 700 0.5\n"
    "wait 3\n";

TEST(Replay, AScriptedRunReplaysToTheSameSummaryFromItsSave) {
  ScratchDir dir;
  const std::string player = dir.In("player"), script = dir.In("run.txt"), record = dir.In("run.record");
  WriteFile(script, kPanelRun);
  // A used save and remote values of the player's own: the replay must start from them.
  ASSERT_EQ(Sim("--data-dir " + player + " --frames 10 --level 3", dir).status, 0);
  WriteFile(player + "/remote_config.json", "{\"no_thanks_button_appear_delay\":\"1\"}");
  const ProgramRun recorded =
      Sim("--data-dir " + player + " --script " + script + " --record " + record + " --seed 7 --remote skip_to_shotgun=false", dir);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const auto summary = nlohmann::json::parse(recorded.out);
  EXPECT_EQ(summary["levelDisplayNo"], 4) << "the panels' buttons moved on from level 3";
  EXPECT_EQ(summary["gun"]["index"], 2);
  const std::string saveAfterRun = ReadFile(player + "/save.db");

  for (const std::string& target : {std::string(), dir.In("replay")}) {
    SCOPED_TRACE(target.empty() ? "a temporary directory" : target);
    const ProgramRun replayed = Sim("--replay " + record + (target.empty() ? "" : " --data-dir " + target), dir);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
  }
  EXPECT_EQ(ReadFile(player + "/save.db"), saveAfterRun) << "the player's save is left alone";
  EXPECT_EQ(Sim("--replay " + record + " --data-dir " + dir.In("replay"), dir).status, 2)
      << "a used directory is refused";

  // A record edited to go another way is told apart.
  std::string text = ReadFile(record);
  text.replace(text.find("command call gun 2"), 18, "command say no gun");
  WriteFile(dir.In("edited.record"), text);
  const ProgramRun edited = Sim("--replay " + dir.In("edited.record"), dir);
  EXPECT_EQ(edited.status, 4);
  EXPECT_NE(edited.err.find("the replay went another way"), std::string::npos) << edited.err;
}

TEST(Replay, StartsAtALevelOrABonusLevel) {
  ScratchDir dir;
  const struct {
    std::string args;
    std::string asset;
    int levelNoText;
  } cases[] = {
      {"--bonus 2 --remote skip_to_shotgun=false", "Levels/Bonus_2", 1},
      {"--level 30 --bonus 4", "Levels/Bonus_4", 30},
      {"--level 30", "Levels/30", 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    ScratchDir data;
    const ProgramRun r = Sim("--data-dir " + data.Path() + " --frames 5 " + c.args, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["levelAsset"], c.asset);
    EXPECT_EQ(summary["levelNoText"], c.levelNoText);
  }
}

TEST(Replay, BadOptionsAndRecordsAreRefusedClearly) {
  ScratchDir dir;
  WriteFile(dir.In("cut.record"), "runshot-record 1\nscene \"Game\"\nscreen 1080 1920\nf 0.016666668 screen 1080 1920\n");
  WriteFile(dir.In("script.txt"), "frames 1\n");
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--bonus 9", "--bonus 9: there is no bonus level Levels/Bonus_9"},
      {"--bonus 0", "--bonus 0: there is no bonus level Levels/Bonus_0"},
      {"--bonus two", "--bonus needs a bonus level index (a whole number from 0), got 'two'"},
      {"--bonus", "--bonus needs a value"},
      {"--level 0", "--level needs a level number from 1 to 1000000, got '0'"},
      {"--record", "--record needs a value"},
      {"--replay " + dir.In("none.record"), "cannot read the record '" + dir.In("none.record") + "'"},
      {"--replay " + dir.In("cut.record"), dir.In("cut.record") + ":4: the record ends without its \"end\" line"},
      {"--replay " + dir.In("cut.record") + " --seed 3", "--replay plays the run with the options of its record; --seed"},
      {"--replay " + dir.In("cut.record") + " --script " + dir.In("script.txt"), "--script cannot be given with --replay"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const ProgramRun r = Sim("--data-dir " + dir.In("data") + " " + c.args, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
#ifdef RUNSHOT_WINDOW_EXE
  // The window reads the same flags and its own, before it opens.
  const struct {
    std::string args;
    std::string message;
  } windowCases[] = {
      {"--bonus 9", "there is no bonus level Levels/Bonus_9"},
      {"--replay " + dir.In("cut.record") + " --stickmen 5",
       "--replay plays the run with the options of its record; --stickmen cannot be given with it"},
      {"--replay " + dir.In("cut.record") + " --script " + dir.In("script.txt"), "; --script cannot be given"},
      {"--replay " + dir.In("cut.record"), dir.In("cut.record") + ":4: the record ends without its \"end\" line"},
      {"--scene Demo --record " + dir.In("demo.record"), "--record cannot record the demo scene 'Demo'"},
  };
  for (const auto& c : windowCases) {
    SCOPED_TRACE(c.args);
    const ProgramRun w = rs::test::RunProgram(std::string(RUNSHOT_WINDOW_EXE) + " " + c.args, dir.In("stderr.txt"));
    EXPECT_EQ(w.status, 2);
    EXPECT_NE(w.err.find(c.message), std::string::npos) << w.err;
  }
#endif
}

#ifdef RUNSHOT_WINDOW_EXE
TEST(Replay, AWindowWithoutADisplayLeavesItsReplayDirectoryToTheHeadlessProgram) {
  // ./play then runs runshot-sim with the same arguments.
  ScratchDir dir;
  const std::string record = dir.In("run.record"), target = dir.In("replay");
  const ProgramRun recorded = Sim("--data-dir " + dir.In("player") + " --frames 3 --record " + record, dir);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const ProgramRun w = rs::test::RunProgram(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(RUNSHOT_WINDOW_EXE) + " --replay " +
          record + " --data-dir " + target,
      dir.In("stderr.txt"));
  ASSERT_EQ(w.status, 3) << w.err;
  EXPECT_TRUE(std::filesystem::is_empty(target));
  const ProgramRun replayed = Sim("--replay " + record + " --data-dir " + target, dir);
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out, recorded.out);
}
#endif

#ifdef RUNSHOT_WINDOW_EXE
TEST(Replay, AWindowRunReplaysHeadlessToTheSameSummary) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it): no window to record";
  // Both runs go on after their script in the window's own frames, of wall-clock
  // length: from the splash screen through its two background loads, read when the
  // window's workers were done; and on the game scene with the script's finger still
  // down, steering the runner.
  const struct {
    std::string scene, script;
    int frames;
    bool loads;
  } cases[] = {
      {"Splash", "frames 2\n", 360, true},
      {"Game", "touch 270 700\ndrag 400 700 0.3\n", 240, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    ScratchDir dir;
    const std::string record = dir.In("window.record");
    WriteFile(dir.In("run.txt"), c.script);
    const std::string env = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
    const ProgramRun window = rs::test::RunProgram(
        env + "xvfb-run -a -s \"-screen 0 1280x1024x24\" " + std::string(RUNSHOT_WINDOW_EXE) + " --data-dir " +
            dir.In("player") + " --scene " + c.scene + " --script " + dir.In("run.txt") + " --frames " +
            std::to_string(c.frames) + " --record " + record,
        dir.In("stderr.txt"));
    ASSERT_EQ(window.status, 0) << window.err;
    const std::string text = ReadFile(record);
    EXPECT_NE(text.find("program \"runshot\""), std::string::npos);
    EXPECT_EQ(text.find("\nload-read ") != std::string::npos, c.loads) << "the window's loads are noted";
    const ProgramRun replayed = Sim("--replay " + record, dir);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, window.out);
    const auto summary = nlohmann::json::parse(replayed.out);
    EXPECT_EQ(summary["scene"], "Game");
    // The window's frames are of wall-clock length: on a loaded machine the runner may
    // already have met a block and lost, so the check is that the run began.
    if (!c.loads) EXPECT_NE(summary["state"], "Standby") << "the run was under way";
  }
}

TEST(Replay, TheWindowPlaysARecordToItsEndAndComparesItsSummary) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it): no window to replay in";
  ScratchDir dir;
  const std::string record = dir.In("run.record");
  // The script ends on a command: it follows the last frame.
  WriteFile(dir.In("run.txt"), "touch 270 700\ndrag 400 700 0.3\nframes 20\ncall gun 2\n");
  const ProgramRun recorded =
      Sim("--data-dir " + dir.In("player") + " --size 540x960 --script " + dir.In("run.txt") + " --record " + record, dir);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  std::string text = ReadFile(record);
  text.replace(text.find("command call gun 2"), 18, "command call gun 1");
  WriteFile(dir.In("edited.record"), text);
  const struct {
    std::string record;
    int status;
  } cases[] = {{record, 0}, {dir.In("edited.record"), 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    const std::string env = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
    const ProgramRun window = rs::test::RunProgram(
        env + "xvfb-run -a -s \"-screen 0 1280x1024x24\" " + std::string(RUNSHOT_WINDOW_EXE) + " --replay " + c.record,
        dir.In("stderr.txt"));
    EXPECT_EQ(window.status, c.status) << window.err;
    if (c.status == 0) EXPECT_EQ(window.out, recorded.out);
    else EXPECT_NE(window.err.find("the replay went another way"), std::string::npos) << window.err;
  }
}
#endif

}  // namespace
