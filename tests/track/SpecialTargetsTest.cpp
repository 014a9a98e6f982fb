// The special targets: the barrel's blast and its chains, the skin case's wobble
// and skin, the safe's valve and payout, the escaping giant's run and the
// stickmen it sheds, and the hit-point wall; each breaks once, whatever hits it
// after.
#include <cmath>

#include "core/RemoteConfigManager.h"
#include "levelend/EndRoad.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/Extentions.h"
#include "platform/tween/Tween.h"
#include "track/BreakbableWall.h"
#include "track/Collectable.h"
#include "track/EscapingGiant.h"
#include "track/ExplosiveBarrel.h"
#include "track/Safe.h"
#include "track/SkinCase.h"
#include "track/TrackFixture.h"

namespace rs::test {
namespace {

// Targets are built inactive, given their fields, then woken and damaged directly or run into by
// the player. Damage lowers health; once it is used up the target breaks, pays out its rewards or
// blasts its neighbours, and ignores later hits. The derived giant fixture adds what a running,
// shrinking target needs. Many checks come in pairs, one straight after the call for what happens
// at once and one after some time for what is animated or destroyed later.
class SpecialTargetsTest : public TrackFixture {
 protected:
  // A target of kind T at `at` on the obstacle layer: a 2-unit trigger box, a model
  // and a hit-point text.
  template <class T>
  T* Target(const std::string& name, Vector3 at, int health) {
    GameObject* go = Box(name, at, {2, 2, 2}, kObstacleLayer);
    // Components added to an inactive object wait for their creation step, so the test can still
    // set fields before calling Woken.
    go->SetActive(false);
    GameObject* model = tw.world().CreateObject("Model", &go->transform());
    model->transform().SetLocalPosition({0, 1, 0});
    model->AddComponent<MeshRenderer>()->color = Color{0.8f, 0.2f, 0.2f, 1};
    T* t = go->AddComponent<T>();
    t->health = health;
    t->breakableObstacleModel = &model->transform();
    t->healthText = Text(go->transform());
    return t;
  }
  // Waking runs the creation step and Init follows, so fields must be final before this call. The
  // same pointer comes back to allow chaining.
  template <class T>
  T* Woken(T* t) {
    t->gameObject().SetActive(true);
    t->Init();
    return t;
  }
  ExplosiveBarrel* Barrel(Vector3 at, int health, int blast = 50) {
    auto* b = Target<ExplosiveBarrel>("Barrel", at, health);
    b->exlosionDamage = blast;
    // A layer mask holds one bit for each layer; this one lets the blast find the obstacle layer,
    // where barrels and counters are placed.
    b->_obstacleMask = LayerMask(1u << kObstacleLayer);
    return Woken(b);
  }
  // A target that counts what it takes, on the obstacle layer.
  TestTarget* Counter(Vector3 at) {
    GameObject* go = Box("Counter", at, {2, 2, 2}, kObstacleLayer);
    return go->AddComponent<TestTarget>();
  }
  // Money pickups inside `target`.
  void Coins(Breakable& target, int n) {
    for (int i = 0; i < n; ++i) {
      GameObject* coin = Box("Coin " + std::to_string(i), target.transform().position() + Vector3{0, 1, 0},
                             {1, 1, 1}, 11, &target.transform());
      // Each coin is a pickup as well as a listed reward, so a test can tell whether it is paid
      // once as a reward or also collected on its flight.
      coin->AddComponent<Collectable>();
      target.breakeRewards.emplace_back(&coin->transform());
    }
  }
};

TEST_F(SpecialTargetsTest, ABarrelBlastBreaksItsNeighboursWhoBlastInTurnAndNothingBreaksTwice) {
  // Between centres, c is about 4.5 from both a and b. The near counter is 5.1 from b, 5.8 from c
  // and 7.6 from a, which keeps it out of the first blast.
  ExplosiveBarrel* a = Barrel({0, 0, 10}, 5);
  ExplosiveBarrel* b = Barrel({2, 0, 12}, 30);
  ExplosiveBarrel* c = Barrel({-2, 0, 14}, 30);  // in both blasts; b's breaks it first
  TestTarget* near = Counter({3, 0, 17});          // in b's and c's blasts only
  TestTarget* far = Counter({0, 0, 30});
  Ref<GameObject> alive[] = {&a->gameObject(), &b->gameObject(), &c->gameObject()};
  // The count is shared by all breakables and carries on from earlier breaks, so only the
  // difference is compared.
  const int64_t before = Breakable::BrokenCount();
  a->TakeDamage(5);
  // No frame has run yet: the whole chain completes inside the one TakeDamage call.
  EXPECT_EQ(Breakable::BrokenCount(), before + 3);
  // Health is not stopped at zero here: 30 - 50 = -20. A second blast on c would have shown as
  // -70.
  EXPECT_EQ(b->health, -20);
  EXPECT_EQ(c->health, -20) << "one hit of 50, not two";
  EXPECT_EQ(near->taken, 100) << "one blast each from b and c";
  EXPECT_EQ(far->taken, 0);
  // Broken barrels are removed by the next frame, not within the call.
  tw.Frames(1);
  for (auto& r : alive) EXPECT_FALSE(r);
}

TEST_F(SpecialTargetsTest, RunningIntoABarrelCostsItsDamageAndStillBlasts) {
  Boot();
  for (int i = 0; i < 5; ++i) guns->GiftStickman({0, 2, 3});
  Runner(0);
  ExplosiveBarrel* barrel = Barrel({0, 0, 10}, 40);
  barrel->damage = 2;
  TestTarget* neighbour = Counter({3, 0, 12});
  Ref<GameObject> alive = &barrel->gameObject();
  barrel->Interract(player->transform());
  // Five held minus the barrel's cost of 2 leaves 3.
  EXPECT_EQ(held(), 3);
  ASSERT_EQ(runner->bounces.size(), 1u);
  // The first component is positive, the opposite direction from the hazard's forward hop of -2.4.
  EXPECT_EQ(runner->bounces[0], (Vector3{1, 1, 0.1f}));
  EXPECT_EQ(neighbour->taken, 50);
  const auto sent = Events("collided_with_breakable_obstacle");
  ASSERT_EQ(sent.size(), 1u);
  // Unlike the hazard's record, this event carries no parameters.
  EXPECT_TRUE(sent[0].params.Entries().empty());
  tw.Frames(1);
  EXPECT_FALSE(alive);
}

TEST_F(SpecialTargetsTest, ALevelEndBarrelsRewardsFlyIntoThePlayerAsLevelMoney) {
  Runner(0);
  auto* barrel = Target<ExplosiveBarrel>("Barrel", {0, 0, 6}, 10);
  barrel->isLevelEndObstacle = true;
  // The flag and the multiplier are set before waking, to show that the creation step leaves a
  // barrel's multiplier alone.
  barrel->endDamageMultiplier = 2;  // kept as the level set it
  Coins(*barrel, 3);
  Woken(barrel);
  // The multiplier of 2 makes 5 points count as 10, exactly the barrel's health.
  barrel->TakeDamage(5);
  tw.Seconds(1.5f);
  EXPECT_EQ(levelMoney(), 3) << "1 each as it lands, not a pickup on the way";
  // The rewards go into the level's money only; the lasting balance is untouched.
  EXPECT_EQ(currency->currencyCount, 0);
}

TEST_F(SpecialTargetsTest, ASkinCaseWobblesEachWayAndOpensOnceToGiveItsSkin) {
  Boot();
  Runner(0);
  auto* box = Target<SkinCase>("Case", {0, 0, 8}, 10);
  GameObject* lid = tw.world().CreateObject("Lid", &box->transform());
  box->caseCap = &lid->transform();
  GameObject* skin = tw.world().CreateObject("Skin", &box->transform());
  box->skinMisille = &skin->transform();
  // The index names the gun tier that receives the skin, so guns[1] is the one watched below.
  box->skinIndex = 1;
  Woken(box);
  Transform* model = box->breakableObstacleModel.Get();
  // Held as a reference so the test can see both that the tier is replaced and, later, that the
  // old gun is destroyed.
  const Ref<Gun> plainTier = guns->guns[1];

  box->TakeDamage(3);
  // The sign flips with every hit, so the next wobble leans the other way.
  EXPECT_EQ(box->rotationMultiplier, -1);
  tw.Seconds(0.1f);
  EXPECT_GT(model->localEulerAngles().z, 1.0f) << "tipped one way";
  // The first wobble gets time to settle, so the second lean is measured from rest.
  tw.Seconds(0.3f);
  box->TakeDamage(3);
  EXPECT_EQ(box->rotationMultiplier, 1);
  tw.Seconds(0.1f);
  // A negative tilt reads back just below 360, hence the check for more than 180.
  EXPECT_GT(model->localEulerAngles().z, 180.0f) << "and the other";
  EXPECT_EQ(box->healthText->text(), "4");

  Ref<GameObject> flying = skin;
  // The last 4 points open the case. Within the call its collider goes off, its number vanishes
  // and the skin is handed to the player as a child.
  box->TakeDamage(4);
  EXPECT_FALSE(box->GetComponent<Collider>()->enabled());
  EXPECT_EQ(box->healthText->transform().localScale(), Vector3::zero());
  EXPECT_EQ(skin->transform().parent(), &player->transform());
  tw.Seconds(0.5f);
  EXPECT_FALSE(flying);
  ASSERT_TRUE(guns->guns[1]);
  EXPECT_NE(guns->guns[1].Get(), plainTier.Get()) << "tier 1 now carries its skin";
  const Ref<Gun> skinnedTier = guns->guns[1];
  box->TakeDamage(5);  // a burn tick after the case opened
  tw.Seconds(1.0f);
  EXPECT_TRUE(skinnedTier) << "the open case does not open again";
  EXPECT_FALSE(plainTier) << "the plain tier is gone once its last shots have landed";
  EXPECT_EQ(box->transform().localScale(), Vector3::zero());
  EXPECT_TRUE(box->gameObject().IsAlive()) << "an open case stays, invisible";
}

TEST_F(SpecialTargetsTest, LevelEndCasesAndSafesTakeTheEndDamageUpgrade) {
  // The upgrade level is stored before any target wakes, because the creation step turns it into
  // the multiplier; level 5 gives 1.5.
  tw.store().SetInt("EndDamageIncrementalLevel", 5);
  for (int kind = 0; kind < 2; ++kind) {
    Breakable* t = kind == 0 ? static_cast<Breakable*>(Target<SkinCase>("Case", {0, 0, 20}, 100))
                             : Target<Safe>("Safe", {0, 0, 30}, 100);
    t->isLevelEndObstacle = true;
    t->gameObject().SetActive(true);  // the creation step
    EXPECT_FLOAT_EQ(t->endDamageMultiplier, 1.5f);
    t->TakeDamage(10);
    // 10 × 1.5 = 15, so 100 drops to 85.
    EXPECT_EQ(t->health, 85) << kind;
    // A second initialisation must neither refill the health nor apply the upgrade again; at 2.25
    // the next hit would cost 15, not 10.
    t->Init();
    t->TakeDamage(7);  // 10.5
    // The product 10.5 takes off 10 whole points, from 85 to 75.
    EXPECT_EQ(t->health, 75) << kind;
  }
}

TEST_F(SpecialTargetsTest, ASpecialTargetRunIntoOnTheRoadRegistersItsBlock) {
  Runner(0);
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "barrel" : "safe");
    GameObject* block = tw.world().CreateObject("Block");
    // The two blocks carry 3 and 4, so a multiplier left over from the first pass could not
    // satisfy the second.
    block->AddComponent<EndRoad>()->multiplier = 3 + kind;
    currency->multiplierAmount = 1;
    Breakable* t = kind == 0 ? static_cast<Breakable*>(Barrel({0, 0, 20}, 10)) : Woken(Target<Safe>("Safe", {0, 0, 30}, 10));
    // The target is made a child of the block, which is how running into it leads to that block's
    // multiplier.
    t->transform().SetParent(&block->transform(), true);
    t->damage = 60;  // a road wall's cost: more than any group holds
    t->Interract(player->transform());
    EXPECT_FLOAT_EQ(currency->multiplierAmount, RemoteConfigManager::LevelMoneyMultiplier() * float(3 + kind))
        << "the block under it set the level's multiplier";
  }
}

