// The money counter and the success readout in the game scene: icons credited as
// they arrive, icons still flying when the level ends, the claim burst, the count-up.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "economy/CurrencyManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "ui/UICollectable.h"
#include "ui/UISuccessPanelCurrencyCount.h"

namespace rs::test {
namespace {

// Loads the real game scene and drives the money counter and the success readout through their
// methods and the game manager's events. Collected money passes from a launched icon to the
// temporary count when the icon lands, then to the readout when the level finishes, and the
// count-up runs once the success panel opens. The tests step time between these points to see what
// has been credited by then.
class MoneyDisplayTest : public ::testing::Test {
 protected:
  MoneyDisplayTest() {
    // A constructor cannot use the fatal ASSERT macros, so a failed load is only recorded here.
    // The instances exist once the scene is loaded, hence this order.
    EXPECT_TRUE(tw.LoadScene("Game"));
    game = GameManager::Instance();
    currency = CurrencyManager::Instance();
    counter = UICollectable::Instance();
    readout = UISuccessPanelCurrencyCount::Instance();
    tw.Frames(1);
  }
  std::string CounterText() { return counter->_goldText->text(); }
  // Money icons anywhere in the scene.
  int Icons() {
    // Finds icons by object name, so it also sees one that has landed but is not yet destroyed,
    // which flyingIcons no longer counts.
    int n = 0;
    for (Image* image : tw.world().FindObjectsOfType<Image>()) n += image->gameObject().name() == "MoneyIcon";
    return n;
  }
  TestWorld tw;
  GameManager* game = nullptr;
  CurrencyManager* currency = nullptr;
  UICollectable* counter = nullptr;
  UISuccessPanelCurrencyCount* readout = nullptr;
};

TEST_F(MoneyDisplayTest, APickupCountsWhenItsIconReachesTheCounter) {
  ASSERT_TRUE(counter && readout);
  const struct {
    int balance;
    const char* shown;
  } formats[] = {{999, "999"}, {1234, "1.2K"}, {20, "20"}};
  // The last balance, 20, stays set and is the permanent part of the 25 expected further down.
  for (const auto& f : formats) {
    currency->SetCurrencyCount(f.balance);
    EXPECT_EQ(CounterText(), f.shown);
  }
  int collected = 0;
  game->OnTemporaryCurrencyCollected.Add([&] { ++collected; });
  counter->Launch({0, 1, 5}, 5);
  ASSERT_EQ(Icons(), 1);
  Image* icon = nullptr;
  for (Image* image : tw.world().FindObjectsOfType<Image>())
    if (image->gameObject().name() == "MoneyIcon") icon = image;
  // No frame has run since the launch, so the icon must still stand on the projected pickup point.
  const Vector2 from = RectTransformUtility::WorldToScreenPoint(Camera::Main(), {0, 1, 5});
  EXPECT_NEAR(icon->transform().position().x, from.x, 0.5f) << "it starts where the money was picked up";
  EXPECT_NEAR(icon->transform().position().y, from.y, 0.5f);
  tw.Seconds(0.3f);
  EXPECT_EQ(currency->temporaryCollectedCount, 0) << "nothing until the icon arrives";
  tw.Seconds(0.5f);
  EXPECT_EQ(currency->temporaryCollectedCount, 5);
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(CounterText(), "25") << "permanent plus collected";
  EXPECT_EQ(counter->flyingIcons(), 0);
  // The landed icon's object goes away a frame after it stopped counting as flying.
  tw.Frames(1);
  EXPECT_EQ(Icons(), 0);
}

TEST_F(MoneyDisplayTest, IconsStillOnTheirWayArriveWhenTheLevelEnds) {
  for (int i = 0; i < 3; ++i) counter->Launch({0, 1, 5.0f + i}, 2);
  tw.Frames(2);
  EXPECT_EQ(counter->flyingIcons(), 3);
  // Ending the level must credit the icons in flight before the readout takes its amount;
  // otherwise the 3 x 2 = 6 would be missing from it.
  game->SuccessLevel(0);
  EXPECT_EQ(currency->temporaryCollectedCount, 6);
  EXPECT_EQ(readout->currencyAmountToDisplay, 6) << "the readout's amount holds them too";
  // Longer than a normal flight, so an icon that still landed would show up as a second credit.
  tw.Seconds(1.0f);
  EXPECT_EQ(currency->temporaryCollectedCount, 6) << "and they are not counted again";
}

TEST_F(MoneyDisplayTest, TheClaimBurstFliesSixteenIconsAndCreditsNothing) {
  currency->SetCurrencyCount(40);
  // Both amounts start above zero, so a credit or a reset by the burst would be noticed.
  currency->temporaryCollectedCount = 12;
  counter->LaunchClaimMoneyAnimation();
  EXPECT_EQ(Icons(), UICollectable::kClaimIcons);
  tw.Seconds(2.5f);  // at most 0.35 + 0.9 + 1.0 s
  EXPECT_EQ(Icons(), 0);
  EXPECT_EQ(currency->currencyCount, 40);
  EXPECT_EQ(currency->temporaryCollectedCount, 12);
  // Whatever pulses the arriving icons caused, the counter's image ends at its normal size.
  EXPECT_FLOAT_EQ(counter->goldImage->localScale().x, 1.0f);
}

TEST_F(MoneyDisplayTest, TheCountUpEndsOnTheLevelsMultipliedMoney) {
  // 17 x 1.5 is 25.5 and becomes 25: fractions are dropped, since rounding would give 26. The text
  // shortens 1234 to 1.2K while the shown value stays exact.
  const struct {
    int collected;
    float multiplier;
    int amount;
    const char* text;
  } cases[] = {{17, 1.5f, 25, "<sprite=0>25"}, {0, 1.0f, 0, "<sprite=0>0"}, {1234, 1.0f, 1234, "<sprite=0>1.2K"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    currency->temporaryCollectedCount = c.collected;
    currency->multiplierAmount = c.multiplier;
    // Finishing the level fixes the amount from count and multiplier, so both are set before it,
    // and the panel's opening afterwards starts the count-up towards that amount.
    game->OnLevelFinished.Invoke();
    EXPECT_EQ(readout->currencyAmountToDisplay, c.amount);
    game->OnSuccessPanelOpened.Invoke();  // the success panel opens: the count-up runs
    tw.Seconds(0.6f);
    // Partway through, the value may be anything up to the target but must not overshoot it.
    EXPECT_LE(readout->shownValue(), c.amount);
    tw.Seconds(1.0f);
    EXPECT_EQ(readout->shownValue(), c.amount);
    EXPECT_EQ(readout->currencyCountText->text(), c.text);
    EXPECT_NEAR(readout->transform().localScale().x, 1.2f, 1e-4f) << "the final pop";
  }
  const Vector2 place = counter->GetComponent<RectTransform>()->anchoredPosition;
  EXPECT_EQ(place, UICollectable::kSuccessPanelPlace) << "the counter moved to its success-panel place";

  // The money video's new amount counts up again from 0.
  readout->AssignCurrencyAmount(5000);
  // Setting the amount and starting the count are separate calls. Half a second in, the value must
  // still be below 5000, which shows that it climbs and does not jump.
  readout->AssignCurrencyCount();
  tw.Seconds(0.5f);
  EXPECT_LT(readout->shownValue(), 5000);
  tw.Seconds(1.0f);
  EXPECT_EQ(readout->currencyCountText->text(), "<sprite=0>5.0K");
}

}  // namespace
}  // namespace rs::test
