// Stickmen on the track: the hand-over order with the start stickman, the
// registry's colours, rewards of broken targets.
#include <gmock/gmock.h>

#include "core/GameDataManager.h"
#include "gun/GunFixture.h"
#include "gun/StartStickman.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/Prefs.h"

namespace rs::test {
namespace {

// Tests how stickmen on the track join the gun, fit into its slots and take their colour from the
// registry. SetUp makes a stickman at the origin into the start stickman but does not initialise
// it, so a test can store preferences first and then call BootWithStart. Tests collect with
// Interract or Collect, let time run through tw, and read the outcome from the gun's
// collectedStickmen and the registry's list.
class StickmenTest : public GunFixture {
 protected:
  void SetUp() override {
    GunFixture::SetUp();
    CollectableStickman* s = NewStickman({0, 0, 0});
    start = s->gameObject().AddComponent<StartStickman>();
  }
  void BootWithStart() {
    start->Init();
    Boot();
  }
  Color ColorOf(const CollectableStickman& s) { return s.stickmanRenderer->color; }

  StartStickman* start = nullptr;
};

TEST_F(StickmenTest, TheStartStickmanJoinsRightAfterTheFirstStickman) {
  BootWithStart();
  CollectableStickman* first = NewStickman();
  first->Interract(guns->transform());
  ASSERT_EQ(held(), 2);
  EXPECT_EQ(gun()->collectedStickmen[0].Get(), first);
  EXPECT_EQ(gun()->collectedStickmen[1].Get(), start->stickman());
  EXPECT_FALSE(first->CollisionVolume()->enabled());
  EXPECT_FALSE(start->stickman()->CollisionVolume()->enabled());

  // Two are held before this, so one more makes 3; a start stickman joining again would make it 4.
  Collect(1);
  EXPECT_EQ(held(), 3) << "the start stickman joins once";
}

TEST_F(StickmenTest, WithTheUpgradeTheStartStickmanTakesTheSecondSlot) {
  // Has to be stored before booting: the test collects nothing itself, and the five held below
  // come from the boot.
  Prefs::SetInt("StickmanIncrementalLevel", 4);
  BootWithStart();
  tw.Seconds(0.15f);
  ASSERT_EQ(held(), 5);
  EXPECT_EQ(gun()->collectedStickmen[1].Get(), start->stickman());
}

TEST_F(StickmenTest, TheRegistryColoursTheActiveStickmenAtBoot) {
  struct Case {
    bool stored;
    int index;
    Color expected;
  } cases[] = {{false, 0, Color{0, 0, 1, 1}}, {true, 1, Color{1, 0, 0, 1}}};
  // The order of the cases counts: the first expects blue with no index stored, and the index the
  // second stores would otherwise still be there for it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    if (c.stored) Prefs::SetInt("StickmenColorIndex", c.index);
    CollectableStickman* standing = NewStickman();
    CollectableStickman* hidden = NewStickman();
    const Color authored = ColorOf(*hidden);
    hidden->gameObject().SetActive(false);
    registry->Init();
    EXPECT_EQ(ColorOf(*standing), c.expected);
    EXPECT_EQ(ColorOf(*hidden), authored) << "inactive stickmen are not registered";

    // Released by a broken target later: registered, colour kept.
    hidden->gameObject().SetActive(true);
    hidden->Activate();
    EXPECT_EQ(registry->stickmen.back().Get(), hidden);
    EXPECT_EQ(ColorOf(*hidden), authored);
  }
}

TEST_F(StickmenTest, RecolouringDropsDestroyedStickmen) {
  BootWithStart();
  CollectableStickman* gone = NewStickman();
  registry->Init();
  const size_t before = registry->stickmen.size();
  tw.world().DestroyImmediate(&gone->gameObject());
  // The destroyed stickman's entry is looked for only after this call, which must drop it and
  // still colour the ones that live.
  registry->ChangeStickmenColor(Color{0, 1, 0, 1});
  EXPECT_EQ(registry->stickmen.size(), before - 1);
  EXPECT_EQ(ColorOf(*start->stickman()), (Color{0, 1, 0, 1}));
}

TEST_F(StickmenTest, ASeatedStickmanTakesItsSlotsPoseSizeAndColour) {
  BootWithStart();
  gun()->stickmanDummies[0]->transform().SetLocalScale(Vector3::one() * 0.5f);  // a slot on a thin part
  Collect(1);
  CollectableStickman* s = gun()->collectedStickmen[0].Get();
  StickmanDummy* slot = gun()->stickmanDummies[0].Get();
  EXPECT_FALSE(s->stickmanAnimator->enabled());
  EXPECT_EQ(ColorOf(*s), slot->meshRenderer->color);
  EXPECT_FALSE(slot->meshRenderer->enabled()) << "the dummy is never drawn";
  // Animator and colour are checked at once; pose and size get 0.8 s, so the move and the landing
  // punch are over.
  tw.Seconds(0.8f);
  EXPECT_LT(Vector3::Distance(s->transform().localPosition(), slot->transform().localPosition()), 1e-4f);
  EXPECT_LT(Quaternion::Angle(s->transform().localRotation(), slot->transform().localRotation()), 0.01f);
  // Equal sizes keep the loop's index valid for both lists.
  ASSERT_EQ(s->rigParts.size(), slot->rigParts.size());
  for (size_t i = 0; i < s->rigParts.size(); ++i)
    EXPECT_LT(Quaternion::Angle(s->rigParts[i]->transform().localRotation(), slot->rigParts[i]->transform().localRotation()),
              0.01f);
  EXPECT_LT(Vector3::Distance(s->transform().localScale(), Vector3::one() * 0.5f), 1e-4f)
      << "the slot's size, and the landing punch ends where it began";
}

}  // namespace
}  // namespace rs::test
