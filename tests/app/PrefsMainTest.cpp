// runshot-prefs end to end, on a scratch data directory.
#include <gtest/gtest.h>


#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/StoreFactory.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

using namespace rs;
using rs::test::ScratchDir;

namespace {

using rs::test::ProgramRun;
using rs::test::RunProgram;

std::string Quote(const std::string& arg) { return rs::test::ShellQuote(arg); }

// Each test gets a fresh pair of directories. Captured stderr goes to its own one, so the data
// directory holds just what the program or the test put there, and the checks that no save file
// appeared mean something.
class PrefsProgram : public ::testing::Test {
 protected:
  // Runs the program with args (--data-dir first unless withDir is false).
  ProgramRun RunPrefs(const std::vector<std::string>& args, bool withDir = true) {
    std::string cmd = Quote(RUNSHOT_PREFS_EXE);
    if (withDir) cmd += " --data-dir " + Quote(dir.Path());
    // Quoting each argument keeps an empty string, JSON or a text with spaces as one argument of
    // the command.
    for (const std::string& a : args) cmd += " " + Quote(a);
    return RunProgram(cmd, scratch.In("stderr"));
  }

  ScratchDir dir;      // the data directory
  ScratchDir scratch;  // captured stderr
};

TEST_F(PrefsProgram, SetGetDumpDelete) {
  // The rows put the type flag both before and after the key and value. Whole floats print with a
  // decimal part, "3" as "3.0", so the output shows the stored type.
  const struct {
    std::vector<std::string> set;
    const char* printed;
  } values[] = {
      {{"set", "CurrencyCount", "1250", "--int"}, "1250\n"},
      {{"set", "AdsDisable", "-1", "--int"}, "-1\n"},
      {{"set", "--float", "PreviousPlayTime", "0.1"}, "0.1\n"},
      {{"set", "Creative_Light", "3", "--float"}, "3.0\n"},
      {{"set", "WeaponSelectionData", R"({"weaponFlags":[0,1]})", "--string"}, "{\"weaponFlags\":[0,1]}\n"},
  };
  for (const auto& v : values) {
    SCOPED_TRACE(v.set[1]);
    const ProgramRun set = RunPrefs(v.set);
    ASSERT_EQ(set.status, 0) << set.err;
    // In the row that starts with --float the key is one place further on: set[1] is the flag and
    // set[2] is "PreviousPlayTime".
    const std::string key = v.set[1] == "--float" ? v.set[2] : v.set[1];
    const ProgramRun get = RunPrefs({"get", key});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, v.printed);
  }

  const ProgramRun dump = RunPrefs({"dump"});
  EXPECT_EQ(dump.status, 0) << dump.err;
  // Keys come out sorted, not in the order they were set: CurrencyCount was written first but is
  // listed third. The quotes inside the saved JSON text are escaped, so the dump stays valid JSON.
  EXPECT_EQ(dump.out,
            "{\n"
            "  \"AdsDisable\": -1,\n"
            "  \"Creative_Light\": 3.0,\n"
            "  \"CurrencyCount\": 1250,\n"
            "  \"PreviousPlayTime\": 0.1,\n"
            "  \"WeaponSelectionData\": \"{\\\"weaponFlags\\\":[0,1]}\"\n"
            "}\n");

  // The game reads what the program wrote, with the types it was given.
  {
    // The inner scope closes the store before the program opens the same file again below.
    auto store = OpenSqliteStore(dir.In(kSaveFileName), nullptr);
    EXPECT_EQ(store->GetInt("CurrencyCount"), 1250);
    EXPECT_EQ(store->GetFloat("PreviousPlayTime"), 0.1f);
    // Creative_Light was saved as a float, so asking for an int gives the fallback, -7, not a
    // converted 3.
    EXPECT_EQ(store->GetInt("Creative_Light", -7), -7);
  }

  EXPECT_EQ(RunPrefs({"delete", "CurrencyCount"}).status, 0);
  const ProgramRun gone = RunPrefs({"get", "CurrencyCount"});
  EXPECT_EQ(gone.status, 1);
  EXPECT_EQ(gone.out, "");
  EXPECT_NE(gone.err.find("CurrencyCount"), std::string::npos);
  // Deleting a key that is already gone fails with status 1, like getting it.
  EXPECT_EQ(RunPrefs({"delete", "CurrencyCount"}).status, 1);
}

// An empty save is a valid answer for dump, but a missing key is a failure for get. Neither may
// leave a save file behind.
TEST_F(PrefsProgram, LookingAtAnEmptyDirectoryCreatesNothing) {
  const ProgramRun dump = RunPrefs({"dump"});
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.out, "{}\n");
  EXPECT_EQ(RunPrefs({"get", "LevelNo"}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.In(kSaveFileName)));
}

