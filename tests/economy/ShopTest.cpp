// The shop scene: the rows the weapon-unlock bar has reached, the action of the
// inspected variant, equipping, the skin video with each of its endings and the
// upgrade it grants, the stored record's exact text after each step, a stored
// record that is not what it should be, and the ladder the game builds from it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SimScript.h"
#include "core/SceneController.h"
#include "economy/GunSelector.h"
#include "economy/ShopManager.h"
#include "economy/SkinSelector.h"
#include "economy/WeaponSelectionData.h"
#include "gun/GunManager.h"
#include "gun/WeaponGenerator.h"
#include "platform/backends/local/LocalAds.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/FloatingText.h"
#include "support/TestWorld.h"

namespace rs::test {
namespace {

// The number of shop rows and the length of both flag lists in the stored record; weapons are
// numbered 0 to 14.
constexpr int kWeapons = 15;

// A record's stored text: 15 flags each, 1 at the weapons listed.
std::string Flags(std::vector<int> ones) {
  // Flags({1}) gives "[0,1,0,...,0]" without spaces, since the tests compare the stored text
  // character for character. The order of `ones` and repeats in it make no difference, and an
  // index outside 0 to 14 sets nothing.
  std::string out = "[";
  for (int i = 0; i < kWeapons; ++i) {
    bool one = false;
    for (int k : ones) one = one || k == i;
    out += std::string(i ? "," : "") + (one ? "1" : "0");
  }
  return out + "]";
}
// The key order is part of the expected text. In the first list 1 means the weapon's skin is
// equipped and 0 its base, so Record({}, {1}) is the revolver's skin unlocked but not worn.
std::string Record(std::vector<int> equipped, std::vector<int> unlocked) {
  return R"({"weaponFlags":)" + Flags(std::move(equipped)) + R"(,"isSkinUnlockedFlags":)" + Flags(std::move(unlocked)) + "}";
}

// Opens the real shop scene on prepared Prefs and drives it by script lines, collecting the error
// log lines on the way.
class ShopTest : public ::testing::Test {
 protected:
  // The sink captures `this`, so it may not outlive the fixture. The one-second video ends well
  // inside the 120 frames the video test steps through.
  ShopTest() {
    sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
    tw.services().ads.SetShowDuration(1.0);
  }
  // Runs before the members are destroyed, so lines logged while the world closes no longer reach
  // `errors`.
  ~ShopTest() override { Log::RemoveSink(sink_); }

  /// The shop opened with the bar at weapon `reached` and `stored` as the record
  /// (nullptr: none stored).
  void Open(int reached, const char* stored) {
    // Both values are stored before the scene loads, because the rows take their state from them
    // as the shop starts. With nullptr the record's key is left as it is, not deleted.
    Prefs::SetInt("FillableCurrentWeaponIndex", reached);
    if (stored) Prefs::SetString("WeaponSelectionData", stored);
    ASSERT_TRUE(tw.LoadScene("Shop"));
    tw.Frames(2);
    // A failed ASSERT returns from Open only, with the test marked as failed; it also requires
    // Open to return void.
    ASSERT_NE(ShopManager::Instance(), nullptr);
    ASSERT_EQ(Shop().skinSelectors.size(), static_cast<size_t>(kWeapons));
  }
  // Needs an open shop: the instance is dereferenced unchecked, here and through Row().
  ShopManager& Shop() { return *ShopManager::Instance(); }
  SkinSelector& Row(int i) { return *Shop().skinSelectors[static_cast<size_t>(i)]; }
  std::string Stored() { return Prefs::GetString("WeaponSelectionData"); }
  // An object that is not set counts as not shown.
  bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
  /// Runs script lines; their error, empty when each passed.
  std::string Run(const std::string& text) {
    // A line that does not parse stops the script before anything runs. The "?" keeps a failure
    // without a text apart from the empty string that means success.
    SimScript script;
    std::string error;
    if (!script.Parse(text, error) || !script.Run(tw.driver(), error)) return error.empty() ? "?" : error;
    return {};
  }
  // Names of the custom events among the last 100 records; other kinds, such as money
  // transactions, are left out.
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const AnalyticsRecord& r : tw.services().analytics.LastRecords(100))
      if (r.kind == "custom") names.push_back(r.name);
    return names;
  }

