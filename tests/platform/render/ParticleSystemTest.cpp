// Particle systems: emission by rate and bursts, lifetimes, loops, stop actions,
// scale and simulation space, and systems in a program that draws nothing.
#include <gtest/gtest.h>

#include "platform/render/DrawDeferred.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

// The tests take a silent particle system from Make, switch on the few settings they are about,
// start it with Play and step the world before counting or inspecting its particles. Settings come
// before Play so that the first step already uses them. Since Make gives a long life, no emission
// and a fixed seed, the changes in count come from what the test itself sets. The last test leaves
// the world's clock alone and steps two equal systems by hand, to compare drawing with not
// drawing.
class Particles : public ::testing::Test {
 protected:
  // A system that flies straight up at 1 unit a second for a long life, without gravity.
  ParticleSystem* Make(const char* name = "Effect") {
    GameObject* go = tw.world().CreateObject(name);
    go->SetActive(false);  // set up before it wakes, as a template is
    auto* ps = go->AddComponent<ParticleSystem>();
    // Waking must not start the clock, because each test still changes settings between Make and
    // Play.
    ps->playOnAwake = false;
    ps->startLifetime = 100.0f;
    ps->startSpeed = 1.0f;
    ps->shape = ParticleShape::Cone;
    // With no angle and no radius the cone shrinks to a line: particles start at one point and all
    // fly the same way.
    ps->shapeAngle = 0.0f;
    ps->shapeRadius = 0.0f;
    ps->rateOverTime = 0.0f;
    // The same seed for every system makes runs repeatable, and two tests below rely on equal
    // systems emitting equal particles.
    ps->randomSeed = 7;
    go->SetActive(true);
    return ps;
  }
  test::TestWorld tw;
};

