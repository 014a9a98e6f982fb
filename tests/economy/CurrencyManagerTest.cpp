#include "economy/CurrencyManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/GameManager.h"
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

class CurrencyManagerTest : public ::testing::Test {
 protected:
  CurrencyManager* Load() {
    if (currency) tw.world().Destroy(&currency->gameObject());
    tw.Seconds(0);
    currency = tw.Spawn<CurrencyManager>("Currency");
    return currency;
  }
  TestWorld tw;
  CurrencyManager* currency = nullptr;
};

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

  currency->SetTemporaryCurrencyCount(-3);  // truncation toward zero both ways
  currency->SetMultiplierAmount(0.9f);
  EXPECT_EQ(currency->GetMultipliedTemporaryCurrencyCount(), -2);
}

TEST_F(CurrencyManagerTest, SpendingMayGoBelowZeroForAMomentButAStoredNegativeReadsAsZero) {
  Load()->SetCurrencyCount(30);
  currency->AddCurrencyCount(-50);
  EXPECT_EQ(currency->GetCurrencyCount(), -20);
  EXPECT_EQ(tw.store().GetInt("CurrencyCount"), -20);
  Load();
  EXPECT_EQ(currency->GetCurrencyCount(), 0);
}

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

TEST_F(CurrencyManagerTest, ALaunchedCoinAddsToTheLevelsMoney) {
  Load();
  auto* counter = tw.Spawn<UICollectable>("Counter");
  counter->Launch({0, 1, 5}, 5);
  tw.Seconds(1.0f);  // time for the icon's flight
  EXPECT_EQ(currency->GetTemporaryCurrencyCount(), 5);
}

}  // namespace
}  // namespace rs::test