TEST_F(SpecialTargetsTest, ASafesValveTurns30DegreesAHitAndLessWhenHitMidTurn) {
  auto* safe = Target<Safe>("Safe", {0, 0, 40}, 1000);
  GameObject* valve = tw.world().CreateObject("Valve", &safe->transform());
  safe->valveTransform = &valve->transform();
  Woken(safe);
  for (int i = 0; i < 3; ++i) {
    // Each hit turns the valve 30° in the negative direction, and 0.2 s lets the turn finish.
    // Three hits make -90°, read back as 270°.
    safe->TakeDamage(1);
    tw.Seconds(0.2f);
  }
  EXPECT_NEAR(valve->transform().localEulerAngles().z, 270.0f, 0.01f);
  for (int i = 0; i < 9; ++i) {
    safe->TakeDamage(1);
    tw.Seconds(0.2f);
  }
  // The angle between rotations is compared because a finished turn may read as just above 0 or
  // just below 360.
  EXPECT_NEAR(Quaternion::Angle(valve->transform().localRotation(), Quaternion::identity()), 0.0f, 0.05f)
      << "twelve hits: a whole turn";
  safe->TakeDamage(1);
  tw.Seconds(0.05f);
  // This turn starts from wherever the valve has got to, so the rest of the first turn is lost and
  // the sum stays between 30° and 60°.
  safe->TakeDamage(1);  // mid-turn
  tw.Seconds(0.3f);
  const float turned = 360.0f - valve->transform().localEulerAngles().z;
  EXPECT_GT(turned, 30.0f);
  EXPECT_LT(turned, 60.0f);
}

