// One tier's shots and losses: the aiming ray and its range, the fire interval,
// real and empty shots and their bullets, the bullet pool, and the loss rules of
// each game state.
#include <gmock/gmock.h>

#include <cmath>

#include "gun/GunFixture.h"
#include "gun/Laser.h"
#include "gun/PoolController.h"
#include "player/ICharacterController.h"
#include "player/Player.h"
#include "platform/render/MeshRenderer.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/store/Prefs.h"

namespace rs::test {
namespace {

// A controller that counts how often it was stopped for good.
class StubRunner : public Component, public ICharacterController {
 public:
  // A count rather than a flag, so that a second stop for the same loss would show.
  // LossesByGameState sets it back to 0 for each case.
  int disabled = 0;
  void StopMovement() override {}
  void StartMovement() override {}
  void BounceBack(float, float, float) override {}
  void ChangeBounds(Vector2, float) override {}
  float GetXPos() const override { return 0; }
  void Disable() override { ++disabled; }
};

class GunTest : public GunFixture {
 protected:
  // Called before Boot in these tests, so that the switches are in place when the guns are built.
  void Remote(const std::string& key, const std::string& value) { tw.services().analytics.SetRemoteValue(key, value); }
  // The bullets flying or waiting for their destroy.
  int Bullets() { return Roots("Bullet"); }
  // Read from the current gun at each call, since a change of tier or of any parent's pose moves
  // the firing point.
  Vector3 Muzzle() { return gun()->_firingPoint->transform().position(); }
};

TEST_F(GunTest, ShotsAtATargetKeepTheFireInterval) {
  Boot();
  Collect(1);
  TestTarget* target = NewTarget(8);
  tw.Seconds(3.0f);
  ASSERT_GE(target->hitTimes.size(), 4u);
  EXPECT_GT(target->hitTimes.front(), 0.5f) << "the first shot waits one interval from the start";
  for (size_t i = 1; i < target->hitTimes.size(); ++i) {
    const float gap = target->hitTimes[i] - target->hitTimes[i - 1];
    EXPECT_GT(gap, 0.5f);
    // Shots fall on frames, so a gap can run past the interval by up to a frame. The limit allows
    // one and a half frames at 60 a second: 0.5 + 0.025 = 0.525.
    EXPECT_LT(gap, 0.5f + 1.5f / 60);
  }
  EXPECT_EQ(target->taken, static_cast<int>(target->hitTimes.size()) * gun()->damage);
}

TEST_F(GunTest, TheRayReachesTheRangeAndNoFurther) {
  struct Case {
    int rangeLevel;
    float targetAheadOfMuzzle;
    bool hit;
  } cases[] = {{0, 14.0f, true}, {0, 15.6f, false}, {100, 17.4f, true}, {100, 18.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range level " << c.rangeLevel << ", target " << c.targetAheadOfMuzzle);
    // Stored before Boot because the range is worked out when the gun is built.
    Prefs::SetInt("RangeIncrementalLevel", c.rangeLevel);
    ClearLadder();
    Boot();
    // Each level adds 0.03 to the base range of 15. Level 100 gives 18, so a face at 17.4 is hit
    // and one at 18.6 is not.
    EXPECT_FLOAT_EQ(gun()->_productRange, 15.0f + static_cast<float>(c.rangeLevel) * 0.03f);
    Collect(1);
    // The box's near face is 0.5 in front of its centre.
    TestTarget* target = NewTarget(Muzzle().z + c.targetAheadOfMuzzle + 0.5f);
    tw.Seconds(1.0f);
    EXPECT_EQ(!target->hitTimes.empty(), c.hit);
    // A target left standing would be in the way of the next case's ray.
    target->gameObject().world().DestroyImmediate(&target->gameObject());
  }
}

// The aim is skipped while nothing on the mask is near the box that holds every place
// the firing point can have: wherever the chain above it puts it, a target at the end
// of the range on its ray is still shot.
TEST_F(GunTest, ATargetAtTheEndOfTheRangeIsShotWhereverTheFiringPointSits) {
  const struct {
    const char* what;
    void (*place)(Gun& gun);
  } cases[] = {
      {"as built", [](Gun&) {}},
      {"out on grown parts", [](Gun& gun) {
         gun._firingPoint->transform().SetLocalPosition({1.5f, 0.5f, 1});
         gun._gunPartsParent->transform().SetLocalScale({2, 2, 2});
       }},
      {"the runner turned a quarter and grown", [](Gun& gun) {
         Transform& runner = *gun.transform().parent();
         // The target below is still placed along world z from the muzzle, so this case passes
         // only if the ray keeps to world z while the runner faces sideways.
         runner.SetRotation(Quaternion::Euler(0, 90, 0));
         runner.SetLocalScale({1.5f, 1.5f, 1.5f});
       }},
      {"the parts raised and the gun moved aside", [](Gun& gun) {
         gun._gunPartsParent->transform().SetLocalPosition({0, 3, 0});
         gun.transform().SetLocalPosition({2, 0, 0});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLadder();
    Boot();
    Collect(1);
    // The pose is changed before the muzzle is measured, so the target is placed from where the
    // firing point really ends up.
    c.place(*gun());
    const Vector3 muzzle = Muzzle();
    // The box's near face 14 ahead of the muzzle, the range 15.
    TestTarget* target = NewTarget(muzzle.z + 14.5f);
    // NewTarget puts the box at x = 0 and y = 1.5, which may be off the ray, so it is moved level
    // with the muzzle.
    target->transform().SetPosition({muzzle.x, muzzle.y, muzzle.z + 14.5f});
    tw.Seconds(1.0f);
    EXPECT_FALSE(target->hitTimes.empty());
    target->gameObject().world().DestroyImmediate(&target->gameObject());
    // ClearLadder destroys the guns but leaves the runner, whose turn and scale would carry over
    // into the next case.
    guns->transform().SetLocalPose({}, Quaternion::identity(), Vector3::one());
  }
}

TEST_F(GunTest, WithoutStickmenTheGunAimsButHoldsFire) {
  Boot();
  TestTarget* target = NewTarget(6);
  // The box spans x from -0.2 to 1.8, so a ray near x = 0 still meets it while its centre lies to
  // one side. That leaves an angle for the parts to turn through.
  target->transform().SetPosition({0.8f, 1.5f, 6});
  tw.Seconds(1.0f);
  EXPECT_TRUE(target->hitTimes.empty());
  EXPECT_EQ(Bullets(), 0);
  EXPECT_GT(Quaternion::Angle(gun()->_gunPartsParent->transform().localRotation(), Quaternion::identity()), 1.0f)
      << "the parts turn toward the target";
}

TEST_F(GunTest, NoShotsAfterTheLevelIsWon) {
  Boot();
  Collect(1);
  SetState(GameState::Success);
  TestTarget* target = NewTarget(8);
  tw.Seconds(1.5f);
  EXPECT_TRUE(target->hitTimes.empty());
}

TEST_F(GunTest, ARealShotsBulletLandsShortOfItsTarget) {
  Boot();
  Collect(1);
  TestTarget* target = NewTarget(10);
  // Damage is dealt when the shot is fired, not when the bullet arrives, so the first hit marks
  // the launch and the bullet is still in the air.
  tw.driver().RunUntil([&] { return !target->hitTimes.empty(); }, 120);
  ASSERT_EQ(Bullets(), 1);
  GameObject* bullet = nullptr;
  for (GameObject* r : tw.world().roots())
    if (r->name() == "Bullet") bullet = r;
  const float d = Vector3::Distance(gun()->transform().position(), target->transform().position() + Vector3{0, 0, -1.2f});
  // Flight time is 0.005 s per unit of distance, scaled by 20/15: a distance of 9 takes 9 * 0.005
  // * 4/3 = 0.06 s.
  const float flight = d * 0.005f * (20.0f / 15.0f);
  tw.Seconds(flight + 2.0f / 60);
  // The bullet stops 1.2 short of the target and 1 above its position. The rise of 1 is not part
  // of the distance that sets the flight time.
  EXPECT_LT(Vector3::Distance(bullet->transform().position(), target->transform().position() + Vector3{0, 1, -1.2f}), 1e-3f);
}

TEST_F(GunTest, EmptyShotsFlyATenthOfASecondOnlyWhilePlaying) {
  Remote("empty_fire_enabled", "true");
  Boot();
  ASSERT_TRUE(gun()->isEmptyFireEnabled);
  Collect(1);
  tw.Seconds(1.0f);
  EXPECT_EQ(Bullets(), 0) << "no empty shots before the level starts";

  SetState(GameState::Playing);
  tw.driver().RunUntil([&] { return Bullets() > 0; }, 60);
  ASSERT_EQ(Bullets(), 1);
  const float shotAt = gun()->lastFireTime;
  GameObject* bullet = nullptr;
  for (GameObject* r : tw.world().roots())
    if (r->name() == "Bullet") bullet = r;
  // With nothing to hit, the bullet flies the full range straight along world z from the muzzle.
  const Vector3 end = Muzzle() + Vector3{0, 0, gun()->_range};
  tw.driver().RunUntil([&] { return Vector3::Distance(bullet->transform().position(), end) < 1e-4f; }, 30);
  EXPECT_NEAR(Time::time() - shotAt, 0.1f, 1.5f / 60);
  EXPECT_EQ(tw.world().FindObjectOfType<PoolController>()->bulletPool->countAll(), 0) << "empty shots never use the pool";
}

// Empty and real shots share lastFireTime. The target appears right after an empty shot, so a gun
// that ignored that time would hit it well before the interval was over.
TEST_F(GunTest, AnEmptyShotDelaysTheNextRealShot) {
  Remote("empty_fire_enabled", "true");
  Boot();
  Collect(1);
  SetState(GameState::Playing);
  tw.driver().RunUntil([&] { return gun()->lastFireTime > 0; }, 60);
  const float emptyShot = gun()->lastFireTime;
  TestTarget* target = NewTarget(8);
  tw.driver().RunUntil([&] { return !target->hitTimes.empty(); }, 120);
  ASSERT_FALSE(target->hitTimes.empty());
  EXPECT_GT(target->hitTimes.front() - emptyShot, 0.5f);
}

TEST_F(GunTest, OnlyBulletsTakenFromThePoolGoBackToIt) {
  struct Case {
    bool usePool;
    bool poolSwitch;
    int idleAfter;  // bullets waiting in the pool after one shot has landed
    int made;       // bullets the pool made
  } cases[] = {{true, true, 1, 1}, {false, true, 0, 1}, {true, false, 0, 0}};
  // With both switches on, the bullet comes from the pool and goes back to it. With usePool off it
  // is still made by the pool, so it counts in countAll, but it is destroyed after landing. With
  // the remote switch off the pool makes none.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "usePool " << c.usePool << ", object_bool_active " << c.poolSwitch);
    Remote("object_bool_active", c.poolSwitch ? "true" : "false");
    ClearLadder();
    guns->usePool = c.usePool;
    Boot();
    Collect(1);
    tw.Frames(1);
    PoolController* pool = gun()->GetComponent<PoolController>();
    TestTarget* target = NewTarget(8);
    tw.driver().RunUntil([&] { return !target->hitTimes.empty(); }, 120);
    // Taken away at the first hit so that exactly one shot is counted.
    target->gameObject().world().DestroyImmediate(&target->gameObject());
    tw.Seconds(1.5f);
    EXPECT_EQ(pool->bulletPool->countInactive(), c.idleAfter);
    EXPECT_EQ(pool->bulletPool->countAll(), c.made);
    EXPECT_EQ(Bullets(), c.idleAfter) << "a bullet not returned is destroyed";
  }
}

TEST_F(GunTest, ABulletWhoseGunIsGoneLandsAndIsDestroyedASecondLater) {
  Boot();
  Collect(1);
  TestTarget* target = NewTarget(10);
  tw.driver().RunUntil([&] { return !target->hitTimes.empty(); }, 120);
  ASSERT_EQ(Bullets(), 1);
  PoolController* pool = gun()->GetComponent<PoolController>();
  ASSERT_EQ(pool->bulletPool->countActive(), 1) << "a pooled bullet is on its way";
  target->gameObject().world().DestroyImmediate(&target->gameObject());  // the gun shoots no more
  GameObject& gunObject = gun()->gameObject();
  // The pool sits on the same object and goes with it, so the pool pointer must not be used from
  // here on.
  gunObject.world().DestroyImmediate(&gunObject);
  // The flight takes a small fraction of a second and the wait about one second. The bullet is
  // therefore still there at 0.5 s and gone at 1.1 s.
  tw.Seconds(0.5f);
  EXPECT_EQ(Bullets(), 1) << "it flies on and waits";
  tw.Seconds(0.6f);
  EXPECT_EQ(Bullets(), 0);
}

TEST_F(GunTest, AShotAtALevelEndWallSpendsTheLastStickman) {
  Boot();
  Collect(3);
  Ref<CollectableStickman> last = gun()->collectedStickmen.back();
  TestTarget* wall = NewTarget(8);
  // Called directly, with no frame run before the checks: the damage, the smaller count and the
  // detached stickman all come from the call itself.
  gun()->FireToLevelEndWall(wall->transform());
  EXPECT_EQ(wall->taken, 1);
  EXPECT_EQ(held(), 2);
  EXPECT_EQ(last->transform().parent(), nullptr);
  tw.Seconds(0.5f);
  EXPECT_FALSE(last) << "the stickman bullet is destroyed where it lands";
}

TEST_F(GunTest, AStickmanHandedOverTwiceTakesOneSlot) {
  Boot();
  CollectableStickman* s = NewStickman();
  gun()->AddToGun(*s);
  gun()->AddToGun(*s);
  EXPECT_EQ(held(), 1);
  // The pickup path must leave a held stickman alone too, not just AddToGun.
  s->Interract(guns->transform());
  EXPECT_EQ(held(), 1);
}

TEST_F(GunTest, TheLaserSightShowsWithAGroupOnceUnlocked) {
  struct Case {
    bool unlocked;
    bool shownWithTwo;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked);
    ClearLadder();
    guns->isLaserUnlocked = c.unlocked;
    Boot();
    tw.Frames(1);  // the sights lay themselves out and close
    Laser* sight = gun()->_laser.Get();
    ASSERT_NE(sight, nullptr);
    const float a = std::fabs(Muzzle().z - sight->transform().position().z);
    // The beam has to cover the gap between sight and muzzle plus the range of 15, and the mesh's
    // y scale is half that length: a gap of 1 gives 8.
    EXPECT_FLOAT_EQ(sight->lazerMesh->transform().localScale().y, (a + 15.0f) * 0.5f);
    // One stickman is not enough for the sight; it opens at the second, if unlocked.
    Collect(1);
    EXPECT_FALSE(sight->lazerMesh->enabled());
    Collect(1);
    EXPECT_EQ(sight->lazerMesh->enabled(), c.shownWithTwo);
    EXPECT_EQ(sight->stickmanMesh->enabled(), c.shownWithTwo);
    // 2 + 4 = 6 moves the group up a tier. sight still points at the old tier's laser, while
    // gun()->_laser is now the new one.
    Collect(4);  // up a tier: the old sight closes, the new one opens
    EXPECT_FALSE(sight->lazerMesh->enabled());
    EXPECT_EQ(gun()->_laser->lazerMesh->enabled(), c.unlocked);
  }
}

TEST_F(GunTest, LossesByGameState) {
  struct Case {
    GameState state;
    int holding;
    int lose;
    int left;
    GameState after;
  } cases[] = {
      {GameState::Playing, 5, 2, 3, GameState::Playing},
      {GameState::Playing, 5, 5, 0, GameState::Fail},
      {GameState::Playing, 0, 0, 0, GameState::Fail},  // even a loss of 0 from an empty gun
      {GameState::LevelEnd, 7, 9, 1, GameState::Success},
      {GameState::LevelEnd, 0, 1, 0, GameState::Success},  // no dancer to leave
      {GameState::Standby, 5, 9, 0, GameState::Standby},
  };
  GameObject* body = tw.world().CreateObject("Body");
  StubRunner* runner = body->AddComponent<StubRunner>();
  // The player hangs below the runner's body and is given the stub as its controller, which lets
  // the test see the stop.
  tw.world().CreateObject("Player", &body->transform())->AddComponent<Player>()->cc = runner;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(c.state) << ", " << c.holding << " lose " << c.lose);
    ClearLadder();
    // Undoes the Fail or Success left by the case before, so that building and collecting run in
    // Standby.
    SetState(GameState::Standby);
    Boot();
    Collect(c.holding);
    const int tier = guns->currentGunIndex;
    SetState(c.state);
    infos.clear();
    runner->disabled = 0;
    // Switched on by hand, so that finding it off afterwards can only come from the loss.
    gun()->_laser->gameObject().SetActive(true);
    gun()->LooseStickmen(c.lose);
    EXPECT_EQ(held(), c.left);
    // Judged by the loss asked for, not by what is left: losing 9 of 7 at the level end counts as
    // losing all, though one stays as the dancer. In Standby the group can drop to 0 without
    // ending anything.
    const bool lostAll = c.lose >= c.holding && c.state != GameState::Standby;
    EXPECT_EQ(runner->disabled, lostAll ? 1 : 0) << "the runner stops when the last stickman goes";
    EXPECT_EQ(gun()->_laser->gameObject().activeSelf(), !lostAll);
    EXPECT_EQ(game->gameState, c.after);
    if (c.state == GameState::LevelEnd) {
      // One stickman of seven remains, below the second tier's minimum of 6, yet the tier stays as
      // it was.
      EXPECT_EQ(guns->currentGunIndex, tier) << "the level end never moves the group down";
      EXPECT_EQ(Count(infos, "Decerease"), 0);
    }
    if (c.after == GameState::Fail) {
      EXPECT_EQ(Count(infos, "no revive offer"), 1);
    }
  }
}

TEST_F(GunTest, LostStickmenAreTheLatestAndFlyOffToBeDestroyed) {
  Boot();
  Collect(10);
  std::vector<Ref<CollectableStickman>> all = gun()->collectedStickmen;
  gun()->LooseStickmen(3);
  ASSERT_EQ(held(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(gun()->collectedStickmen[i], all[i]);
  // The last three collected, indices 7 to 9, are the ones that go. They are detached with their
  // colliders off as soon as the call returns, before any frame runs.
  for (int i = 7; i < 10; ++i) {
    EXPECT_EQ(all[i]->transform().parent(), nullptr);
    EXPECT_FALSE(all[i]->CollisionVolume()->enabled());
  }
  // The two waits fall on either side of the 0.7 s mark, at 0.6 s and 0.8 s.
  tw.Seconds(0.6f);
  EXPECT_TRUE(all[9]);
  tw.Seconds(0.2f);
  for (int i = 7; i < 10; ++i) EXPECT_FALSE(all[i]) << "destroyed 0.7 s after the loss";
}

TEST_F(GunTest, TheLevelEndDancer) {
  Boot();
  Collect(4);
  CollectableStickman* first = gun()->collectedStickmen[0].Get();
  SetState(GameState::LevelEnd);
  // Asks for all four, but at the level end the first one collected is kept. It still counts as
  // held although it no longer has a parent.
  gun()->LooseStickmen(4);
  ASSERT_EQ(held(), 1);
  EXPECT_EQ(gun()->collectedStickmen[0].Get(), first);
  EXPECT_EQ(first->transform().parent(), nullptr);
  EXPECT_TRUE(first->stickmanAnimator->enabled());
  // Gives the dancer time to come down to the ground at y = 0 and begin its dance. The animator
  // was already on right after the loss.
  tw.Seconds(0.5f);
  EXPECT_NEAR(first->transform().position().y, 0.0f, 1e-4f);
  EXPECT_EQ(first->stickmanAnimator->currentState(), "Dance");
}

}  // namespace
}  // namespace rs::test