  TestWorld tw;
  // Lines logged at Error level since the fixture was built or the list was last cleared.
  std::vector<std::string> errors;

 private:
  // The handle from AddSink that the destructor gives back.
  int sink_ = 0;
};

// The three positions cover one open row, some, and all of them. The weapon the bar stands at is
// itself open: with 2, rows 0 to 2 are active and 3 to 14 locked.
TEST_F(ShopTest, RowsBeyondTheUnlockBarAreLockedForTheVisit) {
  for (int reached : {0, 2, 14}) {
    SCOPED_TRACE(reached);
    Open(reached, Record({}, {}).c_str());
    for (int i = 0; i < kWeapons; ++i) {
      SkinSelector& row = Row(i);
      const bool locked = i > reached;
      EXPECT_EQ(row.skinSelectorState, locked ? SkinSelectorState::Locked : SkinSelectorState::Active) << i;
      EXPECT_EQ(row.upButton->interactable, !locked) << i;
      EXPECT_EQ(row.downButton->interactable, !locked) << i;
      EXPECT_EQ(Shown(row.upButtonLockedImage), locked) << i;
      EXPECT_EQ(Shown(row.upButtoncontent[0]), locked) << i << ": the silhouette";
      EXPECT_EQ(Shown(row.upButtoncontent[1]), !locked) << i << ": the picture";
      EXPECT_EQ(Shown(row.upButtonEquippedObject), !locked) << i << ": the base is equipped";
      // gunNames has two entries per weapon, the base at 2 * i and the skin after it, so row 2
      // shows entry 4.
      EXPECT_EQ(row.gunTypeText->text(), locked ? SkinSelector::kUnknownCaption : GunSelector::Instance()->gunNames[2 * i]) << i;
      if (locked) {
        EXPECT_EQ(row.upButtoncontent[0]->GetComponent<Image>()->color, (Color{0.15f, 0.15f, 0.15f, 0.4f}));
        EXPECT_NE(Run("press " + WeaponGenerator::TierNames()[i] + "SkinButton"), "") << "a locked row takes no tap";
      }
    }
  }
}