TEST_F(SpecialTargetsTest, ABrokenSafePaysSevenAtOnceAndTenByCoinForEachReward) {
  Runner(0);
  auto* safe = Target<Safe>("Safe", {0, 0, 3}, 20);
  GameObject* door = tw.world().CreateObject("Door", &safe->transform());
  safe->doorPivotTransform = &door->transform();
  // With two rewards the payouts are 2 × 7 = 14 to the balance and 2 × 10 = 20 to the level's
  // money.
  Coins(*safe, 2);
  Woken(safe);
  Ref<GameObject> alive = &safe->gameObject();
  safe->TakeDamage(25);
  safe->TakeDamage(5);  // a tick after it broke
  EXPECT_FALSE(safe->healthText->enabled());
  tw.Seconds(0.6f);
  EXPECT_EQ(currency->currencyCount, 14) << "7 for each reward as it lands";
  EXPECT_EQ(Booked(Safe::kMoneySource), 14) << "the balance's gain goes out as money transactions";
  tw.Seconds(1.0f);
  EXPECT_EQ(levelMoney(), 20) << "10 for each reward's coin, and no pickup on the way";
  EXPECT_NEAR(door->transform().localEulerAngles().y, 200.0f, 0.5f);
  EXPECT_EQ(safe->transform().localScale(), Vector3::zero());
  // The waits now add up to 2.1 s, just past the moment of removal.
  tw.Seconds(0.5f);
  EXPECT_FALSE(alive) << "destroyed 2 s after it opened";
}

