// The money of a level and its transaction records: every change of the balance goes
// out as a record, so the balance after a level is the balance before plus the
// records sent for it.
#include <gtest/gtest.h>

#include <cstdint>

#include "economy/CurrencyManager.h"
#include "levelend/LevelEndFixture.h"
#include "ui/UICollectable.h"

namespace rs::test {
namespace {

class MoneyLedgerTest : public LevelEndFixture {};

TEST_F(MoneyLedgerTest, TheBalanceAfterALevelIsTheBalanceBeforePlusItsRecords) {
  tw.store().SetInt("CurrencyCount", 100);
  GameManager* game = LoadLevel(2);  // a road: its walls pay straight into the balance
  CurrencyManager* money = CurrencyManager::Instance();
  StartRun();
  Fill(2);
  for (int i = 0; i < 4; ++i) UICollectable::Instance()->Launch({0, 1, 10.0f + i}, 3);  // pickups: the level's money
  RunIntoFinish();
  tw.driver().RunUntil([&] { return game->gameState == GameState::Success; }, 60 * 60);
  ASSERT_EQ(game->gameState, GameState::Success);
  tw.Seconds(1.0f);  // road money still flying lands
  EXPECT_EQ(money->temporaryCollectedCount, 12);
  const int32_t awarded = money->GetMultipliedTemporaryCurrencyCount();
  money->AwardPlayerTheCollectedTemporaryCurrency();  // as the success panel does
  tw.Frames(1);

  int64_t recorded = 0, road = 0;
  AnalyticsRecord last;
  for (const auto& r : tw.services().analytics.LastRecords(1000)) {
    if (r.kind != "transaction") continue;
    EXPECT_EQ(r.currencyType, "money");
    EXPECT_EQ(r.level, 2);
    recorded += r.amount;
    if (r.source == "money_gained_on_level_end_road") road += r.amount;
    last = r;
  }
  EXPECT_GT(road, 0) << "the uzi broke walls on the road";
  EXPECT_EQ(last.source, "money_gained_on_level_finish");
  EXPECT_EQ(last.amount, awarded) << "the level's money, multiplier and all";
  EXPECT_EQ(last.balance, money->currencyCount);
  EXPECT_EQ(money->currencyCount, 100 + recorded);
  EXPECT_EQ(tw.store().GetInt("CurrencyCount"), money->currencyCount);
}

}  // namespace
}  // namespace rs::test
