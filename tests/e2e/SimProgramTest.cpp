// The headless program end to end: its summary line and its answers to bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

using SimRun = rs::test::ProgramRun;

SimRun RunSim(const std::string& args) {
  return rs::test::RunProgram(std::string(RUNSHOT_SIM_EXE) + " " + args + " 2>/dev/null");
}

TEST(SimProgram, RunsTheFramesAndPrintsASummary) {
  rs::test::ScratchDir dir;
  SimRun r = RunSim("--data-dir " + dir.Path() + " --scene game --frames 30 --seed 3");
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["scene"], "Game") << "scene names match without regard to case";
  EXPECT_EQ(summary["frames"], 30);
  EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 0.5);
  EXPECT_EQ(summary["state"], "Standby") << "the game scene booted";
  EXPECT_EQ(summary["levelAsset"], "Levels/1");
  EXPECT_EQ(summary["targetsBroken"], 0) << "nothing shoots before the first touch";
  EXPECT_TRUE(summary["multiplier"].is_null()) << "no money multiplier before the level's end";
}

TEST(SimProgram, ARunFromTheSplashRepeatsExactly) {
  // The splash and the loading bar load their next scenes in the background, on the
  // game clock: the game is up well inside two seconds of frames, however fast the
  // program runs them, and the run that follows is the same every time.
  rs::test::ScratchDir dir;
  const std::string script = dir.Path() + "/run.txt";
  std::FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("frames 120\nexpect state Standby\ntouch 540 700\ndrag 800 700 0.5\nframes 30\n", f);
  std::fclose(f);
  std::string first;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    rs::test::ScratchDir data;
    SimRun r = RunSim("--data-dir " + data.Path() + " --scene Splash --script " + script);
    ASSERT_EQ(r.status, 0) << r.out;
    auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["scene"], "Game");
    EXPECT_EQ(summary["state"], "Playing");
    EXPECT_GT(summary["playerPosition"][2].get<double>(), -5.0) << "the run began";
    if (run == 0) {
      first = r.out;
    } else {
      EXPECT_EQ(r.out, first) << "the same run gives the same summary";
    }
  }
}

TEST(SimProgram, StartsAtAReachedLevelAndMovesTheGunUpTheLadder) {
  rs::test::ScratchDir dir;
  const std::string script = dir.Path() + "/gun.txt";
  std::FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("call gun 2\nframes 30\n", f);
  std::fclose(f);
  SimRun r = RunSim("--data-dir " + dir.Path() + " --level 82 --script " + script);
  ASSERT_EQ(r.status, 0) << r.out;
  auto summary = nlohmann::json::parse(r.out);
  EXPECT_EQ(summary["levelNoText"], 82);
  EXPECT_EQ(summary["levelDisplayNo"], 82);
  EXPECT_GE(summary["levelNo"].get<int>(), 75) << "past the last level the last ones repeat";
  EXPECT_EQ(summary["gun"]["index"], 2);
  EXPECT_EQ(summary["gun"]["name"], "Uzi");
  EXPECT_GT(summary["gun"]["stickmen"].get<int>(), 0);

  SimRun plain = RunSim("--data-dir " + dir.Path() + " --scene Splash --frames 1");
  ASSERT_EQ(plain.status, 0) << plain.out;
  EXPECT_TRUE(nlohmann::json::parse(plain.out)["gun"].is_null()) << "no gun manager, no gun";
}

// The first levels teach the loop: a player who only taps to start and never steers
// still collects stickmen, breaks targets, runs the whole track and wins at its
// finish (on a road the run ends in success when the stickmen are spent).
TEST(SimProgram, TheFirstLevelsCanBeRunStraightThrough) {
  rs::test::ScratchDir dir;
  const std::string tap = dir.Path() + "/straight.txt", hold = dir.Path() + "/hold.txt";
  std::ofstream(tap) << "touch 540 1500\nwait 0.2\nrelease\nwait 40\n";
  std::ofstream(hold) << "touch 540 700\nwait 40\n";  // the finger stays down and still
  struct Run {
    int level;
    std::string script;
  };
  std::vector<Run> runs = {{1, hold}};
  for (int level = 1; level <= 5; ++level) runs.push_back({level, tap});
  for (const Run& run : runs) {
    SCOPED_TRACE("level " + std::to_string(run.level) + (run.script == hold ? ", holding still" : ", one tap"));
    rs::test::ScratchDir save;
    SimRun r = RunSim("--data-dir " + save.Path() + " --level " + std::to_string(run.level) + " --script " + run.script);
    ASSERT_EQ(r.status, 0) << r.out;
    auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["levelAsset"], "Levels/" + std::to_string(run.level));
    EXPECT_EQ(summary["state"], "Success");
    EXPECT_GT(summary["targetsBroken"].get<int>(), 0);
    EXPECT_GT(summary["multiplier"].get<double>(), 0.0);
  }
}