TEST_F(Particles, EmitsByRateAndBursts) {
  // Every case has a cycle of 1 second and particles that live 100, so the count is everything
  // emitted so far. Rate 20 for 2 seconds gives 20, because emission ends with the first cycle.
  // The looping burst of 5 fires at 0, 1 and 2 seconds and gives 15 by 2.5. Rate 10 with a burst
  // of 3 gives 13.
  const struct {
    const char* what;
    float rate;
    std::vector<ParticleBurst> bursts;
    bool looping;
    float seconds;
    int expected;
  } cases[] = {
      {"a burst at the start", 0, {{0.0f, 30}}, false, 0.1f, 30},
      {"rate over one cycle", 20, {}, false, 2.0f, 20},
      {"a burst later in the cycle", 0, {{0.5f, 4}}, false, 0.45f, 0},
      {"the later burst once its time comes", 0, {{0.5f, 4}}, false, 0.6f, 4},
      {"bursts repeat each loop", 0, {{0.0f, 5}}, true, 2.5f, 15},
      {"rate and burst together", 10, {{0.0f, 3}}, false, 1.5f, 13},
  };
  for (const auto& c : cases) {
    ParticleSystem* ps = Make(c.what);
    ps->rateOverTime = c.rate;
    ps->bursts = c.bursts;
    ps->looping = c.looping;
    ps->duration = 1.0f;
    ps->Play();
    tw.Seconds(c.seconds);
    EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
    // Removed at once, so that finished cases are not stepped along with the next one.
    tw.world().DestroyImmediate(&ps->gameObject());
  }
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem* ps = Make();
  ps->startLifetime = 0.5f;
  ps->bursts = {{0.0f, 10}};
  ps->Play();
  // The two steps land on either side of the 0.5 second lifetime, at 0.4 and 0.6.
  tw.Seconds(0.4f);
  EXPECT_EQ(ps->particleCount(), 10);
  tw.Seconds(0.2f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, StopActionDestroysTheEffectWhenItIsDone) {
  ParticleSystem* ps = Make();
  ps->duration = 0.2f;
  ps->startLifetime = 0.3f;
  ps->bursts = {{0.0f, 5}};
  ps->stopAction = ParticleStopAction::Destroy;
  // The Ref turns false when the object is destroyed, whereas ps would be left dangling. After the
  // second step only the Ref may be asked.
  Ref<GameObject> effect = &ps->gameObject();
  ps->Play();
  // At 0.25 seconds emission has ended (0.2) but the burst lives until 0.3. The next step reaches
  // 0.35, past both.
  tw.Seconds(0.25f);
  EXPECT_TRUE(effect) << "the emission is over but the particles live on";
  EXPECT_FALSE(ps->isPlaying());
  tw.Seconds(0.1f);
  EXPECT_FALSE(effect) << "removed itself after its last particle";
}

TEST_F(Particles, LoopingSystemNeverFinishesUntilStopped) {
  ParticleSystem* ps = Make();
  ps->duration = 0.5f;
  ps->looping = true;
  ps->startLifetime = 0.2f;
  ps->rateOverTime = 20;
  ps->stopAction = ParticleStopAction::Destroy;
  Ref<GameObject> effect = &ps->gameObject();
  ps->Play();
  // Six cycles of 0.5 seconds pass, and the Destroy action must not fire at the end of any of
  // them.
  tw.Seconds(3.0f);
  // An ASSERT, because the lines below use ps, which would be dangling if the effect were gone.
  ASSERT_TRUE(effect);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  ps->Stop();
  EXPECT_GT(ps->particleCount(), 0) << "Stop lets the live particles finish";
  // Longer than the 0.2 second lifetime, so the last particles die and the stop action follows.
  tw.Seconds(0.3f);
  EXPECT_FALSE(effect);
}

TEST_F(Particles, StopWithClearAndClearRemoveParticles) {
  ParticleSystem* ps = Make();
  ps->bursts = {{0.0f, 8}};
  ps->Play();
  tw.Frames(1);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  // Three exactly: the burst of 8 has already fired and does not come back after Clear.
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 3) << "Emit works whether playing or not";
  // This form of Stop removes the live particles at once, unlike the plain Stop in the looping
  // test.
  ps->Stop(true, true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, MaxParticlesCapsEmission) {
  ParticleSystem* ps = Make();
  ps->maxParticles = 12;
  ps->bursts = {{0.0f, 50}};
  ps->Play();
  tw.Frames(1);
  // The burst asks for 50, but only 12 fit under the cap.
  EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(Particles, ScaleScalesDistanceSpeedAndSize) {
  // Runs one particle for a second at the given scale and reports its place and size in world
  // units, so that both simulation spaces can be compared by the same checks.
  auto simulate = [&](float scale, ParticleSpace space, Vector3& where, float& size) {
    ParticleSystem* ps = Make();
    ps->transform().SetLocalScale(Vector3::one() * scale);
    ps->simulationSpace = space;
    ps->startSize = 0.5f;
    ps->bursts = {{0.0f, 1}};
    ps->Play();
    tw.Seconds(1.0f);
    // The at call throws if nothing was emitted, where plain indexing would read past the end.
    const Particle& p = ps->particles().at(0);
    where = space == ParticleSpace::Local ? ps->transform().TransformPoint(p.position) : p.position;
    // In local space the stored size is unscaled and still needs the object's scale. In world
    // space the scale is already in it.
    size = p.size * (space == ParticleSpace::Local ? ps->WorldScale() : 1.0f);
    tw.world().DestroyImmediate(&ps->gameObject());
  };
  for (ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
    Vector3 one, three;
    float sizeOne = 0, sizeThree = 0;
    simulate(1.0f, space, one, sizeOne);
    simulate(3.0f, space, three, sizeThree);
    // Rules out a particle that never moved, for which the threefold comparison would hold as 0 =
    // 0.
    EXPECT_GT(one.y, 0.9f);
    EXPECT_NEAR(three.y, one.y * 3.0f, 1e-3f);
    EXPECT_NEAR(sizeThree, sizeOne * 3.0f, 1e-4f);
  }
}

TEST_F(Particles, LocalParticlesFollowTheirObjectWorldParticlesStayBehind) {
  ParticleSystem* local = Make("Local");
  ParticleSystem* world = Make("World");
  world->simulationSpace = ParticleSpace::World;
  for (ParticleSystem* ps : {local, world}) {
    ps->startSpeed = 0.0f;
    ps->bursts = {{0.0f, 1}};
    ps->Play();
  }
  // The particles have to exist before the objects move. Emitted afterwards, the world one would
  // start at x = 10 as well.
  tw.Frames(1);
  for (ParticleSystem* ps : {local, world}) ps->transform().SetPosition({10, 0, 0});
  tw.Frames(1);
  EXPECT_NEAR(local->transform().TransformPoint(local->particles()[0].position).x, 10.0f, 1e-4f);
  EXPECT_NEAR(world->particles()[0].position.x, 0.0f, 1e-4f);
}

TEST_F(Particles, GravityPullsDown) {
  ParticleSystem* ps = Make();
  ps->startSpeed = 0.0f;
  ps->gravityModifier = 1.0f;
  ps->bursts = {{0.0f, 1}};
  ps->Play();
  tw.Seconds(1.0f);
  // Half of 9.81 times 1 second squared is a fall of about 4.9. The margin leaves room for motion
  // worked out in steps.
  EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 9.81f, 0.3f);
}

TEST_F(Particles, SameSeedSameParticlesAndTheGameRandomIsUntouched) {
  // Draws from a copy, which shows the next number without using it up. The real source must still
  // give that number at the end.
  uint32_t before = RandomSource(tw.world().random()).NextU32();
  std::vector<Vector3> runs[2];
  for (auto& run : runs) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 1.0f;
    // Random speeds on top of random start points, so equal runs show that the seed decides both.
    ps->startSpeed = FloatRange(1.0f, 3.0f);
    ps->bursts = {{0.0f, 20}};
    ps->Play();
    tw.Frames(3);
    for (const Particle& p : ps->particles()) run.push_back(p.position);
    tw.world().DestroyImmediate(&ps->gameObject());
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(tw.world().random().NextU32(), before) << "effects draw from their own random source";
}

TEST_F(Particles, PlaysOnAwakeAndChildrenPlayAlong) {
  GameObject* root = tw.world().CreateObject("Explosion");
  root->SetActive(false);  // set up before it wakes, as a template is
  auto* main = root->AddComponent<ParticleSystem>();
  main->playOnAwake = false;
  // Created under an inactive parent, so this system also stays asleep until root is switched on,
  // by which time playOnAwake is off.
  auto* flash = tw.world().CreateObject("Flash", &root->transform())->AddComponent<ParticleSystem>();
  flash->playOnAwake = false;
  root->SetActive(true);
  EXPECT_FALSE(main->isPlaying());
  EXPECT_FALSE(flash->isPlaying());
  // Play and Stop called on the parent's system reach the system on its child object.
  main->Play();
  EXPECT_TRUE(flash->isPlaying());
  main->Stop();
  EXPECT_FALSE(flash->isPlaying());
  // This object is active from the start, so the system wakes and plays as soon as it is added.
  auto* automatic = tw.world().CreateObject("Auto")->AddComponent<ParticleSystem>();
  EXPECT_TRUE(automatic->isPlaying()) << "playOnAwake is on by default";
}

TEST_F(Particles, HiddenEffectLosesItsParticles) {
  ParticleSystem* ps = Make();
  ps->bursts = {{0.0f, 5}};
  ps->Play();
  tw.Frames(1);
  ps->gameObject().SetActive(false);
  // No frame is stepped in between: switching the object off clears the particles immediately.
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, WithNothingDrawingParticlesAgeAndEndExactlyAsOnScreen) {
  // The same effect twice, one stepped as on screen, one as in the headless program:
  // frame for frame the same particles live, with the same ages, and both end and
  // switch themselves off at the same frame; only the unseen one's particles stay put.
  struct NothingDraws {
    const bool before = DrawDeferred::nothingDraws();
    ~NothingDraws() { DrawDeferred::SetNothingDraws(before); }
  } restore;
  ParticleSystem* systems[2];
  for (ParticleSystem*& ps : systems) {
    ps = Make();
    // The object stands about 3.7 units from the origin. Unseen particles are later expected
    // within 0.5 of the origin, so their positions are still the shape's own and not yet turned
    // into world space, even though the system simulates there.
    ps->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(20, 40, 0));
    ps->transform().SetLocalScale(Vector3::one() * 1.5f);
    ps->simulationSpace = ParticleSpace::World;
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 0.5f;
    ps->startLifetime = FloatRange(0.2f, 1.3f);
    ps->startSpeed = FloatRange(1.0f, 4.0f);
    ps->gravityModifier = 1.0f;
    ps->drag = 0.5f;
    ps->rateOverTime = 40.0f;
    ps->bursts = {{0.0f, 12}, {0.5f, 12}};
    ps->maxParticles = 20;  // the cap skips emissions, so deaths decide what is drawn next
    ps->duration = 1.0f;
    ps->stopAction = ParticleStopAction::Disable;
    ps->Play();
  }
  ParticleSystem& seen = *systems[0];
  ParticleSystem& unseen = *systems[1];
  int frame = 0;
  // The longest run is 1 second of emission plus a life of up to 1.3, about 138 frames. The limit
  // of 300 ends the loop should the system never switch itself off.
  for (; frame < 300 && seen.gameObject().activeSelf(); ++frame) {
    SCOPED_TRACE(frame);
    // Both systems read the same flag, so it has to be set again before each one's step.
    DrawDeferred::SetNothingDraws(false);
    seen.Simulate(1.0f / 60.0f);
    DrawDeferred::SetNothingDraws(true);
    unseen.Simulate(1.0f / 60.0f);
    // An ASSERT, because the loop below indexes the unseen particles by the seen system's count.
    ASSERT_EQ(unseen.particleCount(), seen.particleCount());
    EXPECT_EQ(unseen.isStopped(), seen.isStopped());
    EXPECT_EQ(unseen.time(), seen.time());
    EXPECT_EQ(unseen.gameObject().activeSelf(), seen.gameObject().activeSelf());
    for (size_t i = 0; i < seen.particles().size(); ++i) {
      // Compared exactly, without a tolerance: ages and lifetimes must come from the same random
      // draws and the same additions in both modes.
      EXPECT_EQ(unseen.particles()[i].age, seen.particles()[i].age);
      EXPECT_EQ(unseen.particles()[i].lifetime, seen.particles()[i].lifetime);
    }
    // Unseen, they stay where they were emitted (inside the shape), not worked out further.
    for (const Particle& p : unseen.particles()) EXPECT_LE(p.position.Magnitude(), 0.5f + 1e-5f);
  }
  // Emission alone takes 60 steps of 1/60 second.
  EXPECT_GT(frame, 60) << "both ran their whole cycle";
  EXPECT_FALSE(seen.gameObject().activeSelf()) << "the stop action ran";
  EXPECT_FALSE(unseen.gameObject().activeSelf());
}

}  // namespace
