// The shop headless: it boots on its own, a script picks a row's variant and its
// buttons by name, the summary carries the stored record, and the skin video ends
// as the stand-in ads are told to; the next level builds its ladder from the record.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/SimSession.h"

namespace rs::test {
namespace {

std::string Flags(int first) {
  std::string out = "[" + std::to_string(first);
  for (int i = 1; i < 15; ++i) out += ",0";
  return out + "]";
}

TEST(ShopSim, TheSkinVideoByEachEndingOfTheStandIn) {
  const struct {
    const char* ads;
    int unlocked;
    int income;
    const char* gun;
  } cases[] = {{"finish", 1, 2, "Gold Pistol"}, {"skip", 0, 0, "Pistol"}, {"fail", 0, 0, "Pistol"}, {"none", 0, 0, "Pistol"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ads);
    SimSession sim;
    const ProgramRun shop = sim.Run(
        "press PistolSkinButton\nexpect visible VideoButton\nexpect hidden EquipButton\n"
        "press VideoButton\nwait 3\n" + (c.income ? "expect pref IncomeIncrementalLevel " + std::to_string(c.income) + "\n" : ""),
        std::string("--scene Shop --ad-seconds 1 --ads ") + c.ads);
    ASSERT_EQ(shop.status, 0) << shop.err;
    const auto summary = nlohmann::ordered_json::parse(shop.out);
    EXPECT_EQ(summary["scene"], "Shop");
    EXPECT_EQ(summary["weaponSelection"].dump(),
              R"({"weaponFlags":)" + Flags(c.unlocked) + R"(,"isSkinUnlockedFlags":)" + Flags(c.unlocked) + "}");

    const ProgramRun game = sim.Run("", "--scene Game --frames 2");
    ASSERT_EQ(game.status, 0) << game.err;
    EXPECT_EQ(nlohmann::json::parse(game.out)["gun"]["name"], c.gun);
  }
}

}  // namespace
}  // namespace rs::test
