// runshot-sim --bot from a fresh save: the levels it plays, the lines it prints, the
// money ledger they add up to, and the panels walked with and without videos.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AnalyticsLog.h"
#include "support/SimSession.h"

namespace {

// Runs the simulator with its bot and checks what it prints, one JSON object to a line: the levels
// in order, then the totals. The printed figures are held against the analytics log that the same
// run leaves in its data directory, and the last test replays a recorded run and compares the
// summaries. Blank lines are passed over, and a line that is not JSON throws and so fails the
// test. The ordered type keeps the keys as printed, which lets their order be checked too.
std::vector<nlohmann::ordered_json> Lines(const std::string& out) {
  std::vector<nlohmann::ordered_json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(nlohmann::ordered_json::parse(line));
  return lines;
}

TEST(BotRun, PlaysTheLevelsInTurnAndTheLedgerAddsUp) {
  struct Case {
    const char* ads;
    bool videos;
  };
  // Each way of answering ads gets its own session, so the ledger of the second run does not
  // include the first one's money.
  for (const Case c : {Case{"skip", false}, Case{"finish", true}}) {
    rs::test::SimSession sim;
    const auto r = sim.Run("", std::string("--bot --levels 1-3 --remote skip_to_shotgun=false --ads ") + c.ads);
    ASSERT_EQ(r.status, 0) << c.ads << "\n" << r.out << r.err;
    const auto lines = Lines(r.out);
    ASSERT_GE(lines.size(), 2u) << r.out;
    const auto& totals = lines.back();
    // Stops before the last line, which holds the totals and has other keys.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      const auto& line = lines[i];
      std::vector<std::string> got;
      for (auto it = line.begin(); it != line.end(); ++it) got.push_back(it.key());
      // Compares names and order together. A plain nlohmann::json would sort the keys and put
      // "asset" first.
      EXPECT_EQ(got, (std::vector<std::string>{"level", "asset", "result", "seconds", "topGun", "stickmenAtFinish",
                                               "multiplier", "levelMoney", "balance"}))
          << line.dump();
      EXPECT_EQ(line["result"], "Success") << line.dump();
      EXPECT_EQ(line["level"], static_cast<int>(i) + 1);
      EXPECT_EQ(line["asset"].get<std::string>().rfind("Levels/", 0), 0u);
      EXPECT_GT(line["seconds"].get<double>(), 5);
    }
    EXPECT_EQ(lines[0]["asset"], "Levels/1");
    EXPECT_GT(lines[0]["stickmenAtFinish"].get<int>(), 3) << "the first level's stickmen were picked up";
    // The number of levels is taken from the output: with three level lines and the totals, `won`
    // must be 3.
    EXPECT_EQ(totals["won"], static_cast<int>(lines.size()) - 1);
    EXPECT_EQ(totals["levels"], totals["won"]);
    EXPECT_EQ(totals["failed"], 0);
    // The second line from the end is the last level played, so the totals may not add or lose
    // money after it.
    EXPECT_EQ(totals["balance"], lines[lines.size() - 2]["balance"]);
    EXPECT_TRUE(totals.contains("wallSeconds"));
    const auto records = rs::test::AnalyticsRecords(sim.data.Path());
    // The save starts empty, so the money booked in the log must come to the whole final balance,
    // not just to a difference.
    EXPECT_EQ(rs::test::BookedMoney(records), totals["balance"].get<int64_t>()) << c.ads;
    const bool moneyVideo = std::any_of(records.begin(), records.end(), [](const nlohmann::json& r) {
      return r.value("name", "") == "money_multiplied_with_rewarded_video";
    });
    // Checked both ways: the record must be there when videos are finished and must be absent when
    // they are skipped.
    EXPECT_EQ(moneyVideo, c.videos) << c.ads;
  }
}

TEST(BotRun, DodgesTheGallerysHazardsAndBreaksItsTargets) {
  rs::test::SimSession sim;
  const auto r = sim.Run("", "--bot --scene TrackGallery --ads skip");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto lines = Lines(r.out);
  // A scene run plays a single level, so there is one level line and the totals.
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(lines[0]["result"], "Success");
  EXPECT_EQ(lines[0]["asset"], "Levels/TrackGallery");
  EXPECT_GE(lines[0]["topGun"].get<int>(), 8) << "the +20 gate and the skin case";
  std::ifstream in(sim.data.Path() + "/analytics.jsonl");
  int hazards = 0;
  // Searches the raw text for the name with its quotes, so a longer name that contains it is not
  // counted.
  for (std::string line; std::getline(in, line);)
    if (line.find("\"collided_with_obstacle\"") != std::string::npos) ++hazards;
  EXPECT_EQ(hazards, 0) << "the saws, the spikes and the sliding bar are all passed";
}

TEST(BotRun, BadArgumentsAreRefused) {
  rs::test::SimSession sim;
  // In turn: a range that runs backwards, a range that is no number, --levels without the bot, and
  // the bot together with a script.
  for (const char* args : {"--bot --levels 3-1", "--bot --levels x", "--levels 2-3", "--bot --script none.txt"}) {
    const auto r = sim.Run("", args);
    EXPECT_EQ(r.status, 2) << args;
    // Standard output stays empty on refusal, so a reader of the JSON lines never meets half a
    // run.
    EXPECT_TRUE(r.out.empty()) << args;
  }
}

// The bot plays only through the touches a player makes: a record of its run (the
// input of every frame, nothing of the bot) replays without it to the same game, panels,
// videos and money included, summary for summary.
TEST(BotRun, ItsRecordReplaysWithoutTheBotToTheSameSummary) {
  rs::test::SimSession bot;
  const std::string record = bot.scripts.In("bot.record");
  const rs::test::ProgramRun played = bot.Run("", "--bot --levels 1-2 --ads finish --record " + record);
  ASSERT_EQ(played.status, 0) << played.err;
  const auto lines = Lines(played.out);
  ASSERT_EQ(lines.size(), 3u);

  std::ifstream in(record);
  std::string recordedSummary;
  // rfind from position 0 tests for a prefix, and "summary " is 8 characters long, so the rest is
  // the JSON alone.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("summary ", 0) == 0) recordedSummary = line.substr(8);
  ASSERT_FALSE(recordedSummary.empty());
  // Ties the record to the bot's own totals before the replay is compared with the record.
  EXPECT_EQ(nlohmann::json::parse(recordedSummary)["balance"], lines.back()["balance"]);

  // The replay gets a directory of its own, so it cannot pick up the save that the bot's run left
  // behind.
  rs::test::ScratchDir fresh;
  const rs::test::ProgramRun replayed = rs::test::RunProgram(
      std::string(RUNSHOT_SIM_EXE) + " --replay " + record + " --data-dir " + fresh.In("replay"), fresh.In("err.txt"));
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  // getline took the line's end off the recorded summary, so it is put back for an exact
  // comparison.
  EXPECT_EQ(replayed.out, recordedSummary + "\n");
}

}  // namespace
