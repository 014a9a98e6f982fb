// Hazards, rotating carriers, jump ramps and money pickups: a hazard's cost, hop
// and record, the instant-kill switch, carriers that wait for the level start, a
// ramp that opens at its gun tier only, and a coin that pays once.
#include "core/StateMachine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "track/Collectable.h"
#include "track/IBreakeReward.h"
#include "track/JumpRamp.h"
#include "track/Obstacle.h"
#include "track/RotatingObstacle.h"
#include "track/TrackFixture.h"
#include "track/TurnPlatform.h"

namespace rs::test {
namespace {

// Each fixture builds its props in code, sets their fields and then lets contacts, events or
// direct calls drive them. A runner stepped through a hazard shows its cost, hop and analytics
// record, while hazards woken under a remote value show the kill switch. Carriers and platforms
// hold a disabled rotator until the game's level start. Ramps listen for gun changes, and a pickup
// is touched by the player's trigger. Props that read their fields on waking are created inactive
// and activated last.
class HazardsTest : public TrackFixture {
 protected:
  Obstacle* Hazard(int damage, Vector3 at = {0, 0, 10}, Transform* parent = nullptr) {
    GameObject* go = Box("Saw", at, {2, 2, 0.5f}, 0, parent);
    auto* o = go->AddComponent<Obstacle>();
    o->damage = damage;
    return o;
  }
  // A carrier with a disabled rotator turning 90° a second about y.
  RotatingObstacle* Carrier() {
    GameObject* go = tw.world().CreateObject("Carrier");
    auto* rotator = go->AddComponent<Rotator>();
    rotator->rotationAxis = {0, 90, 0};
    // Disabled here, so any turning seen later was started by the carrier.
    rotator->SetEnabled(false);
    auto* carrier = go->AddComponent<RotatingObstacle>();
    carrier->rotator = rotator;
    return carrier;
  }
};

TEST_F(HazardsTest, AHazardCostsItsDamageHopsTheRunnerForwardAndAnswersOnce) {
  Boot();
  for (int i = 0; i < 6; ++i) guns->GiftStickman({0, 2, 3});
  Runner(0);
  Obstacle* saw = Hazard(2);
  // The name is set because the analytics record carries it, and the test reads it back below.
  saw->gameObject().SetName("Saw 3");
  // The box covers z from 9.75 to 10.25, so the unit step to z = 10 lands inside it.
  for (int z = 0; z <= 20; ++z) {  // the runner's trigger passes through it
    runner->transform().SetPosition({0, 0, z * 1.0f});
    tw.Frames(1);
  }
  EXPECT_EQ(held(), 4);
  ASSERT_EQ(runner->bounces.size(), 1u);
  // The first component is the distance along the road, negative for forward, followed by the
  // height and the duration; the ramp test below fills the same three from its own fields.
  EXPECT_EQ(runner->bounces[0], (Vector3{-2.4f, 1, 0.2f})) << "a hop forward, past the hazard";
  EXPECT_FALSE(saw->GetComponent<Collider>()->enabled());
  const auto sent = Events("collided_with_obstacle");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].level, 7);
  ASSERT_EQ(sent[0].params.Entries().size(), 2u);
  // Entries are read by position, so the damage must be recorded before the hazard's name.
  EXPECT_EQ(sent[0].params.Entries()[0].first, "obstacle_damage");
  EXPECT_EQ(std::get<int32_t>(sent[0].params.Entries()[0].second), 2);
  EXPECT_EQ(std::get<std::string>(sent[0].params.Entries()[1].second), "Saw 3");
}

