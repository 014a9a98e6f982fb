// The game's screens: the zones under the success panel's arrow, the money video's
// pay, the order of the sections with and without the unlock bar, the unlock offer,
// the bundle offer of every third level, the fail panel's entrance, the game panel's
// start buttons and the scene-change cover.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneController.h"
#include "economy/CurrencyManager.h"
#include "economy/UIFillable.h"
#include "levelend/LevelEndFixture.h"
#include "platform/backends/local/LocalAds.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/FloatingText.h"
#include "presentation/Haptics.h"
#include "ui/PopUpManager.h"
#include "ui/UIManager.h"
#include "ui/UISuccessPanelCurrencyCount.h"

namespace rs::test {
namespace {

// Writes down the offers the success panel opens.
class RecordingPopUps : public PopUpManager {
 public:
  // Does not call the base class, so no pop-up opens. The type is stored as a number, so an offer
  // can be compared with a plain pair.
  void OpenPopUp(int popUpIndex, PopUpType type) override {
    opened.push_back({popUpIndex, static_cast<int>(type)});
  }
  // Index and type in the order of the calls, so a repeated offer shows as a second entry.
  std::vector<std::pair<int, int>> opened;
};

// Gives -999 when the key is missing or holds another type; std::get alone would throw on the
// wrong type and hide which value was expected.
int IntParam(const AnalyticsRecord& r, const char* key) {
  const AnalyticsValue* v = r.params.Find(key);
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -999;
}

class UIManagerTest : public LevelEndFixture {
 protected:
  // No interstitial may come between the screens, and a video lasts a second, which leaves time
  // for a second tap while it plays.
  UIManagerTest() {
    tw.services().ads.SetInterstitialReady(false);
    tw.services().ads.SetShowDuration(1.0);
  }
  // Looked up at each use, because a newly loaded level brings its own UIManager and a kept
  // reference would point at the old one.
  UIManager& UI() { return *UIManager::Instance(); }
  CurrencyManager& Money() { return *CurrencyManager::Instance(); }
  UIFillable& Bar() { return *UIFillable::Instance(); }
  /// Level `level` won with `money` collected at multiplier 1; the success panel is up.
  void Win(int level, int money) {
    LoadLevel(level);
    StartRun();
    // Added before the level is won, since the readout takes its amount when the level ends.
    Money().AddTemporaryCurrency(money);
    GameManager::Instance()->SuccessLevel(0);
    tw.Seconds(1.0f);
  }
  /// Level `level` won and section two up, its bar on a weapon needing 10 won levels
  /// with 5 after this level: the boost video is on offer.
  void ShowBoostOffer(int level) {
    Win(level, 10);
    // The bar is arranged after the level is loaded and before section two opens, because opening
    // it counts the won level and works out the offer.
    Bar().skipUIFillable = false;
    Bar().currentFillableDataIndex = 0;
    Bar().fillableDatas = {FillableData{"", 10, "Test Gun"}};
    // Opening the section adds one, which makes the 5 of 10.
    Bar().progressionCount = 4;
    UI().ProgressSuccessPanel(0);
    tw.Seconds(0.5f);
  }
  /// The arrow held at anchored X `x`, as the sweep leaves it.
  void ArrowAt(float x) {
    // The sweep must be stopped first, or its next step would move the arrow away. The handler
    // then reads the position just set, as it does during the sweep.
    UI().sequence.Kill();
    UI().rewardedMoneyMultiplierArrow->SetAnchoredPosition({x, 0});
    UI().HandleRewardedMoneyAddButton();
  }
  float Alpha(const Ref<CanvasGroup>& g) { return g->alpha; }
  // A group takes taps only with both flags on: one lets its controls react, the other lets it
  // receive the touch.
  bool Takes(const Ref<CanvasGroup>& g) { return g->interactable && g->blocksRaycasts; }
  float Scale(const Ref<Button>& b) { return b->transform().localScale().x; }
  std::string Label(const Ref<Text>& t) { return t->text(); }
};

TEST(UIManagerZones, TheArrowsZoneAndItsMultiplier) {
  // Eight bounds cut the line into nine zones, 0 to 8, the outer two lying beyond the ends.
  const std::vector<float> bounds = {-268, -190, -115, -40, 40, 115, 190, 267};
  const struct {
    float x;
    int zone;
  } cases[] = {{-267, 1}, {-190, 1}, {-189.9f, 2}, {-115, 2}, {-40, 3}, {0, 4}, {40, 4},
               {40.1f, 5}, {190, 6}, {266, 7}, {267, 7}, {300, 8}, {-300, 0}};
  // The zone is the number of bounds strictly below x, so a bound belongs to the zone on its left:
  // -190 has only -268 below it and gives 1, while -189.9 gives 2.
  for (const auto& c : cases) EXPECT_EQ(UIManager::ZoneAt(c.x, bounds), c.zone) << "x " << c.x;
  // Symmetric around the middle zone: 5 less the distance from zone 4. Zones 0 and 8 give 1, which
  // means no gain.
  const int multipliers[] = {1, 2, 3, 4, 5, 4, 3, 2, 1};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(UIManager::ZoneMultiplier(k), multipliers[k]) << "zone " << k;
  // Without bounds there is nothing to count, so the zone is 0.
  EXPECT_EQ(UIManager::ZoneAt(0, {}), 0);
}

TEST(UIManagerZones, TheMoneyVideosPayAndTheUnlockOffersLabel) {
  // The total is money times multiplier and the extra is what the video adds to the level's money.
  // A multiplier of 0 counts as 1, so 7 stays 7 with no extra. Five billion does not fit and is
  // held at INT32_MAX, and the extra is taken from that capped total.
  const struct {
    int32_t money;
    int m;
    int32_t total, extra;
  } pays[] = {{40, 3, 120, 80}, {40, 1, 40, 0}, {0, 5, 0, 0}, {7, 0, 7, 0}, {1'000'000'000, 5, INT32_MAX, INT32_MAX - 1'000'000'000}};
  for (const auto& p : pays) {
    const UIManager::MoneyVideoPay pay = UIManager::MoneyVideoPayFor(p.money, p.m);
    EXPECT_EQ(pay.total, p.total) << p.money << " x" << p.m;
    EXPECT_EQ(pay.extra, p.extra) << p.money << " x" << p.m;
  }
  // The arguments are levels offered, levels left and levels needed. An offer that covers what is
  // left reads as an unlock; otherwise it shows the share of the whole, with fractions dropped: 1
  // of 3 is 33.
  EXPECT_EQ(UIManager::FillOfferLabel(1, 1, 10), UIManager::kUnlockNowLabel);
  EXPECT_EQ(UIManager::FillOfferLabel(1, 5, 10), "+%10");
  EXPECT_EQ(UIManager::FillOfferLabel(1, 2, 3), "+%33");
  // A weapon that needs 0 levels must not lead to a division by zero.
  EXPECT_EQ(UIManager::OfferedPercentage(1, 0), 0);
}

TEST_F(UIManagerTest, TheArrowAppliesAZoneOnlyWhenItCrossesABound) {
  Win(2, 40);
  // Three bounds lie below -100, so this is zone 3, and 40 x 4 gives the 160 on the button.
  ArrowAt(-100);  // x4
  EXPECT_EQ(UI().multiplierToGain, 4);
  EXPECT_EQ(Label(UI().rewardedAdButtonMultiplierText), "x4");
  EXPECT_EQ(Label(UI().rewardedAdButtonMoneyText), "<sprite=0> $160");
  // The texts have no entry for zone 0, so zone 3 is found at index 2.
  Text& highlighted = *UI().multplierTexts[2];
  tw.Seconds(0.2f);
  EXPECT_FLOAT_EQ(highlighted.transform().localScale().x, 1.25f);
  EXPECT_FLOAT_EQ(UI().multplierTexts[1]->transform().localScale().x, 1.0f);
  EXPECT_EQ(highlighted.color, Color::white());

  // Counted after the first zone was applied, since entering a zone plays a light tap. Both -100
  // and -60 lie between -115 and -40, so the second position adds none.
  const int haptics = Haptics::Played(Haptics::Kind::Light);
  ArrowAt(-60);  // still x4: nothing happens
  EXPECT_EQ(Haptics::Played(Haptics::Kind::Light), haptics);
  ArrowAt(0);  // x5
  EXPECT_EQ(Haptics::Played(Haptics::Kind::Light), haptics + 1);
  EXPECT_EQ(UI().multiplierToGain, 5);
}

// Nothing but the sweep has set the multiplier here. The arrow runs inside the outer bounds, where
// the lowest zone pays x2.
TEST_F(UIManagerTest, TheSweepAppliesAZoneFromItsFirstStep) {
  Win(2, 10);
  EXPECT_GE(UI().multiplierToGain, 2) << "the multiplier is never 0 once the arrow runs";
  EXPECT_TRUE(UI().sequence.IsActive());
}

TEST_F(UIManagerTest, TheMoneyVideoMultipliesTheLevelsMoneyOnceAndTheAwardAddsTheRest) {
  Win(2, 40);
  // Taken after the win, yet without the level's 40: those are still temporary and reach the
  // balance with the award.
  const int32_t before = Money().GetCurrencyCount();
  EXPECT_EQ(UISuccessPanelCurrencyCount::Instance()->currencyAmountToDisplay, 40);
  // Only -268 and -190 lie below -150, so this is zone 2.
  ArrowAt(-150);  // x3
  EXPECT_EQ(Label(UI().rewardedAdButtonMoneyText), "<sprite=0> $120");
  // Clears what the win itself recorded, so that the order checked below starts with the tap.
  tw.services().analytics.ClearRecords();
  UI().OpenRewardedVideoMoney();
  UI().OpenRewardedVideoMoney();  // a second tap while the video plays is ignored
  EXPECT_EQ(Records("rewarded_video_button_money_tapped").size(), 1u);
  EXPECT_FALSE(UI().sequence.IsActive()) << "the arrow froze";
  // Waits for the finish event rather than a fixed time, with a limit in case it does not come.
  tw.driver().RunUntil([&] { return !Records("rewarded_video_button_money_finished_watching").empty(); }, 200);
  // The readout shows the multiplied total, while the balance gets it in two bookings, 80 and 40.
  // Paying the full 120 for the video and then the award would count the 40 twice.
  EXPECT_EQ(UISuccessPanelCurrencyCount::Instance()->currencyAmountToDisplay, 120);
  // The video's 80 at once, and the panel moves on with the award of the level's 40.
  EXPECT_EQ(Money().GetCurrencyCount(), before + 120);
  UI().HandleOnMoneyVideoFinishedWatching();  // a late second report
  EXPECT_EQ(Money().GetCurrencyCount(), before + 120);

  const auto all = tw.services().analytics.LastRecords(1000);
  std::vector<std::string> order;
  // Keeps transactions and the money events, matched by the start of their names, and leaves out
  // unrelated records. Transactions are listed by source, so the list fixes both the order and the
  // absence of a second payment.
  for (const auto& r : all)
    if (r.kind == "transaction" || r.name.rfind("money_", 0) == 0 || r.name.rfind("rewarded_video_button_money", 0) == 0)
      order.push_back(r.kind == "transaction" ? "transaction " + r.source : r.name);
  EXPECT_THAT(order, ::testing::ElementsAre("rewarded_video_button_money_tapped",
                                            "money_multiplied_with_rewarded_video",
                                            "transaction money_gained_on_rv_money_multiplier",
                                            "rewarded_video_button_money_finished_watching",
                                            "transaction money_gained_on_level_finish"));
  const auto multiplied = Records("money_multiplied_with_rewarded_video");
  EXPECT_EQ(IntParam(multiplied[0], "multiplier_amount"), 3);
  EXPECT_EQ(IntParam(multiplied[0], "gained_extra_money"), 80);
  for (const auto& r : all)
    if (r.kind == "transaction") {
      EXPECT_EQ(r.amount, r.source == "money_gained_on_level_finish" ? 40 : 80) << r.source;
    }
  // Long enough for a late payment or a second move to show: the repeated report must not push the
  // panel on to the next section.
  tw.Seconds(3.0f);
  EXPECT_EQ(UI().currentSectionNo, 1);
  EXPECT_EQ(Money().GetCurrencyCount(), before + 120);
}

// The tap is recorded even though no video can be shown. It has already stopped the arrow, and the
// panel stays in section one.
TEST_F(UIManagerTest, NoVideoShowsTheMessageAndTheArrowStaysFrozen) {
  tw.services().ads.SetRewardedVideoAvailable(false);
  Win(2, 10);
  UI().OpenRewardedVideoMoney();
  EXPECT_EQ(FloatingText::Instance()->currentCollectingText->text(), "Ad not ready.");
  EXPECT_EQ(Records("rewarded_video_button_money_tapped").size(), 1u);
  // Time in which the sweep could have started again or the panel moved on.
  tw.Seconds(1.0f);
  EXPECT_FALSE(UI().sequence.IsActive());
  EXPECT_EQ(UI().currentSectionNo, 0);
}

// Both moves carry the same delay and arrive before the first has taken effect. The second must be
// dropped at the call: if both ran, the 40 would be paid twice and the unlock bar skipped.
TEST_F(UIManagerTest, TwoMovesInOneFramePayOnceAndStillShowTheUnlockBar) {
  Win(2, 40);
  const int32_t before = Money().GetCurrencyCount();
  // Read before the move, because opening section two counts the won level.
  const int progress = Bar().progressionCount;
  UI().ProgressSuccessPanel(0.5f);
  UI().ProgressSuccessPanel(0.5f);
  // Checked before any frame runs, so the block must come with the call and not with the fade.
  EXPECT_FALSE(Takes(UI().successPanelSectionOne)) << "the section stops taking taps at once";
  Services::Ads().OnRewardReceived.Raise("DefaultRewardedVideo");  // nobody asked: reaches nobody
  tw.Seconds(1.0f);
  EXPECT_EQ(Money().GetCurrencyCount(), before + 40);
  EXPECT_EQ(UI().currentSectionNo, 1) << "section two is not skipped";
  EXPECT_EQ(Bar().progressionCount, progress + 1);
  EXPECT_FLOAT_EQ(Alpha(UI().successPanelSectionTwo), 1.0f);
  EXPECT_TRUE(Takes(UI().successPanelSectionTwo));
}

TEST_F(UIManagerTest, TheSectionsComeInOrderAndSkipTheBarOnceEveryWeaponIsUnlocked) {
  for (bool allUnlocked : {false, true}) {
    SCOPED_TRACE(allUnlocked);
    Win(2, 10);
    // Set between the win and the move, since the move decides which section comes next.
    Bar().skipUIFillable = allUnlocked;
    UI().GetMultipliedMoneyAmount();
    UI().ProgressSuccessPanel(0);
    tw.Seconds(0.6f);
    EXPECT_FLOAT_EQ(Alpha(UI().successPanelSectionOne), 0.0f);
    // Sections are numbered from 0: the bar is 1 and the continue screen is 2. With every weapon
    // unlocked the move goes from 0 straight to 2, and section two must not appear at all.
    EXPECT_EQ(UI().currentSectionNo, allUnlocked ? 2 : 1);
    EXPECT_FLOAT_EQ(Alpha(UI().successPanelSectionTwo), allUnlocked ? 0.0f : 1.0f);
    EXPECT_FLOAT_EQ(Alpha(UI().successPanelSectionThree), allUnlocked ? 1.0f : 0.0f);
    if (!allUnlocked) {
      UI().ProgressSuccessPanel(0);
      tw.Seconds(0.6f);
      EXPECT_EQ(UI().currentSectionNo, 2);
      EXPECT_FLOAT_EQ(Alpha(UI().successPanelSectionTwo), 0.0f);
      EXPECT_FLOAT_EQ(Alpha(UI().successPanelSectionThree), 1.0f);
    }
    EXPECT_TRUE(Takes(UI().successPanelSectionThree));
    UI().ProgressSuccessPanel(0);  // nothing after the last section
    tw.Seconds(0.5f);
    EXPECT_EQ(UI().currentSectionNo, 2);
  }
}

TEST_F(UIManagerTest, EveryThirdLevelTheContinueScreenWaitsForTheBundleOffer) {
  // The rule uses the level's index, one less than its number: 4 and 7 have 3 and 6, which divide
  // by three, while 2 and 9 have 1 and 8.
  for (int level : {2, 4, 7, 9}) {
    SCOPED_TRACE(level);
    Win(level, 10);
    // A new recorder for each round, so its list starts empty.
    auto* popups = tw.Spawn<RecordingPopUps>("PopUps");
    const bool bundle = (level - 1) % 3 == 0;
    // Leaves out the bar, so a single move reaches the continue screen.
    Bar().skipUIFillable = true;
    UI().ProgressSuccessPanel(0);
    tw.Frames(1);
    // On a bundle level the screen stays blocked until the offer has been opened; otherwise a
    // quick tap could leave before it appears.
    EXPECT_EQ(Takes(UI().successPanelSectionThree), !bundle) << "usable as it starts to fade in, but for the offer";
    tw.Seconds(0.3f);  // faded in
    EXPECT_TRUE(popups->opened.empty());
    tw.Seconds(0.4f);  // and 0.35 s later
    EXPECT_TRUE(Takes(UI().successPanelSectionThree));
    if (bundle) {
      // Exactly one offer, with index 0 and type 7.
      EXPECT_THAT(popups->opened, ::testing::ElementsAre(std::make_pair(0, 7)));
    } else {
      EXPECT_TRUE(popups->opened.empty());
    }
  }
}

// Level 4 has index 3 and earns the offer. After the boost the number is 6, whose index 5 does not
// divide by three, so a check against the current number would lose the bundle.
TEST_F(UIManagerTest, TheBundleLevelIsTheLevelWonNotWhereABoostMovedTheNumber) {
  // With the early unlock off, the offer's size comes from the offered level count, here 2.
  tw.services().analytics.SetRemoteValue("fillable_early_unlock_enabled", "false");
  tw.services().analytics.SetRemoteValue("ui_fillable_offered_level", "2");
  ShowBoostOffer(4);  // index 3: a bundle level
  auto* popups = tw.Spawn<RecordingPopUps>("PopUps");
  UI().OpenRewardedVideoFillable();
  tw.driver().RunUntil([&] { return !Records("rewarded_video_button_percentage_finished_watching").empty(); }, 200);
  EXPECT_EQ(SceneController::Instance()->levelNo, 6) << "the boost moved the level number by two";
  // A finished boost leaves section two standing, so this move takes the place of the continue
  // button.
  UI().ProgressSuccessPanel(0);
  tw.Seconds(1.0f);
  EXPECT_THAT(popups->opened, ::testing::ElementsAre(std::make_pair(0, 7)));
}

// The fill is the smaller of the offered count and what remains after this level is added. For 10
// needed and 7 before, 8 are done and 2 remain, so an offer of 5 becomes 2. With 9 before, nothing
// remains and there is no offer.
TEST_F(UIManagerTest, TheUnlockOfferFitsWhatTheWeaponStillNeeds) {
  tw.services().analytics.SetRemoteValue("fillable_early_unlock_enabled", "false");
  const struct {
    int needed, progressBefore, offered;
    int fill;
    const char* label;
    bool offer;
  } cases[] = {
      {10, 8, 1, 1, UIManager::kUnlockNowLabel, true},  // 9 of 10 after this level
      {10, 4, 1, 1, "+%10", true},
      {10, 4, 3, 3, "+%30", true},
      {10, 7, 5, 2, UIManager::kUnlockNowLabel, true},  // the offer is cut to what is left
      {10, 9, 1, 0, nullptr, false},                     // complete: only the continue button
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.needed) + "/" + std::to_string(c.progressBefore));
    // Set before the level is loaded, so the screens find the value from the start.
    tw.services().analytics.SetRemoteValue("ui_fillable_offered_level", std::to_string(c.offered));
    Win(2, 10);
    Bar().fillableDatas = {FillableData{"", c.needed, "Test Gun"}};
    Bar().currentFillableDataIndex = 0;
    Bar().progressionCount = c.progressBefore;
    UI().ProgressSuccessPanel(0);
    tw.Seconds(0.5f);
    EXPECT_EQ(UI().fillOffer, c.fill);
    if (c.offer) {
      EXPECT_EQ(Label(UI().rewardedAdButtonPercentageText), c.label);
    }
    EXPECT_EQ(UI().rewardedAdButtonPercentage->interactable, c.offer);
    // The offer and the continue button exclude each other: while a video is offered, continue is
    // hidden at scale 0.
    EXPECT_EQ(Scale(UI().percentageContinueButton), c.offer ? 0.0f : 1.0f);
    if (!c.offer) {
      EXPECT_TRUE(UI().percentageContinueButton->interactable);
    }
    // The way to decline appears late, about 4 s in at most, and must stay hidden when there was
    // nothing to decline.
    tw.Seconds(3.5f);
    EXPECT_FLOAT_EQ(Scale(UI().noThanksButtonPercentage), c.offer ? 1.0f : 0.0f) << "after the remote delay";
  }
}

