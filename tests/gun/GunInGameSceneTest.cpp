// The gun in the game scene: the ladder built at boot, a stickman on the track
// touched by the running player joining with the start stickman, the weapon bar.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "gun/CollectableStickman.h"
#include "gun/GunManager.h"
#include "gun/GunProgressionSlide.h"
#include "gun/StartStickman.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace rs::test {
namespace {

TEST(GunInGameScene, ATouchedStickmanJoinsWithTheStartStickman) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadScene("Game"));
  GunManager* guns = GunManager::Instance();
  ASSERT_NE(guns, nullptr);
  ASSERT_FALSE(guns->guns.empty());
  EXPECT_EQ(guns->currentGun->gunName, "Pistol");
  EXPECT_EQ(guns->maxCollectableStickmanCount, guns->Capacity(guns->maxGunIndex));

  GameObject* standing = tw.Instantiate("prefabs/CollectableStickman");
  ASSERT_NE(standing, nullptr);
  standing->transform().SetPosition({0, 0, 2});
  tw.Frames(1);
  tw.Touch(540, 700);  // the start area: the run begins
  tw.Seconds(1.5f);
  tw.Release();

  Gun* gun = guns->currentGun.Get();
  ASSERT_EQ(gun->count(), 2);
  EXPECT_EQ(gun->collectedStickmen[0].Get(), standing->GetComponent<CollectableStickman>());
  EXPECT_EQ(gun->collectedStickmen[1].Get(), StartStickman::Instance()->stickman());
  EXPECT_TRUE(standing->transform().IsChildOf(guns->transform())) << "seated in the gun";
  GunProgressionSlide* bar = GunProgressionSlide::Instance();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->weaponNameText->text(), "Pistol");
  EXPECT_EQ(bar->sliderTrasform->transform().childCount(), guns->maxCollectableStickmanCount + 1);
}

}  // namespace
}  // namespace rs::test