TEST_F(HazardsTest, TheInstantKillSwitchRemovesCarriersAndMarkedHazardsAndArmsTheRest) {
  // The value has to be in place before any hazard wakes, since waking is the step that applies
  // it.
  tw.services().analytics.SetRemoteValue("obstacle_kill_instantly", "true");
  // The mark decides between switching the hazard off and raising its damage from 3 to 200. A
  // carrier goes off whenever a hazard sits on it, marked or not.
  const struct {
    const char* what;
    bool onCarrier;
    bool marked;
    bool hazardActive;
    bool carrierActive;
    int damage;
  } cases[] = {
      {"marked, on a carrier", true, true, false, false, 3},
      {"unmarked, on a carrier", true, false, true, false, 200},
      {"marked, on the track", false, true, false, true, 3},
      {"unmarked, on the track", false, false, true, true, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RotatingObstacle* carrier = Carrier();
    GameObject* go = tw.world().CreateObject("Spikes", c.onCarrier ? &carrier->transform() : nullptr);
    go->SetActive(false);  // created as a level is: set up, then woken
    auto* spikes = go->AddComponent<Obstacle>();
    spikes->damage = 3;
    spikes->disableOnRemoteConfig = c.marked;
    go->SetActive(true);
    // activeSelf is the object's own flag, so an unmarked hazard still reads true although its
    // carrier above it is off.
    EXPECT_EQ(go->activeSelf(), c.hazardActive);
    EXPECT_EQ(carrier->gameObject().activeSelf(), c.carrierActive);
    EXPECT_EQ(spikes->damage, c.damage);
  }
}

TEST_F(HazardsTest, CarriersAndPlatformsTurnFromTheLevelStart) {
  RotatingObstacle* carrier = Carrier();
  GameObject* platform = tw.world().CreateObject("Platform");
  platform->SetActive(false);
  auto* reward = tw.world().CreateObject("Stickman", &platform->transform())->AddComponent<CountingReward>();
  auto* turner = platform->AddComponent<Rotator>();
  turner->rotationAxis = {0, -45, 0};
  turner->SetEnabled(false);
  auto* turn = platform->AddComponent<TurnPlatform>();
  turn->rotator = turner;
  // The reward list must be filled before the platform wakes, because waking is when the rewards
  // are activated.
  turn->breakeRewards = {&reward->transform()};
  platform->SetActive(true);
  EXPECT_EQ(reward->activations, 1) << "its rewards are set up when it is created";

  // At 90° a second, two seconds would leave a running carrier half a turn round, so an early
  // start could not pass unseen.
  tw.Seconds(2.0f);
  EXPECT_EQ(carrier->transform().rotation(), Quaternion::identity()) << "still before the level starts";
  game->StartLevel();
  // A frame turns the carrier by 1.5°, more than the 1° allowed, so the half frame extra keeps
  // rounding from dropping the last step.
  tw.Seconds(1.0f + 0.5f / 60);
  EXPECT_NEAR(carrier->transform().eulerAngles().y, 90.0f, 1.0f);
  // A turn of -45° reads back as 315°, since the angles are reported from 0 to 360.
  EXPECT_NEAR(platform->transform().eulerAngles().y, 315.0f, 1.0f);
  tw.Seconds(1.0f);
  EXPECT_NEAR(carrier->transform().eulerAngles().y, 180.0f, 1.0f);
}

class RampTest : public TrackFixture {
 protected:
  JumpRamp* Ramp() {
    GameObject* go = Box("Ramp", {0, 0, 10}, {3, 1, 4});
    go->GetComponent<Collider>()->SetEnabled(false);
    go->transform().SetLocalEulerAngles({80, 0, 0});  // folded flat
    // Inactive until the arrows and jump values are set, so the ramp starts with all of them.
    go->SetActive(false);
    auto* body = tw.world().CreateObject("Body", &go->transform())->AddComponent<MeshRenderer>();
    body->color = Color{0.5f, 0.5f, 0.5f, 1};
    auto* ramp = go->AddComponent<JumpRamp>();
    for (int i = 0; i < 3; ++i)
      ramp->arrows.emplace_back(tw.world().CreateObject("Arrow", &go->transform())->AddComponent<SpriteRenderer>());
    ramp->jumpHeight = 3;
    ramp->jumpTime = 0.8f;
    ramp->jumpRange = 12;
    go->SetActive(true);
    return ramp;
  }
};

TEST_F(RampTest, ARampOpensAtItsGunTierOnlyAndStaysOpen) {
  JumpRamp* ramp = Ramp();
  Collider* collider = ramp->GetComponent<Collider>();
  // Tiers on both sides of the opening one are sent: 14 shows that being past it is not enough, so
  // the match is exact.
  for (int tier : {0, 6, 8, 14}) game->OnGunChanged.Invoke(tier);
  tw.Seconds(1.5f);
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(ramp->IsAvailable());
  EXPECT_NEAR(ramp->transform().localEulerAngles().x, 80.0f, 0.01f);

  game->OnGunChanged.Invoke(JumpRamp::kAvailableGunIndex);
  // The collider and the colour change within the call, while the rise to upright needs
  // kRiseSeconds.
  EXPECT_TRUE(collider->enabled());
  EXPECT_EQ(ramp->GetComponentInChildren<MeshRenderer>()->color, JumpRamp::kAvailableColor);
  tw.Seconds(JumpRamp::kRiseSeconds + 0.05f);
  EXPECT_EQ(ramp->transform().localRotation(), Quaternion::identity()) << "upright";

  game->OnGunChanged.Invoke(6);  // back down a tier: the ramp stays
  tw.Seconds(0.5f);
  EXPECT_TRUE(collider->enabled());
  EXPECT_EQ(ramp->transform().localRotation(), Quaternion::identity());
}

TEST_F(RampTest, TheArrowsLightUpInTurnAndTheRampLaunchesTheRunner) {
  JumpRamp* ramp = Ramp();
  tw.Frames(2);  // the first arrow lit up as the ramp started; the next 0.05 s later
  // Yellow has no blue and white has full blue, so a blue channel below 1 means the arrow is still
  // lit or fading.
  EXPECT_LT(ramp->arrows[0]->color.b, 1.0f) << "yellow, fading to white";
  EXPECT_EQ(ramp->arrows[2]->color, Color::white()) << "not lit yet";
  // The third arrow is due 0.1 s after the first; two frames and 0.12 s come to about 0.15 s.
  tw.Seconds(0.12f);
  EXPECT_LT(ramp->arrows[2]->color.b, 1.0f);
  tw.Seconds(0.3f);
  EXPECT_EQ(ramp->arrows[0]->color, Color::white());

  Runner(0);
  ramp->Interract(player->transform());
  ASSERT_EQ(runner->bounces.size(), 1u);
  // Built from the fields set in Ramp: minus jumpRange, then jumpHeight, then jumpTime.
  EXPECT_EQ(runner->bounces[0], (Vector3{-12, 3, 0.8f})) << "a jump of its range forward";
}

class PickupTest : public TrackFixture {};

TEST_F(PickupTest, AMoneyPickupPaysOneWhenItsCoinArrivesAndOnlyOnce) {
  Runner(0);
  GameObject* go = Box("Coin", {0, 0, 0.5f}, {1, 1, 1}, 11);
  auto* coin = go->AddComponent<Collectable>();
  // The reference turns false once the object is destroyed, so the last check need not touch the
  // raw pointer.
  Ref<GameObject> alive = go;
  tw.Frames(1);  // the player's trigger touches it
  coin->Interract(player->transform());  // and a second contact in the same frame
  EXPECT_TRUE(coin->IsCollected());
  EXPECT_FALSE(go->GetComponent<Collider>()->enabled());
  tw.Seconds(0.15f);
  // The pickup has already shrunk to nothing at this point, while its money is checked only after
  // the coin has had time to arrive.
  EXPECT_EQ(go->transform().localScale(), Vector3::zero());
  tw.Seconds(1.0f);
  EXPECT_EQ(levelMoney(), 1);
  EXPECT_FALSE(alive) << "gone 0.31 s after it was touched";
}

}  // namespace
}  // namespace rs::test