// The early count is an inclusive limit: with 3 levels left and a count of 3, the offer is the
// whole rest and the label promises the unlock.
TEST_F(UIManagerTest, TheEarlyUnlockOffersTheRestOfANearlyFullBar) {
  tw.services().analytics.SetRemoteValue("fillable_early_unlock_enabled", "true");
  tw.services().analytics.SetRemoteValue("fillable_early_unlock_level_count", "3");
  Win(2, 10);
  Bar().fillableDatas = {FillableData{"", 6, "Test Gun"}};
  Bar().progressionCount = 2;  // 3 of 6 after this level: 3 left, within the early count
  UI().ProgressSuccessPanel(0);
  tw.Seconds(0.5f);
  EXPECT_EQ(UI().fillOffer, 3);
  EXPECT_EQ(Label(UI().rewardedAdButtonPercentageText), UIManager::kUnlockNowLabel);
}

TEST_F(UIManagerTest, TheBoostVideoMovesTheBarAndTheLevelNumberOnceAndNeverPastTheWeapon) {
  tw.services().analytics.SetRemoteValue("fillable_early_unlock_enabled", "false");
  tw.services().analytics.SetRemoteValue("ui_fillable_offered_level", "2");
  // The bar stands at 5 of 10, so an offer of 2 fits without being cut.
  ShowBoostOffer(79);  // a short list still filling at level 79
  SceneController& scenes = *SceneController::Instance();
  ASSERT_EQ(UI().fillOffer, 2);
  tw.services().analytics.ClearRecords();
  UI().OpenRewardedVideoFillable();
  tw.driver().RunUntil([&] { return !Records("rewarded_video_button_percentage_finished_watching").empty(); }, 200);
  // The bar and the shown level number move by the same two steps: 5 to 7 and 79 to 81. The stored
  // level follows its own wrapping, so it cannot be compared with the shown one.
  EXPECT_EQ(Bar().progressionCount, 7);
  EXPECT_EQ(scenes.levelNoText, 81);
  EXPECT_EQ(Prefs::GetInt("LevelNo", 0), 75) << "past the last level the asset wraps as moving on does";
  const auto finished = Records("rewarded_video_button_percentage_finished_watching");
  EXPECT_EQ(IntParam(finished[0], "offered_fill_amount"), 2);
  EXPECT_EQ(IntParam(finished[0], "offered_fill_percentage"), 20);
  // The used offer disappears and the continue button takes its place, so the panel can be left
  // without another video.
  EXPECT_EQ(Scale(UI().rewardedAdButtonPercentage), 0.0f);
  EXPECT_EQ(Scale(UI().percentageContinueButton), 1.0f);
  EXPECT_EQ(UI().currentSectionNo, 1) << "section two stays until continue";

  // The offer was used up by the first report; a second one must not add two more.
  UI().HandleOnFillableVideoFinishedWatching();  // a second report
  EXPECT_EQ(Bar().progressionCount, 7);
  EXPECT_EQ(scenes.levelNoText, 81);
}