TEST_F(PrefsProgram, DamagedSaveIsReportedNotShownAsEmpty) {
  std::ofstream(dir.In(kSaveFileName)) << "not a save file\n";
  const ProgramRun dump = RunPrefs({"dump"});
  // Status 1 with nothing on stdout tells a damaged save apart from an empty one, which prints {}
  // with status 0.
  EXPECT_EQ(dump.status, 1);
  EXPECT_EQ(dump.out, "");
  EXPECT_NE(dump.err.find("damaged"), std::string::npos) << dump.err;
  EXPECT_EQ(RunPrefs({"dump"}).out, "{}\n");  // the next look sees the new, empty save
}

TEST_F(PrefsProgram, BadUsageAndBadValuesAreRejected) {
  // The usage rows break the form of the command: no type, two types, or a flag that the command
  // does not take. The others have the right form but a bad value: 3000000000 is above the 32-bit
  // limit of 2147483647, 1e60 is above the largest float (about 3.4e38), and nan is readable as a
  // float but not finite.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{}, "usage:"},
      {{"list"}, "usage:"},
      {{"get"}, "usage:"},
      {{"set", "k", "1"}, "usage:"},
      {{"set", "k", "1", "--int", "--float"}, "usage:"},
      {{"get", "k", "--int"}, "usage:"},
      {{"dump", "--verbose"}, "usage:"},
      {{"set", "k", "12x", "--int"}, "not an integer"},
      {{"set", "k", "", "--int"}, "not an integer"},
      {{"set", "k", "3000000000", "--int"}, "outside"},
      {{"set", "k", "1.5", "--int"}, "not an integer"},
      {{"set", "k", "abc", "--float"}, "not a number"},
      {{"set", "k", "1e60", "--float"}, "outside"},
      {{"set", "k", "nan", "--float"}, "not a finite number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ProgramRun run = RunPrefs(c.args);
    // Status 2 means the request itself was wrong; status 1 is kept for a well-formed request that
    // could not be met, such as a missing key.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // All the cases share one data directory, so this single check after the loop covers every
  // rejected set.
  EXPECT_FALSE(std::filesystem::exists(dir.In(kSaveFileName)));
  EXPECT_EQ(RunPrefs({"--data-dir"}, false).status, 2);
}

}  // namespace

namespace {

// The first column is the record's line in the file. The third line is no record, so it is left
// out of the table and of the total but still uses up its number: the transaction is 4 while the
// total says 3. A transaction shows its source in the name column.
TEST_F(PrefsProgram, AnalyticsRecordsReadAsATableFilteredByKind) {
  std::ofstream(dir.In("analytics.jsonl"))
      << R"({"kind":"level_started","level":7,"params":{}})" "\n"
      << R"({"kind":"custom","name":"rewarded_video_button_revive_tapped","level":7,"params":{"slot":2,"ratio":0.5}})" "\n"
      << "not a record\n"
      << R"({"kind":"transaction","type":"money","level":7,"amount":-250,"balance":1000,"source":"income_incremental"})" "\n";
  ProgramRun all = RunPrefs({"analytics"});
  ASSERT_EQ(all.status, 0);
  EXPECT_EQ(all.out,
            "#  kind           level  name                                 details\n"
            "1  level_started      7\n"
            "2  custom             7  rewarded_video_button_revive_tapped  slot=2  ratio=0.5\n"
            "4  transaction        7  income_incremental                   amount=-250  balance=1000  type=money\n"
            "3 records\n");

  // Column widths come from the rows shown, so the filtered table is narrower, yet the record
  // keeps its number 4 from the whole file.
  ProgramRun custom = RunPrefs({"analytics", "--kind", "transaction"});
  ASSERT_EQ(custom.status, 0);
  EXPECT_EQ(custom.out,
            "#  kind         level  name                details\n"
            "4  transaction      7  income_incremental  amount=-250  balance=1000  type=money\n"
            "1 record of kind transaction\n");

  // An unknown kind and a --kind given to another command are both usage errors, while a missing
  // analytics file, below, is a failure with status 1.
  EXPECT_EQ(RunPrefs({"analytics", "--kind", "purchases"}).status, 2);
  EXPECT_EQ(RunPrefs({"get", "LevelNo", "--kind", "custom"}).status, 2);
  std::filesystem::remove(dir.In("analytics.jsonl"));
  EXPECT_EQ(RunPrefs({"analytics"}).status, 1);
}

}  // namespace
