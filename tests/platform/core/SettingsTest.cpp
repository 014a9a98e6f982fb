/*
 * Checks how Settings::Load lays a JSON file over the built-in defaults, member by member, and how
 * identifiers are masked. LogLines catches what loading reports, so it must exist before Load is
 * called.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "support/ScratchDir.h"

namespace {

using rs::Settings;
using rs::test::ScratchDir;

struct LogLines {
  LogLines() {
    // Lines of any level other than Error land in infos.
    token = rs::Log::AddSink([this](rs::LogLevel level, std::string_view l) {
      (level == rs::LogLevel::Error ? errors : infos).emplace_back(l);
    });
  }
  ~LogLines() { rs::Log::RemoveSink(token); }
  int token;
  std::vector<std::string> infos, errors;
};

// Compares field by field so that a failure names the one that differs. A field added to Settings
// is not covered until it is added here.
void ExpectSame(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.adsAppKey, b.adsAppKey);
  EXPECT_EQ(a.adPlatform, b.adPlatform);
  EXPECT_EQ(a.attributionTokens, b.attributionTokens);
  EXPECT_EQ(a.backendProjectId, b.backendProjectId);
  EXPECT_EQ(a.backendAppId, b.backendAppId);
  EXPECT_EQ(a.xpossesFolder, b.xpossesFolder);
}

TEST(Settings, ShippedFileHoldsTheBuiltInDefaults) {
  LogLines log;
  // The same values live in the shipped file and in the code, so a change to one must be made in
  // the other.
  ExpectSame(Settings::Load(rs::Paths::InAssets("config/settings.json")), Settings::Defaults());
  EXPECT_TRUE(log.errors.empty());
  // gtest evaluates the streamed part only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.infos.empty()) << log.infos.front();
  EXPECT_EQ(Settings::Defaults().adsAppKey, "7e0ab58c4");
  EXPECT_EQ(Settings::Defaults().AttributionTokenFor(10), "qofa31");
  // Tokens are looked up by exact number: 10 has one, 11 does not fall back to it.
  EXPECT_EQ(Settings::Defaults().AttributionTokenFor(11), std::nullopt);
}

TEST(Settings, MissingFileKeepsDefaultsWithOneLine) {
  ScratchDir dir;
  LogLines log;
  ExpectSame(Settings::Load(dir.In("settings.json")), Settings::Defaults());
  // The line may be of either kind; what matters is that there is just one.
  EXPECT_EQ(log.infos.size() + log.errors.size(), 1u);
}

TEST(Settings, EachMissingOrWrongMemberKeepsItsDefault) {
  ScratchDir dir;
  // Mixes a good key, a number where text belongs, and tokens that are good (10), empty (20) and
  // under a number the defaults lack (99).
  std::ofstream(dir.In("settings.json"))
      << R"({"adsAppKey":"abcdef123","adPlatform":7,"attributionTokens":{"10":"tok010","20":"","99":"tok099"}})";
  LogLines log;
  Settings s = Settings::Load(dir.In("settings.json"));
  EXPECT_EQ(s.adsAppKey, "abcdef123");
  EXPECT_EQ(s.adPlatform, Settings::Defaults().adPlatform);
  EXPECT_EQ(s.AttributionTokenFor(10), "tok010");
  // The empty token for 20 and the absent one for 50 both leave the defaults in place, while 99 is
  // ignored and not added.
  EXPECT_EQ(s.AttributionTokenFor(20), "k2wuvb");
  EXPECT_EQ(s.AttributionTokenFor(50), "dak4yw");
  EXPECT_EQ(s.AttributionTokenFor(99), std::nullopt);
  // Values read from the file must not leak into the log; "tok0" matches both tok010 and tok099.
  for (const auto& l : log.infos) EXPECT_EQ(l.find("abcdef123"), std::string::npos) << l;
  for (const auto& l : log.errors) EXPECT_EQ(l.find("tok0"), std::string::npos) << l;
}

TEST(Settings, MaskHidesAllButTheStart) {
  // The first two characters stay and each other one becomes a star, so the length is kept: 9
  // characters give 2 plus 7 stars. A text as short as "abc" is hidden completely.
  EXPECT_EQ(Settings::Mask("7e0ab58c4"), "7e*******");
  EXPECT_EQ(Settings::Mask("qofa31"), "qo****");
  EXPECT_EQ(Settings::Mask("abc"), "***");
}

}  // namespace

namespace {

TEST(Settings, DumpFolderMayBeEmptyAndTheSummaryMasksEveryIdentifier) {
  ScratchDir dir;
  std::ofstream(dir.In("settings.json")) << R"({"xpossesFolder":"/tmp/dev","backendAppId":"1:99:android:ff"})";
  Settings s = Settings::Load(dir.In("settings.json"));
  EXPECT_EQ(s.xpossesFolder, "/tmp/dev");
  EXPECT_EQ(s.backendAppId, "1:99:android:ff");
  EXPECT_EQ(Settings::Defaults().xpossesFolder, "");  // the data directory

  // No identifier may appear whole in the summary, yet the masked key must, so leaving the key out
  // would not pass either.
  const std::string line = Settings::Defaults().MaskedSummary();
  for (const char* secret : {"7e0ab58c4", "qofa31", "dak4yw", "runshot-telemetry", "1:204718:android:5c1e"}) {
    EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
  }
  EXPECT_NE(line.find("7e*******"), std::string::npos) << line;
}

}  // namespace