TEST(SimProgram, RefusesBadInput) {
  rs::test::ScratchDir dir;
  const struct {
    std::string args;
    int status;
  } cases[] = {
      {"--frames -3", 2},
      {"--frames", 2},
      {"--remote novalue", 2},
      {"--size 10by20", 2},
      {"--bogus", 2},
      {"--script", 2},
      {"--scene NoSuchScene", 1},
      {"--level 0", 2},
      {"--level", 2},
      {"--ads sometimes", 2},
      {"--ad-seconds -1", 2},
  };
  for (auto& c : cases) {
    SimRun r = RunSim("--data-dir " + dir.Path() + " " + c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args << ": nothing on stdout, got " << r.out;
  }
}

TEST(SimProgram, TheAdsFlagDecidesWhetherTheWonLevelsInterstitialShows) {
  rs::test::ScratchDir dir;
  const std::string script = dir.Path() + "/win.txt";
  std::ofstream(script) << "call start\nwait 31\ncall success 0\nwait 0.5\n";
  const struct {
    const char* ads;
    bool shown;
  } cases[] = {{"finish", true}, {"none", false}};
  for (const auto& c : cases) {
    rs::test::ScratchDir data;
    SimRun r = RunSim("--data-dir " + data.Path() + " --scene Game --ads " + c.ads + " --script " + script);
    ASSERT_EQ(r.status, 0) << c.ads;
    std::ifstream in(data.Path() + "/ads.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find(R"("report":"InterstitialShown")") != std::string::npos, c.shown) << c.ads << "\n" << all;
    EXPECT_EQ(all.find(R"("call":"IsInterstitialReady:no")") != std::string::npos, !c.shown) << c.ads;
  }
}

TEST(SimProgram, ARewardedVideoOnScreenTakesTheTouchesUntilItEnds) {
  // The full-screen ad panel lies above the game: a tap on the start area while the
  // video plays starts nothing; once it has ended the same tap starts the level.
  rs::test::ScratchDir dir;
  const std::string script = dir.Path() + "/video.txt";
  std::ofstream(script) << "frames 5\ncall rewarded\nframes 5\ntouch 540 700\nframes 2\nexpect state Standby\n"
                           "release\nwait 2.5\ntouch 540 700\nframes 2\nexpect state Playing\n";
  for (const char* ads : {"finish", "skip"}) {
    rs::test::ScratchDir data;
    SimRun r = RunSim("--data-dir " + data.Path() + " --scene Game --ads " + ads + " --script " + script);
    EXPECT_EQ(r.status, 0) << ads;
    std::ifstream in(data.Path() + "/runshot.log");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("overlay: rewarded video on screen"), std::string::npos) << ads;
  }
}

TEST(SimProgram, WinningTheChosenLevelOpensTheStoresReviewDialog) {
  // The first level counts as analytics level 5 (the first boot's jump of the counters).
  rs::test::ScratchDir dir;
  const std::string script = dir.Path() + "/win.txt";
  std::ofstream(script) << "call start\nwait 1\ncall success 0\nwait 0.5\n";
  rs::test::ScratchDir data;
  SimRun r = RunSim("--data-dir " + data.Path() + " --scene Game --remote review_popup_display_levelno=5 --script " +
                    script);
  ASSERT_EQ(r.status, 0);
  std::ifstream in(data.Path() + "/review.jsonl");
  std::vector<std::string> steps;
  for (std::string l; std::getline(in, l);) steps.push_back(nlohmann::json::parse(l)["step"]);
  EXPECT_EQ(steps, (std::vector<std::string>{"request", "request_done", "launch", "shown"}));
  std::ifstream logFile(data.Path() + "/runshot.log");
  std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("Review Popup Opened!5"), std::string::npos);
  EXPECT_NE(log.find("overlay: review dialog on screen"), std::string::npos);
}

}  // namespace
