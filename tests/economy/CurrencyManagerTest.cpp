/*
 * Checks the money manager's sums and what it stores, with a fresh manager per "scene" inside one
 * test world. The balance goes to the store key "CurrencyCount" as it changes, while collected
 * money and its multiplier stay in the manager until an award adds their product to the balance.
 * Replacing the manager through Load() stands for a scene change: the store and the analytics
 * records stay in the world, the manager's own fields do not. Redraws are seen through a counter
 * that only tallies the calls it gets.
 */
#include "economy/CurrencyManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/GameManager.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "support/TestWorld.h"
#include "ui/UICollectable.h"

namespace rs::test {
namespace {

// Counts the counter's redraws.
class CountingCounter : public UICollectable {
 public:
  void UpdateCurrencyText() override { ++permanent; }
  void UpdateCurrencyTextTemporary() override { ++withCollected; }
  int permanent = 0;
  int withCollected = 0;
};

// Tests must call Load() before they use `currency`, which is null until then.
class CurrencyManagerTest : public ::testing::Test {
 protected:
  // The old manager is destroyed and the world stepped by zero seconds before the next one is
  // spawned, so a reload reads what its predecessor left in the store. On the first call there is
  // nothing to destroy.
  CurrencyManager* Load() {
    if (currency) tw.world().Destroy(&currency->gameObject());
    tw.Seconds(0);
    currency = tw.Spawn<CurrencyManager>("Currency");
    return currency;
  }
  TestWorld tw;
  // Not owned: the object lives in tw's world, and each Load() puts a new one here.
  CurrencyManager* currency = nullptr;
};

// 10 paid in less 3 is the 7 that the next manager reads; the 4 collected in between are in
// neither the store nor the new manager.
TEST_F(CurrencyManagerTest, TheBalanceIsStoredAtOnceAndReadBackByTheNextScene) {
  auto* counter = tw.Spawn<CountingCounter>("Counter");
  Load();
  EXPECT_EQ(currency->GetCurrencyCount(), 0);  // fresh install
  currency->AddCurrencyCount(10);
  EXPECT_EQ(tw.store().GetInt("CurrencyCount"), 10);
  EXPECT_EQ(counter->permanent, 1);
  currency->AddTemporaryCurrency(4);  // lost with the scene
  currency->DecreaseCurrencyCount(3);
  EXPECT_EQ(counter->permanent, 1);  // a decrease does not redraw
  EXPECT_EQ(tw.store().GetInt("CurrencyCount"), 7);

  Load();
  EXPECT_EQ(currency->GetCurrencyCount(), 7);
  EXPECT_EQ(currency->GetTemporaryCurrencyCount(), 0);
  EXPECT_EQ(currency->GetMultiplierAmount(), 1.0f);
}

// The claim shows only in the sum, 20 + 3 = 23, while the stored balance stays at 20.
TEST_F(CurrencyManagerTest, CollectedMoneyRaisesTheSignalOnceAndTheCounterShowsTheSum) {
  auto* game = tw.Spawn<GameManager>("Game");
  auto* counter = tw.Spawn<CountingCounter>("Counter");
  Load()->SetCurrencyCount(20);
  int raised = 0;
  game->OnTemporaryCurrencyCollected.Add([&] { ++raised; });
  currency->AddTemporaryCurrency(3);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(counter->withCollected, 1);
  EXPECT_EQ(currency->GetSumCurrencyCount(), 23);
  EXPECT_EQ(tw.store().GetInt("CurrencyCount"), 20);  // a claim, not stored
}

// 17 × 1.5 = 25.5 is cut to 25, so the award makes 100 into 125. It empties the collection but
// keeps the multiplier, so a second award adds 0 × 1.5 = 0.
TEST_F(CurrencyManagerTest, TheAwardMultipliesTruncatesAndClearsTheCollection) {
  Load()->SetCurrencyCount(100);
  currency->SetTemporaryCurrencyCount(17);
  currency->SetMultiplierAmount(1.5f);
  EXPECT_EQ(currency->GetMultipliedTemporaryCurrencyCount(), 25);  // 25.5
  EXPECT_EQ(currency->GetMultipliedTemporaryCurrencyCount(), 25);  // asking changes nothing
  currency->AwardPlayerTheCollectedTemporaryCurrency();
  EXPECT_EQ(currency->GetCurrencyCount(), 125);
  EXPECT_EQ(currency->GetTemporaryCurrencyCount(), 0);
  EXPECT_EQ(currency->GetMultiplierAmount(), 1.5f);
  currency->AwardPlayerTheCollectedTemporaryCurrency();
  EXPECT_EQ(currency->GetCurrencyCount(), 125);

  // -3 × 0.9 = -2.7 gives -2, where rounding down would give -3.
  currency->SetTemporaryCurrencyCount(-3);  // truncation toward zero both ways
  currency->SetMultiplierAmount(0.9f);
  EXPECT_EQ(currency->GetMultipliedTemporaryCurrencyCount(), -2);
}

// 30 - 50 = -20 is kept and stored as it is; the floor at zero is applied when a new manager reads
// the store.
TEST_F(CurrencyManagerTest, SpendingMayGoBelowZeroForAMomentButAStoredNegativeReadsAsZero) {
  Load()->SetCurrencyCount(30);
  currency->AddCurrencyCount(-50);
  EXPECT_EQ(currency->GetCurrencyCount(), -20);
  EXPECT_EQ(tw.store().GetInt("CurrencyCount"), -20);
  Load();
  EXPECT_EQ(currency->GetCurrencyCount(), 0);
}

// Each step goes past an end of int32: 5 beyond the top, then the sum, the product and the award
// on a balance already full, and at last 9 below the bottom.
TEST_F(CurrencyManagerTest, BalancesSaturateInsteadOfWrappingRound) {
  Load()->SetCurrencyCount(INT32_MAX - 5);
  currency->AddCurrencyCount(10);
  EXPECT_EQ(currency->GetCurrencyCount(), INT32_MAX);
  currency->AddTemporaryCurrency(INT32_MAX);
  EXPECT_EQ(currency->GetSumCurrencyCount(), INT32_MAX);
  currency->SetMultiplierAmount(4.0f);
  EXPECT_EQ(currency->GetMultipliedTemporaryCurrencyCount(), INT32_MAX);
  currency->AwardPlayerTheCollectedTemporaryCurrency();
  EXPECT_EQ(tw.store().GetInt("CurrencyCount"), INT32_MAX);
  currency->SetCurrencyCount(INT32_MIN + 1);
  currency->DecreaseCurrencyCount(10);
  EXPECT_EQ(currency->GetCurrencyCount(), INT32_MIN);
}

// With 40 collected, a multiplier of -0.5 would turn an award into a loss of 20. NaN is in the
// list because it fails every ordered comparison, so a plain "below zero" check would let it
// through.
TEST_F(CurrencyManagerTest, AnAwardNeverTakesMoney) {
  const float multipliers[] = {0.0f, -0.5f, std::nanf("")};
  for (float m : multipliers) {
    Load()->SetCurrencyCount(50);
    currency->SetTemporaryCurrencyCount(40);
    currency->SetMultiplierAmount(m);
    EXPECT_EQ(currency->GetMultipliedTemporaryCurrencyCount(), 0) << m;
    currency->AwardPlayerTheCollectedTemporaryCurrency();
    EXPECT_EQ(currency->GetCurrencyCount(), 50) << m;
  }
}

// Only 4 fit under the top, so the three payments of 5 take 4, 0 and 0 and make one record of 4.
TEST_F(CurrencyManagerTest, MoneyPaidWithASourceIsBookedOnceAFrame) {
  Load()->SetCurrencyCount(INT32_MAX - 4);
  tw.services().analytics.ClearRecords();
  for (int i = 0; i < 3; ++i) currency->AddCurrencyCount(5, "money_gained_on_level_end_road");
  EXPECT_TRUE(tw.services().analytics.LastRecords(10).empty()) << "sent at the end of the frame";
  tw.Frames(1);
  auto records = tw.services().analytics.LastRecords(10);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].source, "money_gained_on_level_end_road");
  EXPECT_EQ(records[0].amount, 4) << "what the balance really took: it saturates";
  EXPECT_EQ(records[0].balance, INT32_MAX);

  // Setting the balance books no record. The payments give 10 + 2 = 12 and 12 + 7 = 19; no frame
  // runs before Load(), so it is the manager's end that sends them. The earlier record is still at
  // index 0.
  currency->SetCurrencyCount(10);
  currency->AddCurrencyCount(2, "money_gained_on_level_end_road");
  currency->AddCurrencyCount(7, "money_gained_from_safe");  // another source: a record of its own
  Load();                                                    // the scene goes: what is booked is sent
  records = tw.services().analytics.LastRecords(10);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].amount, 2);
  EXPECT_EQ(records[2].source, "money_gained_from_safe");
  EXPECT_EQ(records[2].balance, 19);
}

TEST_F(CurrencyManagerTest, ALaunchedCoinAddsToTheLevelsMoney) {
  Load();
  auto* counter = tw.Spawn<UICollectable>("Counter");
  counter->Launch({0, 1, 5}, 5);
  tw.Seconds(1.0f);  // time for the icon's flight
  EXPECT_EQ(currency->GetTemporaryCurrencyCount(), 5);
}

}  // namespace
}  // namespace rs::test