class GiantTest : public SpecialTargetsTest {
 protected:
  // Sums the differences of the four channels, so colours that come out of a tween can be compared
  // with a small tolerance.
  static float Distance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a);
  }
  EscapingGiant* Giant(Vector3 at, int health, int stickmen) {
    auto* g = Target<EscapingGiant>("Giant", at, health);
    GameObject* turn = tw.world().CreateObject("Turn", &g->transform());
    g->giantTransform = &turn->transform();
    // The model hangs under the turning node, so the giant can face about without rotating the
    // root that carries its position.
    g->breakableObstacleModel->SetParent(&turn->transform(), false);
    g->breakableObstacleModel->SetLocalScale(Vector3::one() * 4);
    g->giantRenderer = g->breakableObstacleModel->gameObject().GetComponent<MeshRenderer>();
    g->giantSize = 4;
    g->rewardStickmanAmount = stickmen;
    g->collectableStickman = TemplateRef("prefabs/CollectableStickman");
    // All the fields above must be set by now, since the start health and stickman count are taken
    // in this step. Init is not called again.
    g->gameObject().SetActive(true);  // the creation step initialises it
    return g;
  }
};

TEST_F(GiantTest, AHitGiantShrinksRunsOnceAndShedsStickmenWithItsHealth) {
  EscapingGiant* giant = Giant({0, 0, 20}, 10, 5);
  EXPECT_EQ(giant->startHealth, 10);
  EXPECT_EQ(giant->startStickmanCount, 5);
  giant->TakeDamage(3);  // 70 %: it runs, and keeps 3 of 5 (60 %) still to shed
  EXPECT_TRUE(giant->isMoving);
  EXPECT_EQ(giant->rewardStickmanAmount, 3);
  // The two already shed stand at the top of the scene, no longer under the giant, so they stay
  // behind when it runs.
  EXPECT_EQ(Roots("CollectableStickman"), 2);
  EXPECT_EQ(giant->giantRenderer->color, Color::white()) << "the hit flash";
  tw.Seconds(0.25f);
  // Half of the size 4 is fixed and the other half follows health: 2 + 2 × 0.7 = 3.4.
  EXPECT_NEAR(giant->breakableObstacleModel->localScale().x, 2 + 2 * 0.7f, 1e-4f);
  EXPECT_NEAR(giant->giantTransform->localEulerAngles().y, 180.0f, 0.5f) << "turned to run";
  tw.Seconds(4.0f);
  // The run covers 56 units from z = 20 and is over within these 4.25 s.
  EXPECT_NEAR(giant->transform().position().z, 20 + 56.0f, 0.01f);
  tw.Seconds(0.3f);
  EXPECT_NEAR(giant->giantTransform->localEulerAngles().y, 0.0f, 0.5f) << "and back at the end of the run";

  giant->TakeDamage(1);  // 60 %: not again
  tw.Seconds(1.0f);
  EXPECT_NEAR(giant->transform().position().z, 76.0f, 0.01f);

  Ref<GameObject> alive = &giant->gameObject();
  const int64_t before = Breakable::BrokenCount();
  // Six points are left, so the first 9 kills it and the second finds it already broken.
  giant->TakeDamage(9);
  giant->TakeDamage(9);
  EXPECT_EQ(Breakable::BrokenCount(), before + 1);
  EXPECT_EQ(giant->rewardStickmanAmount, 0) << "everything left is shed at death";
  // Two from the first hit and three at death make the five it started with.
  EXPECT_EQ(Roots("CollectableStickman"), 5);
  EXPECT_EQ(giant->giantRenderer->color, EscapingGiant::kDeadColor);
  EXPECT_FALSE(giant->GetComponent<Collider>()->enabled());
  tw.Seconds(2.1f);
  EXPECT_FALSE(alive);
}

