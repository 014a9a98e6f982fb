// The headless program end to end: its summary line and its answers to bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
  };
  for (auto& c : cases) {
    SimRun r = RunSim("--data-dir " + dir.Path() + " " + c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args << ": nothing on stdout, got " << r.out;
  }
}

}  // namespace
