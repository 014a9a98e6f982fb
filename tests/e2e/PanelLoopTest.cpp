// Three levels played from the first touch to the next level by the panels' buttons
// alone, as a player would: the money video on one, the unlock boost on one, the
// no-thanks buttons on the others; and a loss and a retry. After each level the
// counters, the balance and the analytics records are checked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/SimSession.h"

namespace {

class PanelLoopTest : public ::testing::Test {
 protected:
  nlohmann::json Play(const std::string& script) {
    const rs::test::ProgramRun r = sim.Run(script);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
  }
  // The analytics records written since the last call.
  std::vector<nlohmann::json> NewRecords() {
    std::ifstream in(sim.data.In("analytics.jsonl"));
    std::vector<nlohmann::json> out;
    std::string line;
    for (size_t n = 0; std::getline(in, line); ++n)
      if (n >= seen) out.push_back(nlohmann::json::parse(line));
    seen += out.size();
    return out;
  }
  static std::vector<std::string> Names(const std::vector<nlohmann::json>& records, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& r : records) {
      const std::string name = r.value("name", r["kind"].get<std::string>());
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }
  // Every transaction's change added up.
  int64_t booked = 0;
  void Book(const std::vector<nlohmann::json>& records) {
    for (const auto& r : records)
      if (r["kind"] == "transaction") booked += r["amount"].get<int64_t>();
  }

  rs::test::SimSession sim;
  size_t seen = 0;
};

// Runs the level holding the finger still; the panel opens on the win.
const std::string kWin = "touch 270 700\nwait 60\nrelease\nwait 0.5\nexpect state Success\n";
const std::string kNext = "wait 0.5\npress continueButton\nwait 1\nexpect state Standby\n";

TEST_F(PanelLoopTest, ThreeLevelsByTheirButtons) {
  // The first level (its counters jump ahead, as every first start does): no thanks;
  // this level finishes the bar's weapon, so only the continue button is left.
  nlohmann::json s = Play(kWin + "press noThanksButtonMoney\nwait 1.5\nexpect hidden noThanksButtonPercentage\n"
                                 "expect hidden rewardedAdButtonPercentage\npress percentageContinueButton\n" + kNext);
  EXPECT_EQ(s["levelNoText"], 6);
  EXPECT_EQ(s["levelDisplayNo"], 2);
  EXPECT_EQ(s["levelAsset"], "Levels/6");
  auto records = NewRecords();
  Book(records);
  EXPECT_EQ(s["balance"], booked) << "the balance is exactly what the transactions booked";
  EXPECT_GT(booked, 0);
  EXPECT_THAT(Names(records, "level_"), ::testing::ElementsAre("level_started", "level_completed"));
  EXPECT_THAT(Names(records, "rewarded_video"), ::testing::IsEmpty());
  EXPECT_EQ(s["unlockBar"], nlohmann::json({{"weapon", 2}, {"progress", 0}, {"needed", 3}}));

  // The second: the money video, then the boost video that finishes the weapon (two
  // levels' worth: the level numbers move by two more).
  s = Play(kWin + "press rewardedAdButtonMoney\nwait 5\nexpect visible rewardedAdButtonPercentage\n"
                  "press rewardedAdButtonPercentage\nwait 3\npress percentageContinueButton\n" + kNext);
  EXPECT_EQ(s["levelNoText"], 9);
  EXPECT_EQ(s["levelDisplayNo"], 3);
  EXPECT_EQ(s["levelAsset"], "Levels/9");
  records = NewRecords();
  Book(records);
  EXPECT_EQ(s["balance"], booked);
  EXPECT_THAT(Names(records, "rewarded_video"),
              ::testing::ElementsAre("rewarded_video_button_money_tapped", "rewarded_video_button_money_finished_watching",
                                     "rewarded_video_button_percentage_tapped",
                                     "rewarded_video_button_percentage_finished_watching"));
  EXPECT_THAT(Names(records, "money_multiplied"), ::testing::ElementsAre("money_multiplied_with_rewarded_video"));
  EXPECT_EQ(s["unlockBar"], nlohmann::json({{"weapon", 3}, {"progress", 0}, {"needed", 3}}));

  // The third: no thanks twice.
  s = Play(kWin + "press noThanksButtonMoney\nwait 1.5\nexpect hidden percentageContinueButton\nwait 3.5\n"
                  "press noThanksButtonPercentage\n" + kNext);
  EXPECT_EQ(s["levelNoText"], 10);
  EXPECT_EQ(s["levelDisplayNo"], 4);
  records = NewRecords();
  Book(records);
  EXPECT_EQ(s["balance"], booked);
  EXPECT_THAT(Names(records, "level_"), ::testing::ElementsAre("level_started"));
  EXPECT_THAT(Names(records, "money_gained"), ::testing::ElementsAre("money_gained_on_level_end"));
  EXPECT_EQ(s["unlockBar"], nlohmann::json({{"weapon", 3}, {"progress", 1}, {"needed", 3}}));
}

TEST_F(PanelLoopTest, ALossOpensTheFailPanelAndItsRetryPlaysTheLevelAgain) {
  // Steered into the first block with the lone start stickman: the countdown runs out.
  nlohmann::json s = Play("touch 270 700\ndrag 20 700 0.3\nwait 9\nrelease\nwait 0.5\nexpect state Fail\nwait 1\n"
           "expect visible retryButton\npress retryButton\nwait 1\nexpect state Standby\n");
  EXPECT_EQ(s["levelNoText"], 5) << "a retry moves no counter";
  EXPECT_EQ(s["levelDisplayNo"], 1);
  EXPECT_EQ(s["levelAsset"], "Levels/5") << "the level \"LevelNo\" names";
  const auto records = NewRecords();
  EXPECT_THAT(Names(records, "level_"), ::testing::ElementsAre("level_started", "level_failed"));
}

}  // namespace