// Walks through the three actions a variant can offer: nothing for the equipped one, the video for
// a locked skin, and equipping for an unlocked one. shownIndex counts base and skin in turn, so
// the revolver's skin is 2 * 1 + 1 = 3.
TEST_F(ShopTest, InspectingAVariantOffersItsActionAndEquippingStoresIt) {
  // The revolver's skin is unlocked but not equipped; the pistol's is locked.
  const std::string start = Record({}, {1});
  Open(2, start.c_str());
  EXPECT_EQ(Stored(), start);
  EXPECT_EQ(GunSelector::Instance()->shownIndex(), 0) << "the first weapon, as equipped";
  ShopManager& shop = Shop();

  // Every inspection writes the record again, even when nothing changed.
  Prefs::SetString("WeaponSelectionData", "stale");
  // "stale" was put there so that a rewrite with the old content can be told from no write.
  ASSERT_EQ(Run("press PistolBaseButton"), "");
  EXPECT_EQ(shop.buttonType, ButtonType::None) << "the equipped base";
  EXPECT_EQ(Stored(), start);

  ASSERT_EQ(Run("press PistolSkinButton\nexpect visible VideoButton\nexpect hidden EquipButton"), "");
  EXPECT_EQ(shop.buttonType, ButtonType::Unlock);
  EXPECT_EQ(GunSelector::Instance()->shownIndex(), 1);
  EXPECT_EQ(GunSelector::Instance()->gunBuffText->text(), "+2 收入");

  ASSERT_EQ(Run("press RevolverSkinButton\nexpect visible EquipButton\nexpect hidden VideoButton"), "");
  EXPECT_EQ(shop.buttonType, ButtonType::Equip);
  EXPECT_EQ(GunSelector::Instance()->shownIndex(), 3);
  EXPECT_EQ(GunSelector::Instance()->gunBuffText->text(), "+2 伤害");
  ASSERT_EQ(Run("press EquipButton\nexpect hidden EquipButton"), "");
  EXPECT_EQ(Stored(), Record({1}, {1}));
  EXPECT_EQ(Row(1).selectedSkinIndex, 1);
  EXPECT_TRUE(Shown(Row(1).downButtonEquippedObject));
  EXPECT_FALSE(Shown(Row(1).upButtonEquippedObject));

  // Back to the base: another usable variant, equipped in turn.
  ASSERT_EQ(Run("press RevolverBaseButton\npress EquipButton"), "");
  // Equipping the base clears only the first list; the skin stays unlocked.
  EXPECT_EQ(Stored(), Record({}, {1}));
  // Time for the name to be typed out and the row's buttons to reach their sizes: 280 for the base
  // now chosen, 270 for the skin.
  tw.Seconds(0.5f);
  EXPECT_EQ(GunSelector::Instance()->gunNameDisplayText->text(), "Revolver") << "typed in full";
  EXPECT_EQ(Row(1).upButton->gameObject().GetComponent<RectTransform>()->sizeDelta, (Vector2{280, 280}));
  EXPECT_EQ(Row(1).downButton->gameObject().GetComponent<RectTransform>()->sizeDelta, (Vector2{270, 270}));
  // front() is evaluated only when the check fails, and then the list is not empty.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Only a finished video unlocks and equips the skin and raises the range level by 2, from 3 to 5.
// A skipped or failed one logs the failure and shows the message; with no video to show, the
// message comes without a failure event.
TEST_F(ShopTest, TheSkinVideoUnlocksOnlyWhenWatched) {
  const struct {
    AdOutcome outcome;
    bool available;
    std::string record;
    int rangeLevel;
    std::vector<std::string> events;
    bool message;
  } cases[] = {
      {AdOutcome::Finish, true, Record({2}, {2}), 5,
       {SkinSelector::kTappedEvent, SkinSelector::kFinishedEvent}, false},
      {AdOutcome::Skip, true, Record({}, {}), 3, {SkinSelector::kTappedEvent, SkinSelector::kFailedEvent}, true},
      {AdOutcome::Fail, true, Record({}, {}), 3, {SkinSelector::kTappedEvent, SkinSelector::kFailedEvent}, true},
      {AdOutcome::Finish, false, Record({}, {}), 3, {SkinSelector::kTappedEvent}, true},
  };
  for (const auto& c : cases) {
    // Names the round by outcome and availability in one number, the last digit being 1 when a
    // video is available.
    SCOPED_TRACE(static_cast<int>(c.outcome) * 10 + c.available);
    Prefs::SetInt("EndRangeIncrementalLevel", 3);
    tw.services().ads.SetOutcome(c.outcome);
    tw.services().ads.SetRewardedVideoAvailable(c.available);
    Open(4, Record({}, {}).c_str());
    // After Open, so that only events from the taps are counted.
    tw.services().analytics.ClearRecords();
    // The Uzi, the third weapon: its skin grants level-end range.
    ASSERT_EQ(Run("press UziSkinButton\npress VideoButton"), "");
    if (c.available) EXPECT_EQ(Shop().buttonType, ButtonType::None) << "the buttons wait for the video";
    // The message lives a second: look for it while the video ends.
    bool message = false;
    // Looked for on each frame, since by the end of the loop the message may be gone again.
    for (int frame = 0; frame < 120; ++frame) {
      tw.Frames(1);
      const FloatingText* floating = FloatingText::Instance();
      message = message || (floating && floating->currentCollectingText &&
                            floating->currentCollectingText->text() == RewardedRequest::kAdNotLoaded);
    }
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(Stored(), c.record);
    EXPECT_EQ(Prefs::GetInt("EndRangeIncrementalLevel"), c.rangeLevel);
    EXPECT_EQ(Prefs::GetInt("IncomeIncrementalLevel"), 0);
    EXPECT_EQ(Prefs::GetInt("EndDamageIncrementalLevel"), 0);
    EXPECT_EQ(EventNames(), c.events);
    const auto tapped = tw.services().analytics.RecordsNamed(SkinSelector::kTappedEvent);
    ASSERT_EQ(tapped.size(), 1u);
    // 4 is the Uzi's base model, two per weapon and the Uzi at index 2.
    EXPECT_EQ(tapped[0].line.find(R"("skin_index":4)") != std::string::npos, true) << tapped[0].line;
    const bool unlocked = c.record != Record({}, {});
    EXPECT_EQ(Shown(Row(2).rewardedVideoVisualContent), !unlocked);
    EXPECT_EQ(Shown(Row(2).downButtonEquippedObject), unlocked);
    // Drops the record and the upgrade levels, so a grant from this round cannot show up in the
    // next.
    Prefs::DeleteAll();
  }
}

// The three upgrades repeat along the weapons: income, damage, range, then income again. Model 26
// belongs to weapon 13, and 13 % 3 = 1 is damage. A base model has no caption.
TEST_F(ShopTest, TheUnlockGrantAndTheBuffCaptionFollowTheWeapon) {
  // gunIndex is the row's base model among the preview's two per weapon: the weapon is
  // gunIndex / 2, and its skin's model gunIndex + 1 names the same upgrade.
  const struct {
    int gunIndex;
    const char* key;
    const char* caption;
  } cases[] = {{0, "IncomeIncrementalLevel", "+2 收入"},     {2, "EndDamageIncrementalLevel", "+2 伤害"},
               {4, "EndRangeIncrementalLevel", "+2 范围"},   {6, "IncomeIncrementalLevel", "+2 收入"},
               {26, "EndDamageIncrementalLevel", "+2 伤害"}, {28, "EndRangeIncrementalLevel", "+2 范围"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(SkinSelector::GrantedUpgradeKey(c.gunIndex), c.key) << c.gunIndex;
    EXPECT_EQ(GunSelector::BuffCaption(c.gunIndex + 1), c.caption) << c.gunIndex;
    EXPECT_EQ(GunSelector::BuffCaption(c.gunIndex), "") << c.gunIndex;
  }
  // A level at the int32 top stays there.
  Open(0, Record({}, {}).c_str());
  // Calls the handler directly, without a video: the grant of 2 would go one past the top and has
  // to stop at INT32_MAX.
  Prefs::SetInt("IncomeIncrementalLevel", INT32_MAX - 1);
  Row(0).HandleOnSkinRewardedVideoFinishedWatching();
  EXPECT_EQ(Prefs::GetInt("IncomeIncrementalLevel"), INT32_MAX);
}

// With one character typed, "U" stands and "z" and "i" are digits, while the text keeps its 12
// bytes. Tags do not count as typed: "Uzi 9" has 5 characters, so 5 gives the full text.
TEST_F(ShopTest, TheNameIsTypedInOverScrambledDigits) {
  const std::string frame = GunSelector::TypingFrame("<b>Uzi</b> 9", 1);
  ASSERT_EQ(frame.size(), std::string("<b>Uzi</b> 9").size());
  EXPECT_EQ(frame.substr(0, 4), "<b>U");
  // isdigit is defined only for unsigned char values and EOF, hence the casts.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(frame[4])) && std::isdigit(static_cast<unsigned char>(frame[5])));
  EXPECT_EQ(frame.substr(6, 5), "</b> ") << "tags are kept whole and spaces stay";
  EXPECT_EQ(GunSelector::TypingFrame("<b>Uzi</b> 9", 5), "<b>Uzi</b> 9");
  // Counts characters, not bytes: two Chinese ones, the space and the 9.
  EXPECT_EQ(GunSelector::TypedLength("关卡 <color=red>9</color>"), 4);
}

// Unreadable text or a missing list resets the whole record, even flags that were there. Short
// lists are filled with zeros without an error. Long ones lose what lies past weapon 14, so of the
// ones at 14 and 15 only the first stays. A value other than 0 or 1 becomes 0, with one error line
// for the whole record.
TEST_F(ShopTest, ABadRecordIsRepairedOnceAndTheGunReadsTheSame) {
  const struct {
    const char* stored;
    std::string repaired;
    int errorLines;
  } cases[] = {
      {"not json", Record({}, {}), 1},
      {R"({"weaponFlags":[0,1]})", Record({}, {}), 1},
      {R"({"weaponFlags":[0,1],"isSkinUnlockedFlags":[1,1,0]})", Record({1}, {0, 1}), 0},
      {R"({"weaponFlags":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1],"isSkinUnlockedFlags":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1]})",
       Record({}, {14}), 1},
      {R"({"weaponFlags":[2,1,-1],"isSkinUnlockedFlags":[1,1,7]})", Record({1}, {0, 1}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each round starts without the record and the error lines of the one before, as the lines are
    // counted exactly.
    Prefs::DeleteAll();
    errors.clear();
    Open(14, c.stored);
    EXPECT_EQ(Stored(), c.repaired);
    EXPECT_EQ(static_cast<int>(errors.size()), c.errorLines) << (errors.empty() ? "" : errors.front());
    // The gun reads the repaired record as it is, with nothing more to say.
    errors.clear();
    WeaponSelectionData::Found found{};
    // Found::Read and an empty error list show that the shop stored its repair, leaving the second
    // reader nothing to mend.
    EXPECT_EQ(JsonRecord::ToText(WeaponSelectionData::Load(kWeapons, "GunManager", &found)), c.repaired);
    EXPECT_EQ(found, WeaponSelectionData::Found::Read);
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(ShopTest, WithoutARecordTheRowsKeepTheirDefaults) {
  // Relies on no record being in Prefs, as Open does not remove one.
  Open(1, nullptr);
  for (int i = 0; i < kWeapons; ++i) EXPECT_EQ(Row(i).selectedSkinIndex, 0);
  EXPECT_EQ(Stored(), Record({}, {})) << "the first inspection writes the record";
}

// Weapons 0 and 2 wear their skins and so appear under the skins' names, while weapon 1 keeps its
// base. Building the ladder leaves the record as it was.
TEST_F(ShopTest, TheGameBuildsItsLadderWithTheEquippedSkins) {
  Prefs::SetString("WeaponSelectionData", Record({0, 2}, {0, 2}));
  SceneController::StoreReachedLevel(80);  // the last levels allow every tier
  ASSERT_TRUE(tw.LoadScene("Game"));
  GunManager* guns = GunManager::Instance();
  ASSERT_NE(guns, nullptr);
  ASSERT_GE(guns->guns.size(), 3u);
  EXPECT_EQ(guns->guns[0]->gunName, "Gold Pistol");
  EXPECT_EQ(guns->guns[1]->gunName, "Revolver");
  EXPECT_EQ(guns->guns[2]->gunName, "Neon Uzi");
  EXPECT_EQ(guns->guns[0]->capacity(), 3) << "a skin has its weapon's slots";
  EXPECT_EQ(Stored(), Record({0, 2}, {0, 2}));
  // Only error lines that mention GunManager fail the test; others are let pass.
  for (const std::string& e : errors) EXPECT_EQ(e.find("GunManager"), std::string::npos) << e;
}

// The two frames after the press give the scene change time to happen before the active scene is
// read.
TEST_F(ShopTest, TheBackButtonReturnsToTheGame) {
  Open(0, Record({}, {}).c_str());
  ASSERT_EQ(Run("press BackButton\nframes 2"), "");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
}

}  // namespace
}  // namespace rs::test