// A skipped video gives nothing, so the bar keeps the 5 from the won level. Unlike after a
// finished boost, the panel goes on to the last section without a tap.
TEST_F(UIManagerTest, AFailedBoostVideoMovesOnBySelf) {
  tw.services().ads.SetOutcome(AdOutcome::Skip);
  ShowBoostOffer(2);
  UI().OpenRewardedVideoFillable();
  tw.driver().RunUntil([&] { return !Records("rewarded_video_button_percentage_failed_watching").empty(); }, 200);
  EXPECT_EQ(Bar().progressionCount, 5);
  tw.Seconds(1.5f);
  EXPECT_EQ(UI().currentSectionNo, 2);
}

TEST_F(UIManagerTest, TheFailPanelComesInPieceByPiece) {
  LoadLevel(2);
  StartRun();
  int opened = 0;
  GameManager::Instance()->OnFailPanelOpened.Add([&] { ++opened; });
  UI().OpenFailPanel(0.5f);
  // The delay of 0.5 s is bracketed: at 0.4 s the event has not come, at 0.6 s it has, once.
  tw.Seconds(0.4f);
  EXPECT_EQ(opened, 0);
  tw.Seconds(0.2f);
  EXPECT_EQ(opened, 1);
  Transform& panel = UI().failPanel->transform();
  tw.Seconds(0.31f);  // 0.41 s into the entrance
  EXPECT_FLOAT_EQ(panel.GetChild(0)->gameObject().GetComponent<RectTransform>()->anchoredPosition.y, -150.0f);
  EXPECT_FLOAT_EQ(panel.GetChild(2)->localScale().x, 1.0f) << "the retry button at once";
  // Not yet grown 0.41 s into the entrance; by 0.81 s it has its full size and the panel takes
  // taps.
  EXPECT_LT(panel.GetChild(1)->localScale().x, 0.2f) << "the picture 0.4 s later";
  EXPECT_NEAR(UI().failPanel->GetComponent<Image>()->color.a, 0.8f, 1e-5f);
  tw.Seconds(0.4f);
  EXPECT_FLOAT_EQ(panel.GetChild(1)->localScale().x, 1.0f);
  EXPECT_TRUE(UI().failPanel->GetComponent<CanvasGroup>()->interactable);
}

