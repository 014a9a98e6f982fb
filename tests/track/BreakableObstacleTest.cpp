// The breakable blocks of the track and the level-end road, built from the shipped
// templates: damage and breaking, the level-end damage factor, the runner's contact,
// the rewards thrown out, burning and electric ticks, and the boot's target manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "gun/GunManager.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/backends/null/NullAudioDevice.h"
#include "platform/backends/null/NullHapticsDevice.h"
#include "platform/core/Log.h"
#include "platform/input/HapticsDevice.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/WorldText.h"
#include "player/ICharacterController.h"
#include "player/Player.h"
#include "presentation/AudioManager.h"
#include "presentation/ParticleManager.h"
#include "support/TestWorld.h"
#include "track/BreakableObstacle.h"
#include "track/BreakableObstacleManager.h"
#include "track/FractureObstacle.h"
#include "track/IBreakeReward.h"
#include "track/TrackFixture.h"

namespace rs::test {
namespace {

// A target that keeps standing when broken (as a skin case does), to see its ticks stop.
class StandingTarget : public Breakable {
 public:
  int hits = 0;
  void Interract(Transform&) override {}
  void Init() override {}
  // Damage lowers health and nothing more, so the target outlives its own breaking. Ticks that
  // went on would show up in `hits`.
  void TakeDamage(int d) override {
    ++hits;
    health -= d;
  }
  void OnDestroyed() override {}
};

// The members are built before the constructor's body runs: the world first, then the null audio
// and haptics devices. The body can therefore write to the store and spawn the currency manager.
// Runner, Sounds and Effects are called by the tests that need them, and until then the pointers
// they fill stay null.
class BreakableObstacleTest : public ::testing::Test {
 protected:
  BreakableObstacleTest() {
    // The sink captures `this` and appends to `lines`, so the destructor has to remove it before
    // the members go.
    token_ = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    // This is the level the analytics records are expected to carry in the contact test.
    store().SetInt("LevelNoText", 7);
    currency = tw.Spawn<CurrencyManager>("Currency");
  }
  ~BreakableObstacleTest() override {
    Log::RemoveSink(token_);
    Audio::Install(nullptr);
  }
  MemoryStore& store() { return tw.store(); }

