// The balance run: the autoplay bot plays the eighty levels in order and then each bonus
// level, from a fresh save, as a player would. Every level must be won on the first
// try, every run must end, and the money ledger must add up: the balance is exactly
// the sum of the money transactions the analytics log booked.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AnalyticsLog.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace rs::test {
namespace {

using Json = nlohmann::json;

constexpr int kLevels = 80;
constexpr int kBonusLevels = 4;

struct BotRun {
  ProgramRun run;
  std::vector<Json> lines;
};

// Runs the bot with `args` on the data directory and reads its lines.
BotRun Bot(const ScratchDir& data, const std::string& args) {
  BotRun r;
  r.run = RunProgram(std::string(RUNSHOT_SIM_EXE) + " --data-dir " + ShellQuote(data.Path()) + " --bot " + args,
                     data.In("bot-stderr.txt"));
  std::istringstream in(r.run.out);
  for (std::string line; std::getline(in, line);) r.lines.push_back(Json::parse(line, nullptr, false));
  return r;
}

int64_t BookedMoney(const ScratchDir& data) { return rs::test::BookedMoney(AnalyticsRecords(data.Path())); }

// Checks one level line: won, and the figures a player would see are sound.
void ExpectWon(const Json& line, const std::string& asset) {
  ASSERT_TRUE(line.is_object()) << "not a JSON line";
  EXPECT_FALSE(line.contains("error")) << line.dump();
  EXPECT_EQ(line.value("asset", ""), asset) << line.dump();
  EXPECT_EQ(line.value("result", ""), "Success") << line.dump();
  EXPECT_GE(line.value("multiplier", 0.0), 1.0) << line.dump();
  EXPECT_GE(line.value("levelMoney", -1), 0) << line.dump();
}

TEST(BalanceRun, TheBotWinsEveryLevelAndTheLedgerAddsUp) {
  ScratchDir data;
  // No videos (the unlock bar's boost would skip levels) and no jump past the first
  // levels: the eighty levels come in order.
  const BotRun main = Bot(data, "--levels 1-" + std::to_string(kLevels) + " --ads skip --remote skip_to_shotgun=false");
  EXPECT_EQ(main.run.status, 0) << main.run.err.substr(main.run.err.size() > 4000 ? main.run.err.size() - 4000 : 0);
  ASSERT_EQ(main.lines.size(), static_cast<size_t>(kLevels + 1)) << main.run.out;
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const Json& line = main.lines[static_cast<size_t>(n - 1)];
    EXPECT_EQ(line.value("level", 0), n);
    ExpectWon(line, "Levels/" + std::to_string(n));
  }
  const Json& totals = main.lines.back();
  EXPECT_EQ(totals.value("won", 0), kLevels) << totals.dump();
  EXPECT_EQ(totals.value("failed", -1), 0) << totals.dump();
  int64_t balance = totals.value("balance", int64_t{-1});
  EXPECT_EQ(balance, BookedMoney(data)) << "the balance is what the money transactions booked";
  EXPECT_GT(balance, 0);

  // Each bonus level, entered as the game enters it, on the same save.
  for (int k = 1; k <= kBonusLevels; ++k) {
    SCOPED_TRACE("bonus level " + std::to_string(k));
    const BotRun bonus = Bot(data, "--bonus " + std::to_string(k) + " --ads skip --remote skip_to_shotgun=false");
    EXPECT_EQ(bonus.run.status, 0);
    ASSERT_EQ(bonus.lines.size(), 2u) << bonus.run.out;
    ExpectWon(bonus.lines[0], "Levels/Bonus_" + std::to_string(k));
    const int64_t after = bonus.lines.back().value("balance", int64_t{-1});
    EXPECT_GE(after, balance) << "a won level never takes money";
    balance = after;
    EXPECT_EQ(balance, BookedMoney(data));
  }
}

// From level 10 on a level is a challenge: holding the finger still (running straight
// down the middle, the gun firing ahead) loses most of them. Thirty seconds are enough
// to see the loss; a level still running then counts as not lost.
TEST(BalanceRun, NeverSteeringLosesMostLevelsFromTen) {
  int lost = 0, played = 0;
  for (int n = 10; n <= kLevels; ++n) {
    ScratchDir data, scripts;
    std::ofstream(scripts.In("still.txt")) << "touch 540 1400\nwait 30\n";
    const ProgramRun run = RunProgram(std::string(RUNSHOT_SIM_EXE) + " --data-dir " + ShellQuote(data.Path()) +
                                          " --level " + std::to_string(n) + " --script " + scripts.In("still.txt"),
                                      scripts.In("stderr.txt"));
    ASSERT_EQ(run.status, 0) << "level " << n;
    const Json summary = Json::parse(run.out);
    ++played;
    if (summary["state"] == "Fail") ++lost;
  }
  EXPECT_GE(lost * 10, played * 8) << lost << " of " << played << " levels lost without steering";
}

}  // namespace
}  // namespace rs::test