TEST_F(GiantTest, AHitOnOneGiantFinishesAnothersFlash) {
  EscapingGiant* a = Giant({-3, 0, 20}, 100, 0);
  EscapingGiant* b = Giant({3, 0, 20}, 100, 0);
  const Color own = a->giantRenderer->color;
  a->TakeDamage(1);
  // Two frames leave the flash on a unfinished, so its colour would still be off if b's hit did
  // not complete it.
  tw.Frames(2);
  b->TakeDamage(1);
  EXPECT_LT(Distance(a->giantRenderer->color, own), 1e-5f) << "not left half white";
  tw.Seconds(0.3f);
  EXPECT_LT(Distance(b->giantRenderer->color, own), 1e-5f);
}

TEST_F(SpecialTargetsTest, AWallLosesItsPointsAndVanishesForGood) {
  GameObject* go = Box("Wall", {0, 0, 30}, {6, 3, 1}, kObstacleLayer);
  go->SetActive(false);
  // Built by hand, not through Target, because the wall is given no model and needs only health
  // and a text.
  auto* wall = go->AddComponent<BreakbableWall>();
  wall->health = 1500;
  wall->healthText = Text(go->transform());
  go->SetActive(true);
  EXPECT_EQ(wall->healthText->text(), "1500");
  wall->TakeDamage(1);
  EXPECT_EQ(wall->healthText->text(), Extentions::ToStringShortenedNumber(1499)) << "shortened after a hit";
  // With the one point already gone, 1499 is exactly what remains.
  wall->TakeDamage(1499);
  EXPECT_EQ(go->transform().localScale(), Vector3::zero());
  EXPECT_FALSE(go->GetComponent<Collider>()->enabled());
  wall->TakeDamage(1);
  // Time is allowed for a hit animation to run, since one started by the late hit would bring the
  // scale up from zero.
  tw.Seconds(0.1f);
  EXPECT_EQ(go->transform().localScale(), Vector3::zero()) << "no punch brings it back";
  EXPECT_EQ(wall->health, 0);
}

}  // namespace
}  // namespace rs::test