  // A block from its template at `z` on the track, optionally under `parent`.
  BreakableObstacle* Block(const std::string& templ = "Block", float z = 20, Transform* parent = nullptr) {
    GameObject* go = tw.Instantiate("prefabs/Targets/" + templ, parent);
    EXPECT_NE(go, nullptr) << templ;
    if (!go) return nullptr;
    // The position is set in world space after parenting, so `z` means the same place on the track
    // with or without a parent.
    go->transform().SetPosition({0, 0, z});
    return go->GetComponent<BreakableObstacle>();
  }
  // `n` counting rewards inside the block.
  std::vector<CountingReward*> Rewards(BreakableObstacle& b, int n) {
    std::vector<CountingReward*> out;
    for (int i = 0; i < n; ++i) {
      GameObject* go = tw.world().CreateObject("Reward " + std::to_string(i), &b.transform());
      // The rewards stand side by side, one unit up: three of them get x = -1, 0 and 1.
      go->transform().SetLocalPosition({float(i) - 1, 1, 0});
      out.push_back(go->AddComponent<CountingReward>());
      b.breakeRewards.push_back(&go->transform());
    }
    return out;
  }
  // The runner with the player's trigger capsule; the gun holds `held` stickmen.
  void Runner(int held) {
    // The controller sits on the parent and the Player on a child, so bounces are recorded on
    // `runner` while contacts are made with `player`.
    runner = tw.Spawn<BounceRecorder>("Runner");
    GameObject* p = tw.world().CreateObject("Player", &runner->transform());
    player = p->AddComponent<Player>();
    auto* capsule = p->AddComponent<CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetCenter({0, 1, 0});
    p->SetLayer(8);  // "Player"
    auto* guns = tw.Spawn<GunManager>("GunManager");
    gun = guns->gameObject().AddComponent<Gun>();
    guns->currentGun = gun;
    for (int i = 0; i < held; ++i)
      gun->collectedStickmen.push_back(
          tw.world().CreateObject("Stickman " + std::to_string(i))->AddComponent<CollectableStickman>());
    tw.Frames(1);  // the player finds its controller
  }
  void Sounds() {
    GameObject* camera = tw.world().CreateObject("Main Camera");
    camera->AddComponent<AudioListener>();
    audio = tw.Spawn<AudioManager>("Audio");
    // With a single clip in the list, a test can name exactly which one must have been played.
    audio->audios = {AudioClipRef::Find("Pop_2")};
    audio->_audioSrc = TemplateRef("prefabs/AudioSource");
    audio->Init();
  }
  // Effects 10 (electricity) and 11 (fire) as in the game.
  void Effects() {
    auto* particles = tw.Spawn<ParticleManager>("Particles");
    // The list is addressed by effect number, so it needs 12 entries for 10 and 11 to exist. The
    // others stay empty.
    particles->particleEffects.resize(12);
    particles->particleEffects[10] = TemplateRef("prefabs/Effects/Electricity");
    particles->particleEffects[11] = TemplateRef("prefabs/Effects/Fire");
  }
  // Counts lines equal to the whole text; a line that merely contains it does not count.
  int Logged(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
  std::vector<AnalyticsRecord> Collisions() {
    return tw.services().analytics.RecordsNamed("collided_with_breakable_obstacle");
  }
  static std::string Text(const Breakable& b) { return b.healthText->text(); }

  TestWorld tw;
  NullAudioDevice& device = Audio::InstallNull();
  NullHapticsDevice& haptics = HapticsDevice::InstallNull();
  BounceRecorder* runner = nullptr;
  Player* player = nullptr;
  Gun* gun = nullptr;
  AudioManager* audio = nullptr;
  CurrencyManager* currency = nullptr;
  std::vector<std::string> lines;

 private:
  int token_ = 0;
};

TEST_F(BreakableObstacleTest, HitsShrinkTheNumberAndTheBreakingHitHidesItAndThrowsTheRewardsAhead) {
  BreakableObstacle* b = Block();
  b->health = 30;
  auto rewards = Rewards(*b, 2);
  // Init comes after the health and the rewards are set: it writes the number, takes 30 as the
  // full health for the text size and activates the rewards.
  b->Init();
  EXPECT_EQ(Text(*b), "30");
  EXPECT_EQ(rewards[0]->activations, 1);
  const float fullSize = b->healthText->fontSize;

  b->TakeDamage(12);
  EXPECT_EQ(b->health, 18);
  EXPECT_EQ(Text(*b), "18");
  EXPECT_FLOAT_EQ(b->healthText->fontSize, fullSize * 0.6f);  // 18 of 30 left
  // 18 - 3 leaves 15 of 30, a scale of 0.5, and there the lower limit kMinTextScale applies.
  b->TakeDamage(3);
  EXPECT_FLOAT_EQ(b->healthText->fontSize, fullSize * BreakableObstacle::kMinTextScale);  // never smaller
  EXPECT_TRUE(b->healthText->enabled());

  // The broken count is static and carries over from earlier tests, so the difference is checked
  // and not the total.
  const int64_t brokenBefore = Breakable::BrokenCount();
  const Vector3 rewardAt = rewards[1]->transform().position();
  // The block is destroyed below. A Ref can be asked later whether its object still exists, which
  // a plain pointer cannot tell.
  Ref<GameObject> obstacle = &b->gameObject();
  Ref<FractureObstacle> fracture = b->fractureObstacle;
  b->TakeDamage(25);  // 15 - 25: below zero
  // Health is not held at zero: the excess damage stays in the number and in the hidden text.
  EXPECT_EQ(b->health, -10);
  EXPECT_EQ(Text(*b), "-10");
  EXPECT_FALSE(b->healthText->enabled());
  EXPECT_FALSE(b->GetComponent<BoxCollider>()->enabled());
  // The object lives on until the end of the frame, so the zero scale keeps it out of sight for
  // that time.
  EXPECT_EQ(b->transform().localScale(), Vector3::zero());
  EXPECT_EQ(Breakable::BrokenCount(), brokenBefore + 1);
  // The rewards are children of the block and must be detached before it is destroyed, or they
  // would go with it.
  EXPECT_EQ(rewards[1]->transform().parent(), nullptr);

  tw.Seconds(0.55f);
  EXPECT_FALSE(obstacle);  // gone at the end of the breaking frame
  const Vector3 landed = rewards[1]->transform().position();
  EXPECT_FLOAT_EQ(landed.x, rewardAt.x);
  EXPECT_FLOAT_EQ(landed.y, 0.0f);
  // The throw goes straight ahead: x is unchanged, y ends on the ground, and the distance is
  // checked as a range from 10 to 12.
  EXPECT_GE(landed.z - rewardAt.z, 10.0f);
  EXPECT_LE(landed.z - rewardAt.z, 12.0f);
  // The one activation came from Init; being thrown adds none.
  EXPECT_EQ(rewards[1]->activations, 1);

  // The shattered block flew apart on real bodies and is gone a few seconds later.
  ASSERT_TRUE(fracture);
  EXPECT_TRUE(fracture->gameObject().activeInHierarchy());
  EXPECT_EQ(fracture->transform().parent(), nullptr);
  // The pieces can still be inspected although the block is gone, because the fracture was
  // detached from it.
  Rigidbody* piece = fracture->rigidbodies.front().Get();
  ASSERT_NE(piece, nullptr);
  EXPECT_FALSE(piece->isKinematic());
  EXPECT_GT(piece->velocity().Magnitude(), 1.0f);
  tw.Seconds(2.0f);
  EXPECT_FALSE(fracture);
}

TEST_F(BreakableObstacleTest, ABrokenBlockTakesNoMoreHitsSoItsRewardsComeOnce) {
  Runner(0);
  const int64_t brokenBefore = Breakable::BrokenCount();
  BreakableObstacle* b = Block("LevelEndBlock");
  b->health = 10;
  b->isVault = true;
  Rewards(*b, 2);
  b->Init();
  // The burning block would also be hit by fire ticks, so they too must leave a broken block
  // alone.
  b->ApplyFire();
  b->TakeDamage(50);  // two shots in one frame
  b->TakeDamage(50);
  // 10 - 50 = -40. Had the second shot counted, the health would be -90.
  EXPECT_EQ(b->health, -40);
  EXPECT_EQ(Breakable::BrokenCount(), brokenBefore + 1);
  tw.Seconds(1.0f);
  EXPECT_EQ(currency->currencyCount, 10);  // one pay of 5 per reward, not two
  EXPECT_EQ(store().GetInt("CurrencyCount"), 10);
}

TEST_F(BreakableObstacleTest, TheLevelEndFactorOfTheCreationStepGivesWayToTheManagersPass) {
  // The level goes into the store before the blocks are created, because they take their factor
  // from it at creation.
  store().SetInt("EndDamageIncrementalLevel", 4);
  GameObject* level = tw.world().CreateObject("Level");
  auto* manager = level->AddComponent<BreakableObstacleManager>();
  // This block has no parent, so the manager's Init does not reach it and it keeps its creation
  // factor: 1 + 0.2 * 4 = 1.8.
  BreakableObstacle* createdOnly = Block("LevelEndBlock", 60);
  BreakableObstacle* initialised = Block("LevelEndBlock", 70, &level->transform());
  BreakableObstacle* ordinary = Block("Block", 30, &level->transform());
  EXPECT_FLOAT_EQ(createdOnly->endDamageMultiplier, 1.0f + 0.2f * 4);
  manager->Init();
  EXPECT_FLOAT_EQ(createdOnly->endDamageMultiplier, 1.0f + 0.2f * 4);
  // The manager's pass replaces the creation factor and does not add to it: 1 + 0.1 * 4 = 1.4.
  EXPECT_FLOAT_EQ(initialised->endDamageMultiplier, 1.0f + 0.1f * 4);

  const struct {
    BreakableObstacle* block;
    int damage;
    int taken;
  } cases[] = {
      {createdOnly, 7, 12},  // 12.6
      {initialised, 7, 9},   // 9.8
      {ordinary, 7, 7},      // the factor is only for the level end
  };
  for (const auto& c : cases) {
    c.block->health = 100;
    // The scaled damage drops its fraction: 7 * 1.8 = 12.6 takes 12, and 7 * 1.4 = 9.8 takes 9.
    c.block->TakeDamage(c.damage);
    EXPECT_EQ(100 - c.block->health, c.taken) << c.block->gameObject().name();
  }
}

// One contact: the stickmen held, whether the instant-kill setting is on, whether the block is
// still there afterwards, and the damage in stickmen. `lost` may exceed `held`.
struct ContactCase {
  const char* what;
  int held;
  bool killInstantly;
  bool remains;
  int lost;
};

class BreakableContactTest : public BreakableObstacleTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(BreakableContactTest, RunningIntoABlockBouncesCostsStickmenAndAnswersOnce) {
  const ContactCase& c = GetParam();
  // The remote value is set before the block is created, so it applies from the block's first
  // moment.
  if (c.killInstantly) tw.services().analytics.SetRemoteValue("breakable_obstacles_kill_instantly", "true");
  Sounds();
  Runner(c.held);
  BreakableObstacle* b = Block();  // 3 damage in its template
  b->gameObject().SetName("Block 4");
  Rewards(*b, 1);
  b->Init();
  Ref<GameObject> obstacle = &b->gameObject();
  Ref<GameObject> reward = &b->breakeRewards[0]->gameObject();
  const int impactsBefore = haptics.impacts();

