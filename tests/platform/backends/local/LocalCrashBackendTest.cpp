/*
 * Covers two things LocalCrashBackend holds back. Dependency results wait for Tick, which hands
 * them to the callbacks on the thread that calls it, and logged events wait in memory until
 * collection is enabled, then go to backend_events.jsonl.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/local/LocalCrashBackend.h"
#include "support/ScratchDir.h"

namespace {

using rs::DependencyStatus;
using rs::LocalCrashBackend;
using rs::test::ScratchDir;

// With forced empty, the presence of the data directory decides the result; a forced status wins
// even when the directory exists.
struct CheckCase {
  const char* name;
  std::optional<DependencyStatus> forced;
  bool dataDirExists;
  DependencyStatus expected;
};

TEST(LocalCrashBackend, DependencyResultArrivesOnTheMainThreadFromALaterTick) {
  const CheckCase cases[] = {
      {"data dir present", std::nullopt, true, DependencyStatus::Available},
      {"data dir missing", std::nullopt, false, DependencyStatus::Missing},
      {"forced", DependencyStatus::UpdateRequired, true, DependencyStatus::UpdateRequired},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    // Nothing creates "gone", so this backend is given a data directory that does not exist.
    LocalCrashBackend backend(c.dataDirExists ? dir.Path() : dir.In("gone"));
    backend.ForceDependencyStatus(c.forced);
    std::vector<DependencyStatus> results;
    std::thread::id calledOn;
    backend.CheckDependencies([&](DependencyStatus s) {
      results.push_back(s);
      calledOn = std::this_thread::get_id();
    });
    backend.CheckDependencies([&](DependencyStatus s) { results.push_back(s); });  // joins the running check
    // Waiting makes the outcome certain without delivering it, so the empty list below proves that
    // only Tick runs the callbacks.
    backend.WaitForCheck();
    EXPECT_TRUE(results.empty()) << "delivered outside Tick";
    backend.Tick(0.016);
    EXPECT_EQ(results, (std::vector<DependencyStatus>{c.expected, c.expected}));
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    // A second Tick must not deliver again; both callbacks were used up by the first.
    backend.Tick(0.016);
    EXPECT_EQ(results.size(), 2u);
  }
}

TEST(LocalCrashBackend, EventsWaitUntilCollectionIsOn) {
  ScratchDir dir;
  LocalCrashBackend backend(dir.Path());
  rs::AnalyticsParams p;
  p.Set("ad_platform", "Pemblo").Set("value", 0.01).Set("currency", "USD");
  backend.LogEvent("ad_impression", p);
  backend.LogEvent("custom_ad_impression", p);
  EXPECT_EQ(backend.WaitingEventCount(), 2u);
  EXPECT_TRUE(backend.WrittenEvents().empty());
  // Enabling writes the two waiting events first, in the order they were logged, so "later" ends
  // up as the third line.
  backend.EnableCollection(true);
  backend.LogEvent("later", {});

  std::ifstream in(dir.In("backend_events.jsonl"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"name":"ad_impression","params":{"ad_platform":"Pemblo","value":0.01,"currency":"USD"}})",
                       R"({"name":"custom_ad_impression","params":{"ad_platform":"Pemblo","value":0.01,"currency":"USD"}})",
                       R"({"name":"later","params":{}})",
                   }));
}

}  // namespace
