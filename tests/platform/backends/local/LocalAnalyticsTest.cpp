/*
 * Runs LocalAnalytics against a scratch directory, where it appends records as JSON lines to
 * analytics.jsonl and reads remote values from remote_config.json. The config is loaded by the
 * constructor, so a test has to write that file, and start collecting errors if it counts load
 * errors, before it creates the object. Overrides are applied afterwards, on top of the file's
 * values. Each test uses its own ScratchDir, so no records or values carry over between them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/local/LocalAnalytics.h"
#include "platform/core/Log.h"
#include "support/ScratchDir.h"

namespace {

using rs::AnalyticsParams;
using rs::LocalAnalytics;
using rs::test::ScratchDir;

// A missing file gives an empty vector, because the first getline fails. The newline that ends the
// last record adds no empty element.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// caller goes on to load it.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Collects error lines while alive.
struct ErrorLines {
  // The sink captures this, so the object must stay where it was built, and the destructor must
  // remove the sink before lines goes away.
  ErrorLines() {
    token = rs::Log::AddSink([this](rs::LogLevel level, std::string_view l) {
      if (level == rs::LogLevel::Error) lines.emplace_back(l);
    });
  }
  ~ErrorLines() { rs::Log::RemoveSink(token); }
  int token;
  std::vector<std::string> lines;
};

TEST(LocalAnalytics, WritesEachRecordAsOneJsonLine) {
  ScratchDir dir;
  LocalAnalytics analytics(dir.Path());
  AnalyticsParams completed;
  // Setting "money" again replaces 120 with 130 but keeps its first position, so the expected line
  // still starts with money, ahead of gun and time.
  completed.Set("money", 120).Set("gun", "Pistol").Set("time", 12.5).Set("money", 130);
  analytics.LevelStarted(7, {});
  analytics.LevelCompleted(7, completed);
  analytics.LevelFailed(7, {});
  // A whole-numbered double keeps its decimal point in the file: 30.0, not 30.
  analytics.CustomEvent("interstitial_ad_shown", 7, AnalyticsParams().Set("ratio", 30.0));
  analytics.Transaction("money", 7, -300, 1200, "income_incremental");
  // 5000000000 is above the 32-bit limit of 4294967296, so amount and balance must stay 64-bit all
  // the way to the file.
  analytics.Transaction("money", 8, 5000000000LL, 5000001200LL, "money_gained_on_level_finish");

  // The file is read while analytics is still alive, so records must reach it without waiting for
  // the destructor.
  EXPECT_EQ(ReadLines(dir.In("analytics.jsonl")),
            (std::vector<std::string>{
                R"({"kind":"level_started","level":7,"params":{}})",
                R"({"kind":"level_completed","level":7,"params":{"money":130,"gun":"Pistol","time":12.5}})",
                R"({"kind":"level_failed","level":7,"params":{}})",
                R"({"kind":"custom","name":"interstitial_ad_shown","level":7,"params":{"ratio":30.0}})",
                R"({"kind":"transaction","type":"money","level":7,"amount":-300,"balance":1200,"source":"income_incremental"})",
                R"({"kind":"transaction","type":"money","level":8,"amount":5000000000,"balance":5000001200,"source":"money_gained_on_level_finish"})",
            }));
  EXPECT_EQ(analytics.RecordCount(), 6u);
  // The newest two records come back oldest first: index 0 is the -300 transaction, index 1 the
  // one for level 8.
  auto last = analytics.LastRecords(2);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].amount, -300);
  EXPECT_EQ(last[1].balance, 5000001200LL);
  // Asking for 100 when six exist returns what there is, starting at the first record.
  EXPECT_EQ(analytics.LastRecords(100).front().kind, "level_started");
}

TEST(LocalAnalytics, TextThatIsNotUtf8IsWrittenReplacedInsteadOfThrowing) {
  ScratchDir dir;
  LocalAnalytics analytics(dir.Path());
  // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that the string ends
  // before completing. Each is written as one U+FFFD, the bytes ef bf bd.
  analytics.CustomEvent(std::string("bad\xff name"), 1, AnalyticsParams().Set("k", std::string("\xc3")));
  auto lines = ReadLines(dir.In("analytics.jsonl"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "{\"kind\":\"custom\",\"name\":\"bad\xef\xbf\xbd name\",\"level\":1,\"params\":{\"k\":\"\xef\xbf\xbd\"}}");
}

TEST(LocalAnalytics, RemoteValuesComeFromTheFileAndFlagsWin) {
  ScratchDir dir;
  WriteFile(dir.In("remote_config.json"),
            R"({"first_interstitial_level":"3","skip_to_shotgun":"false","interstitial_adTimer_duration":"45.5"})");
  LocalAnalytics analytics(dir.Path());
  EXPECT_EQ(analytics.GetRemoteString("skip_to_shotgun"), "false");
  EXPECT_EQ(analytics.GetRemoteString("interstitial_adTimer_duration"), "45.5");
  EXPECT_EQ(analytics.GetRemoteString("level_end_revive"), std::nullopt);

  ErrorLines errors;
  // The result is false because two of the five entries are malformed: "novalue" has no equals
  // sign and "=5" has no key. Each logs one error, and the other three still take effect. Only the
  // first equals sign splits, so "note=a=b" gives note the value "a=b".
  EXPECT_FALSE(analytics.ApplyRemoteOverrides({"first_interstitial_level=4", "note=a=b", "empty=", "novalue", "=5"}));
  EXPECT_EQ(errors.lines.size(), 2u);
  EXPECT_EQ(analytics.GetRemoteString("first_interstitial_level"), "4");
  EXPECT_EQ(analytics.GetRemoteString("note"), "a=b");
  // An empty value is a value: it reads back as an empty string, not as absent.
  EXPECT_EQ(analytics.GetRemoteString("empty"), "");
  EXPECT_EQ(analytics.GetRemoteString("novalue"), std::nullopt);
  EXPECT_EQ(analytics.GetRemoteString("skip_to_shotgun"), "false");
}

TEST(LocalAnalytics, BadRemoteFileGivesOneErrorAndNoValues) {
  // Three ways to be unusable: broken syntax, an empty file, and valid JSON whose top level is an
  // array instead of an object.
  const char* bad[] = {"{not json", "", R"(["a","b"])"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    ScratchDir dir;
    WriteFile(dir.In("remote_config.json"), text);
    ErrorLines errors;
    LocalAnalytics analytics(dir.Path());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("remote_config.json"), std::string::npos) << errors.lines[0];
    EXPECT_EQ(analytics.GetRemoteString("skip_to_shotgun"), std::nullopt);
  }
  // Having no config file at all is normal and logs nothing, unlike an empty file, which counts as
  // an error.
  ScratchDir none;
  ErrorLines errors;
  LocalAnalytics analytics(none.Path());
  EXPECT_TRUE(errors.lines.empty());
  EXPECT_EQ(analytics.GetRemoteString("skip_to_shotgun"), std::nullopt);
}

TEST(LocalAnalytics, AValueThatIsNotAStringCostsOnlyItsOwnKey) {
  ScratchDir dir;
  // Two members are strings; the other four are a number, a boolean, a null and an object.
  WriteFile(dir.In("remote_config.json"),
            R"({"skip_to_shotgun":"false","first_interstitial_level":3,"level_end_revive":true,)"
            R"("interstitial_adTimer_duration":"45.5","lucky_spin_popup_enabled":null,"review":{"a":"1"}})");
  ErrorLines errors;
  LocalAnalytics analytics(dir.Path());
  EXPECT_EQ(analytics.GetRemoteString("skip_to_shotgun"), "false");
  EXPECT_EQ(analytics.GetRemoteString("interstitial_adTimer_duration"), "45.5");
  for (const char* key : {"first_interstitial_level", "level_end_revive", "lucky_spin_popup_enabled", "review"}) {
    EXPECT_EQ(analytics.GetRemoteString(key), std::nullopt) << key << " reads as absent: its default applies";
    int lines = 0;
    // The comparison adds 1 for each error line that quotes this key, so the check below demands
    // exactly one complaint per bad member.
    for (const std::string& l : errors.lines)
      lines += l.find(std::string("\"") + key + "\" must be a string") != std::string::npos;
    EXPECT_EQ(lines, 1) << key;
  }
  EXPECT_EQ(errors.lines.size(), 4u);
  EXPECT_NE(errors.lines[0].find("remote_config.json"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[0].find("found number"), std::string::npos) << errors.lines[0];
  // Loading again returns false although the string members are usable, so the result means "no
  // complaints", not "something was loaded".
  EXPECT_FALSE(analytics.LoadRemoteConfig(dir.In("remote_config.json"))) << "a bad member is reported";
}

}  // namespace
