// The weapon ladder: its rules after boot, moves up and down at the tier
// boundaries, the start stickmen, the stored weapon selection and bad data.
#include <gmock/gmock.h>

#include "economy/WeaponSelectionData.h"
#include "gun/GunFixture.h"
#include "platform/store/Prefs.h"

namespace rs::test {
namespace {

using ::testing::ElementsAre;

// Takes a ladder of three weapon tiers through boot, pickups, losses and skin swaps, and checks
// which tier holds the group afterwards. Stored preferences and level limits are set before the
// ladder is built, by Boot or, in the looping tests, by guns->Init alone. Stickmen come in through
// Collect and leave through LooseStickmen on the current gun, and the outcome is read from the
// manager and from the signals and log lines the fixture records. The loops call ClearLadder
// before each Init, because the tiers and the current index outlive a case.
class GunManagerTest : public GunFixture {};

TEST_F(GunManagerTest, BootBuildsTheLadderAndWritesAFreshRecord) {
  Boot();
  ASSERT_EQ(guns->guns.size(), 3u);
  EXPECT_EQ(guns->maxGunCount, 3);
  EXPECT_EQ(guns->maxGunIndex, 2);
  const int capacities[] = {5, 10, 16};
  // Each tier starts one above the capacity of the tier below: 5 + 1 = 6 and 10 + 1 = 11. The
  // bottom tier has no minimum.
  const int minimums[] = {0, 6, 11};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(guns->guns[i]->capacity(), capacities[i]) << "tier " << i;
    EXPECT_EQ(guns->guns[i]->minStickmenCount, minimums[i]) << "tier " << i;
    EXPECT_EQ(guns->guns[i]->transform().parent(), &guns->transform());
  }
  EXPECT_EQ(gun(), guns->guns[0].Get());
  EXPECT_EQ(guns->currentGunIndex, 0);
  EXPECT_EQ(guns->maxCollectableStickmanCount, 16);
  EXPECT_EQ(Prefs::GetString("WeaponSelectionData"), R"({"weaponFlags":[0,0,0],"isSkinUnlockedFlags":[0,0,0]})");
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GunManagerTest, MovesUpAtAFullTierAndDownBelowItsMinimum) {
  Boot();
  Collect(5);
  EXPECT_EQ(guns->currentGunIndex, 0);
  EXPECT_EQ(held(), 5);
  EXPECT_TRUE(gunChanges.empty());
  // Taken before the first tier change, so the comparison below shows that the move itself set the
  // new height.
  const float editorHeight = capsule->height();

  Collect(1);
  EXPECT_EQ(guns->currentGunIndex, 1);
  EXPECT_EQ(gun(), guns->guns[1].Get());
  EXPECT_EQ(held(), 6);
  EXPECT_TRUE(guns->guns[0]->collectedStickmen.empty());
  EXPECT_THAT(gunChanges, ElementsAre(1));
  EXPECT_NE(capsule->height(), editorHeight);
  // The height is the entry of weponLenghts for the new tier, {2, 4, 6}[1] = 4, and the centre
  // lies half of that ahead, at z = 2.
  EXPECT_EQ(capsule->height(), 4.0f);
  EXPECT_EQ(capsule->center(), (Vector3{0, 1, 2}));
  // The group is re-seated in the new tier's slots.
  EXPECT_EQ(gun()->collectedStickmen[5]->transform().parent(), gun()->stickmanDummies[5]->transform().parent());

  // 6 - 1 = 5 is below the minimum of 6, so one loss undoes the move. gun() is asked again each
  // time because a move changes the current gun.
  gun()->LooseStickmen(1);
  EXPECT_EQ(guns->currentGunIndex, 0);
  EXPECT_EQ(held(), 5);
  EXPECT_THAT(gunChanges, ElementsAre(1, 0));
  EXPECT_EQ(capsule->height(), 2.0f);
}

// 12 - 9 = 3 is below the minimums of both upper tiers, 11 and 6. The group goes straight to the
// bottom, with one signal for the tier it ends in and none for the tier it passes.
TEST_F(GunManagerTest, ABigLossFallsSeveralTiersAtOnce) {
  Boot();
  Collect(12);
  ASSERT_EQ(guns->currentGunIndex, 2);
  // Drops the signals of the way up, so that only the fall is compared.
  gunChanges.clear();
  gun()->LooseStickmen(9);
  EXPECT_EQ(guns->currentGunIndex, 0);
  EXPECT_EQ(held(), 3);
  EXPECT_THAT(gunChanges, ElementsAre(0));
}

TEST_F(GunManagerTest, AStickmanBeyondTheTopTierIsACoin) {
  Boot();
  Collect(16);
  ASSERT_EQ(held(), 16);
  CollectableStickman* extra = NewStickman();
  // The Ref turns false once the object is destroyed, whereas the raw pointer must not be used
  // after the frame below.
  Ref<GameObject> extraObject(&extra->gameObject());
  extra->Interract(guns->transform());
  tw.Frames(1);
  EXPECT_EQ(held(), 16);
  EXPECT_EQ(guns->currentGunIndex, 2);
  EXPECT_FALSE(extraObject) << "the stickman is destroyed";
  EXPECT_EQ(Count(infos, "worth a coin"), 1);
}

TEST_F(GunManagerTest, StartStickmenOfTheUpgradeArriveATenthOfASecondIn) {
  Prefs::SetInt("StickmanIncrementalLevel", 4);
  Boot();
  EXPECT_EQ(held(), 0);
  tw.Seconds(0.05f);
  EXPECT_EQ(held(), 0);
  tw.Seconds(0.1f);
  EXPECT_EQ(held(), 4);

  // No frame runs between the signal and the check: the fifth stickman is seated at once, in the
  // last of the small tier's five slots.
  game->OnStickmanCountUpgraded.Invoke();
  EXPECT_EQ(held(), 5);
  EXPECT_EQ(gun()->collectedStickmen[4]->transform().parent(), gun()->stickmanDummies[4]->transform().parent());
}

TEST_F(GunManagerTest, TheStoredSelectionIsRepairedExtendedAndObeyed) {
  struct Case {
    const char* stored;
    const char* written;
    const char* tier1Name;
    bool logged;
  } cases[] = {
      {R"({"weaponFlags":[0],"isSkinUnlockedFlags":[1]})", R"({"weaponFlags":[0,0,0],"isSkinUnlockedFlags":[1,0,0]})",
       "Medium", false},
      {R"({"weaponFlags":[0,1,0],"isSkinUnlockedFlags":[0,1,0]})",
       R"({"weaponFlags":[0,1,0],"isSkinUnlockedFlags":[0,1,0]})", "Medium Skin", false},
      // Entries for weapons that do not exist are dropped.
      {R"({"weaponFlags":[0,1,0,1],"isSkinUnlockedFlags":[0,1,0,1,1]})",
       R"({"weaponFlags":[0,1,0],"isSkinUnlockedFlags":[0,1,0]})", "Medium Skin", true},
      // A flag is 0 or 1; anything else reads as 0 (plain, locked).
      {R"({"weaponFlags":[0,2,0],"isSkinUnlockedFlags":[1,-1,7]})",
       R"({"weaponFlags":[0,0,0],"isSkinUnlockedFlags":[1,0,0]})", "Medium", true},
      {"not json", R"({"weaponFlags":[0,0,0],"isSkinUnlockedFlags":[0,0,0]})", "Medium", true},
      {R"({"weaponFlags":["a"],"isSkinUnlockedFlags":[0]})", R"({"weaponFlags":[0,0,0],"isSkinUnlockedFlags":[0,0,0]})",
       "Medium", true},
      {R"({"weaponFlags":[0,1,0]})", R"({"weaponFlags":[0,0,0],"isSkinUnlockedFlags":[0,0,0]})", "Medium", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Goes into the store before Init, which reads the record, repairs it and writes it back.
    tw.store().SetString("WeaponSelectionData", c.stored);
    errors.clear();
    ClearLadder();
    guns->Init();
    EXPECT_EQ(Prefs::GetString("WeaponSelectionData"), c.written);
    ASSERT_EQ(guns->guns.size(), 3u);
    // A weapon flag of 1 picks the skinned template for that tier. The flag 2 in the fourth case
    // reads as 0, so the plain weapon is made.
    EXPECT_EQ(guns->guns[1]->gunName, c.tier1Name);
    // One error covers the whole record, however many entries are bad. A record that is merely too
    // short is extended without an error.
    EXPECT_EQ(Count(errors, "WeaponSelectionData"), c.logged ? 1 : 0);
  }
}

// A tier that cannot be made ends the ladder there, even if a later template is good: with
// "Missing" in the middle, "Large" is left out and one tier remains.
TEST_F(GunManagerTest, ALadderShortOfTheLevelEndsAtTheLastTierThatCouldBeMade) {
  struct Case {
    std::vector<std::string> plain;
    std::vector<std::string> skinned;
    const char* stored;
    size_t tiers;
    const char* error;
  } cases[] = {
      {{"Small", "Medium"}, {"Small", "MediumSkin"}, "Null", 2, "only 2 weapon templates"},
      {{"Small", "Missing", "Large"}, {"Small", "Missing", "Large"}, "Null", 1, "cannot be loaded"},
      {{"Small", "Hollow", "Large"}, {"Small", "Hollow", "Large"}, "Null", 1, "has no stickman slots"},
      // A skinned weapon that cannot be used falls back to the plain one.
      {{"Small", "Medium", "Large"}, {"Small", "Hollow", "Large"}, R"({"weaponFlags":[0,1,0],"isSkinUnlockedFlags":[0,1,0]})",
       3, "falls back to its plain weapon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    ClearLadder();
    // Stored anew for each case, since Init writes a record of its own that the next case would
    // otherwise read.
    tw.store().SetString("WeaponSelectionData", c.stored);
    guns->gunAssets = Paths(c.plain);
    guns->gunAssetsWithSkins = Paths(c.skinned);
    errors.clear();
    guns->Init();
    ASSERT_EQ(guns->guns.size(), c.tiers);
    // The check can fail with no errors logged, so the message tests for an empty list before it
    // calls front().
    EXPECT_GE(Count(errors, c.error), 1) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(guns->maxGunIndex, static_cast<int>(c.tiers) - 1);
    EXPECT_EQ(guns->maxCollectableStickmanCount, guns->Capacity(guns->maxGunIndex));
    Collect(guns->maxCollectableStickmanCount + 1);  // one over: a coin, never a crash
    EXPECT_EQ(held(), guns->maxCollectableStickmanCount);
    EXPECT_EQ(guns->currentGunIndex, guns->maxGunIndex);
    // Leaves one stickman, fewer than the 6 that the second tier needs, so a ladder of any height
    // comes back to its bottom tier.
    gun()->LooseStickmen(held() - 1);
    EXPECT_EQ(guns->currentGunIndex, 0);
  }
}

TEST_F(GunManagerTest, ASkinForTheCurrentTierReseatsTheGroup) {
  Boot();
  Collect(7);
  ASSERT_EQ(guns->currentGunIndex, 1);
  std::vector<Ref<CollectableStickman>> before = gun()->collectedStickmen;
  Ref<Gun> old = gun();
  guns->ReplaceGunWithSkin(1);
  tw.Frames(1);
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->gameObject().activeSelf()) << "the plain tier is switched off at once";
  tw.Seconds(1.0f);
  EXPECT_FALSE(old) << "and destroyed when its last shots have landed";
  EXPECT_EQ(gun()->gunName, "Medium Skin");
  EXPECT_EQ(guns->guns[1].Get(), gun());
  EXPECT_EQ(gun()->collectedStickmen, before);
  // The new gun takes over the minimum of the tier it replaces.
  EXPECT_EQ(gun()->minStickmenCount, 6);
  for (const Ref<CollectableStickman>& s : before) EXPECT_TRUE(s) << "the stickmen survive the swap";
}

// Winning a higher tier moves the group there at once. The two stickmen held need 11 - 2 = 9 gifts
// to reach the tier's minimum.
TEST_F(GunManagerTest, ASkinForAHigherTierIsFilledWithGifts) {
  Boot();
  Collect(2);
  guns->ReplaceGunWithSkin(2);
  EXPECT_EQ(guns->currentGunIndex, 2);
  EXPECT_EQ(gun()->gunName, "Large Skin");
  EXPECT_EQ(held(), 11) << "gifts up to the first count of the won tier";
}

TEST_F(GunManagerTest, ASkinForALowerTierWaitsInTheLadder) {
  Boot();
  Collect(7);
  Ref<Gun> holder = gun();
  Ref<Gun> oldBottom = guns->guns[0];
  guns->ReplaceGunWithSkin(0);
  tw.Seconds(1.1f);
  EXPECT_FALSE(oldBottom);
  EXPECT_TRUE(guns->guns[0]);
  EXPECT_EQ(gun(), holder.Get()) << "the group keeps its tier";
  EXPECT_EQ(held(), 7);
  EXPECT_EQ(guns->guns[0]->minStickmenCount, 0);
  // 7 - 3 = 4 is below 6, so the group moves down into the gun that replaced the old bottom tier.
  gun()->LooseStickmen(3);
  EXPECT_EQ(gun(), guns->guns[0].Get()) << "coming down, the group takes the new tier";
  EXPECT_EQ(held(), 4);
}

TEST_F(GunManagerTest, GiftsForASkinAboveTheLevelsTopStopAtTheGroupsMost) {
  // Must be set before Boot. The level's top tier limits the group to Capacity(1) = 10, though
  // three guns are built, and the won tier would need 11.
  level->maxGunIndex = 1;
  guns->isAllWeaponsUnlocked = true;  // all templates made, more than the level allows
  Boot();
  ASSERT_EQ(guns->guns.size(), 3u);
  ASSERT_EQ(guns->maxCollectableStickmanCount, 10);
  guns->ReplaceGunWithSkin(2);
  EXPECT_EQ(held(), 10);
  EXPECT_EQ(guns->currentGunIndex, 1);
  EXPECT_EQ(gun(), guns->guns[1].Get()) << "the group keeps its tier";
  EXPECT_EQ(guns->guns[2]->gunName, "Large Skin");
}

}  // namespace
}  // namespace rs::test