  // The contact is made by a direct call. The block stands at z = 20, away from the player, so
  // physics adds no second contact.
  b->Interract(player->transform());
  tw.Frames(1);
  // Smashing through takes more stickmen than the damage: 5 against 3 removes the block, 3 against
  // 3 leaves it standing.
  EXPECT_EQ(bool(obstacle), c.remains);
  EXPECT_EQ(bool(reward), c.remains);  // smashed through: nothing is thrown
  ASSERT_EQ(runner->bounces.size(), 1u);
  EXPECT_EQ(runner->bounces[0], (Vector3{1, 1, 0.1f}));
  // The loss stops at an empty gun: 5 - 3 leaves 2, 3 - 3 leaves 0, and 50 - 1000 also leaves 0.
  EXPECT_EQ(int(gun->collectedStickmen.size()), std::max(0, c.held - c.lost));
  EXPECT_EQ(haptics.impacts() - impactsBefore, 1);

  const auto plays = device.recentPlays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "Pop_2");
  EXPECT_GE(plays[0].params.pitch, 0.2f);
  EXPECT_LE(plays[0].params.pitch, 0.3f);

  const auto sent = Collisions();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].level, 7);
  ASSERT_EQ(sent[0].params.Entries().size(), 2u);
  EXPECT_EQ(sent[0].params.Entries()[0].first, "breakable_obstacle_damage");
  // The record carries the damage dealt, so the instant kill reports 1000 in place of the
  // template's 3. std::get throws if the parameter was stored as another type.
  EXPECT_EQ(std::get<int32_t>(sent[0].params.Entries()[0].second), c.killInstantly ? 1000 : 3);
  EXPECT_EQ(sent[0].params.Entries()[1].first, "obstacle_name");
  EXPECT_EQ(std::get<std::string>(sent[0].params.Entries()[1].second), "Block 4");
  // `b` may be used here only in the cases where the block remains; otherwise its object has been
  // destroyed.
  if (c.remains) {
    EXPECT_FALSE(b->GetComponent<BoxCollider>()->enabled());  // one contact only
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BreakableContactTest,
    ::testing::Values(ContactCase{"more stickmen than its damage smash through", 5, false, false, 3},
                      ContactCase{"as many as its damage do not", 3, false, true, 3},
                      ContactCase{"instant kill takes 1000 and the block stays", 50, true, true, 1000}));

TEST_F(BreakableObstacleTest, ThePlayersTriggerTouchesTheTemplateOnce) {
  Runner(0);
  Block("WideWall", 5);
  // The runner passes the wall at z = 5 in steps of one unit with a frame after each, so this
  // contact comes from the physics triggers and not from a direct call.
  for (int z = 0; z <= 10; ++z) {
    runner->transform().SetPosition({0, 0, float(z)});
    tw.Frames(1);
  }
  EXPECT_EQ(Collisions().size(), 1u);
  EXPECT_EQ(runner->bounces.size(), 1u);
}

TEST_F(BreakableObstacleTest, ALevelEndBlockAnswersEveryContactAndSendsNothing) {
  Runner(0);
  BreakableObstacle* b = Block("LevelEndBlock");
  b->Interract(player->transform());
  b->Interract(player->transform());
  // An ordinary block switches its collider off after one contact. This one keeps it on, and so
  // both calls bounce the runner.
  EXPECT_TRUE(b->GetComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(Collisions().empty());
  EXPECT_EQ(Logged("BreakableObstacle: LevelEndBlock: IncrementalManager.HandleAffordability is not built yet; skipped"),
            2);
  EXPECT_EQ(runner->bounces.size(), 2u);
}

TEST_F(BreakableObstacleTest, LevelEndRewardsFlyIntoThePlayerAndPayAsTheyLand) {
  const struct {
    bool vault;
    int pay;
  } cases[] = {{false, 1}, {true, 5}};
  Runner(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vault ? "vault" : "block");
    // Both cases share one currency manager, so the count starts again from zero for each.
    currency->SetCurrencyCount(0);
    BreakableObstacle* b = Block("LevelEndBlock");
    b->isVault = c.vault;
    b->health = 1;
    auto rewards = Rewards(*b, 3);
    std::vector<Ref<GameObject>> flying;
    for (auto* r : rewards) flying.emplace_back(&r->gameObject());
    const int impactsBefore = haptics.impacts();
    b->TakeDamage(1);
    // The rewards become children of the player at once, so they keep up with the runner while
    // they fly.
    EXPECT_EQ(rewards[0]->transform().parent(), &player->transform());
    // The flight is checked twice: at 0.25 seconds nothing has been paid, and by 0.45 seconds all
    // three have landed.
    tw.Seconds(0.25f);
    EXPECT_EQ(currency->currencyCount, 0);  // still in the air
    EXPECT_NEAR(rewards[2]->transform().localScale().x, 1.5f, 1e-4f);
    tw.Seconds(0.2f);
    // Three rewards pay 3 from a block and 15 from a vault.
    EXPECT_EQ(currency->currencyCount, 3 * c.pay);
    // One impact for each of the three rewards; the breaking itself adds none.
    EXPECT_EQ(haptics.impacts() - impactsBefore, 3);
    for (auto& f : flying) EXPECT_FALSE(f);
  }
}

TEST_F(BreakableObstacleTest, FireAndElectricityStartOnceAndTickTogether) {
  Effects();
  BreakableObstacle* b = Block();
  b->health = 100;
  b->Init();
  b->ApplyFire();
  b->ApplyFire();  // changes nothing
  EXPECT_TRUE(b->isBurning);
  const Color red{1, 0, 0, 1};
  EXPECT_EQ(b->breakableObstacleModel->gameObject().GetComponent<MeshRenderer>()->color, red);
  int effects = 0;
  for (Transform* child : b->transform().children()) effects += child->gameObject().name() == "Fire";
  EXPECT_EQ(effects, 1);
  // Two ticks of 5 take 100 down to 90. Both this wait and the next one end between ticks, so
  // small rounding of the frame times cannot change their number.
  tw.Seconds(0.5f);  // ticks at 0.2 and 0.4
  EXPECT_EQ(b->health, 90);

  b->ApplyElectricity();
  b->ApplyElectricity();
  EXPECT_TRUE(b->isElectrified);
  // Electricity does not recolour a block that is already burning.
  EXPECT_EQ(b->breakableObstacleModel->gameObject().GetComponent<MeshRenderer>()->color, red);
  tw.Seconds(0.45f);  // fire at 0.6 and 0.8, electricity at 0.7 and 0.9
  // In this stretch each effect ticks twice, 5 for fire and 2 for electricity: 90 - 14 = 76. A
  // second timer from the repeated calls would take more.
  EXPECT_EQ(b->health, 90 - 2 * (5 + 2));
}

TEST_F(BreakableObstacleTest, TicksEndWhenTheirTargetBreaks) {
  Effects();
  auto* target = tw.Spawn<StandingTarget>("Case");
  target->health = 6;
  target->ApplyElectricity();  // 2 a tick: 4, 2, 0
  tw.Seconds(0.7f);
  EXPECT_EQ(target->hits, 3);
  EXPECT_TRUE(target->IsBroken());
  // The target is already broken, so the fire must not hit it. The two seconds that follow would
  // also show any electric tick that was still running.
  target->ApplyFire();
  tw.Seconds(2.0f);
  EXPECT_EQ(target->hits, 3);
}

TEST_F(BreakableObstacleTest, TheManagerSetsUpTheActiveTargetsBelowItInOrder) {
  GameObject* level = tw.world().CreateObject("Level");
  auto* manager = level->AddComponent<BreakableObstacleManager>();
  GameObject* track = tw.world().CreateObject("Track", &level->transform());
  BreakableObstacle* first = Block("TallBlock", 10, &track->transform());
  BreakableObstacle* hidden = Block("Block", 20, &track->transform());
  // The block is switched off before Init, because the manager picks its targets during that call.
  hidden->gameObject().SetActive(false);
  BreakableObstacle* second = Block("Vault", 30, &level->transform());
  BreakableObstacle* elsewhere = Block("Block", 40);
  first->health = 2500;
  auto rewards = Rewards(*second, 2);
  manager->Init();
  // The hidden block and the one outside the level are both left out. The order follows the
  // hierarchy: the block under the track comes before the vault, which was added to the level
  // later.
  ASSERT_EQ(manager->obstacles.size(), 2u);
  EXPECT_EQ(manager->obstacles[0].Get(), first);
  EXPECT_EQ(manager->obstacles[1].Get(), second);
  EXPECT_EQ(Text(*first), "2.5K");
  // The manager's Init runs the Init of its targets as well, which is what activates the rewards.
  EXPECT_EQ(rewards[1]->activations, 1);
  EXPECT_EQ(Text(*elsewhere), "30");  // the template's text, untouched
}

TEST_F(BreakableObstacleTest, BreakingRaisesTheCallsBoundToIt) {
  BreakableObstacle* b = Block("Block", 20);
  BreakableObstacle* neighbour = Block("WideWall", 30);
  // The neighbour's fracture serves as a visible receiver: detached and moving pieces show that
  // the bound call arrived.
  GameObject* fracture = &neighbour->fractureObstacle->gameObject();
  fracture->SetActive(true);
  // The call is bound by the names of the component and the method as text, so the spelling has to
  // match what is registered. Add reports whether the binding worked.
  ASSERT_TRUE(b->destroyedEvent.Add(*fracture, "FractureObstacle", "Expode"));
  b->health = 5;
  b->TakeDamage(5);
  b->TakeDamage(5);
  EXPECT_EQ(fracture->transform().parent(), nullptr) << "the neighbour's pieces were set off";
  EXPECT_FALSE(neighbour->fractureObstacle->rigidbodies[0]->isKinematic());
  // Just the bound method ran: the neighbour's pieces were set off, but its own health is still
  // the template's 150.
  EXPECT_EQ(neighbour->health, 150);
}

TEST_F(BreakableObstacleTest, AClonedBlockPointsAtItsOwnPartsAndWritesThemAsPaths) {
  BreakableObstacle* b = Block("Vault");
  GameObject* copy = Assets::Instantiate(b->gameObject());
  ASSERT_NE(copy, nullptr);
  auto* c = copy->GetComponent<BreakableObstacle>();
  // The reference inside the copy must lead to the copy's own child. If it still led to the
  // original, changes to one block would show on the other.
  EXPECT_EQ(c->breakableObstacleModel.Get(), copy->transform().Find("Model"));
  EXPECT_TRUE(c->isVault);
  // The index 0 relies on the BreakableObstacle being the first component written for the block.
  const Json fields = Assets::ToJson(b->gameObject())["components"][0]["fields"];
  // References are written as paths that begin with the name of the block's root object.
  EXPECT_EQ(fields["breakableObstacleModel"], "Vault/Model");
  EXPECT_EQ(fields["fractureObstacle"], "Vault/Fracture");
}

}  // namespace
}  // namespace rs::test