TEST_F(UIManagerTest, TheStartButtonsShowFromTheirLevels) {
  // The shop shows from level 2. The bonus button shows from level 6, or from level 11 with the
  // skip value on, so levels 10 and 11 are the two sides of that limit.
  const struct {
    int level;
    bool skip;
    bool shop, bonus;
  } cases[] = {{1, false, false, false}, {2, false, true, false}, {5, false, true, false}, {6, false, true, true},
               {10, true, true, false},  {11, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.skip ? " skip" : ""));
    // Must be set before the level loads, as the buttons are checked right after it without
    // another frame.
    tw.services().analytics.SetRemoteValue("skip_to_shotgun", c.skip ? "true" : "false");
    LoadLevel(c.level);
    EXPECT_EQ(UI().shopButtonTransform->localScale().x, c.shop ? 1.0f : 0.0f);
    EXPECT_EQ(UI().bonusLevelButtonTransform->localScale().x, c.bonus ? 1.0f : 0.0f);
    EXPECT_EQ(UI().levelText->text(), "关卡 " + std::to_string(c.level));
    StartRun();
    tw.Seconds(0.5f);
    EXPECT_EQ(UI().shopButtonTransform->localScale().x, 0.0f) << "the run has begun";
  }
}

TEST_F(UIManagerTest, TheCoverLiftsOnTheNewLevelAndNeverShowsTheOldOneOnceDown) {
  LoadLevel(2);
  // Kept to tell the levels apart: the new level has another panel, so a change of pointer marks
  // the moment of the switch.
  Image* cover = UI()._levelTransitionPanel.Get();
  EXPECT_GT(cover->color.a, 0.5f) << "the first frame is covered";
  tw.Seconds(0.3f);
  EXPECT_FLOAT_EQ(cover->color.a, 0.0f);

  SceneController::Instance()->NextScene(0);
  float last = 0;  // the cover over the old level's last frame
  bool down = false;
  // At most 60 frames; if the switch does not come in that time, the check that the panel differs
  // fails below.
  for (int frame = 0; frame < 60; ++frame) {
    tw.Frames(1);
    UIManager* ui = UIManager::Instance();
    // Between two levels there may be no UIManager. The null counts as a change and ends the loop
    // too.
    Image* now = ui ? ui->_levelTransitionPanel.Get() : nullptr;
    if (now != cover) break;  // the next level is here
    // Tested before the flag is updated, so the frame that first reaches full cover passes and
    // each later frame of the old level must stay at 1.
    if (down) {
      ASSERT_FLOAT_EQ(now->color.a, 1.0f) << "frame " << frame << ": the old level shows through";
    }
    down = down || now->color.a >= 1.0f;
    // After the loop this holds the cover's strength in the last frame seen of the old level.
    last = now->color.a;
  }
  EXPECT_GT(last, 0.9f) << "the old level leaves under the cover";
  Image* fresh = UI()._levelTransitionPanel.Get();
  ASSERT_NE(fresh, cover);
  EXPECT_GT(fresh->color.a, 0.8f) << "the new level's first frames are covered";
  tw.Seconds(0.3f);
  EXPECT_FLOAT_EQ(fresh->color.a, 0.0f);
  EXPECT_EQ(SceneController::Instance()->LevelDisplayNo(), 3);
}

}  // namespace
}  // namespace rs::test
