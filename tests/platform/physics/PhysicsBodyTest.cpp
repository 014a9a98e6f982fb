/*
 * Runs rigid bodies in small worlds and compares their motion with hand-worked mechanics. Helpers
 * make crates, a ground and a set of pieces that an explosion sets free; a test then applies
 * forces or moves transforms, runs frames and reads velocities and positions. Forces wait for the
 * next step, while a velocity that is set can be read back at once. The expected values count on
 * one frame running one physics step of a 60th of a second. The last test repeats a whole run and
 * expects the same result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestSupport.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace rs;
using rs::test::MakeBox;
using rs::test::TestWorld;

namespace {

// The length of one physics step, used to work out what a single frame should do.
constexpr float kStep = 1.0f / 60.0f;

Rigidbody* MakeCrate(World& w, Vector3 position, Vector3 size = {1, 1, 1}) {
  BoxCollider* box = MakeBox(w, "Crate", position, size);
  return box->gameObject().AddComponent<Rigidbody>();
}

void MakeGround(World& w) { MakeBox(w, "Ground", {0, -0.5f, 0}, {40, 1, 40}); }  // top at y 0

TEST(PhysicsBodies, GravityPullsABodyDownUntilTheGroundHoldsIt) {
  TestWorld tw;
  MakeGround(tw.world());
  Rigidbody* crate = MakeCrate(tw.world(), {0, 5, 0});
  tw.Seconds(0.5f);
  const float y = crate->transform().position().y;
  // Free fall from 5 for half a second: 5 - 0.5 * 9.81 * 0.25 is about 3.77. Moving in steps lands
  // a few hundredths away from that, which the tolerance covers.
  EXPECT_NEAR(y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(crate->velocity().y, -4.0f);
  tw.Seconds(3);
  // At rest the centre lies half the crate's height above the ground's top at 0.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(crate->velocity().Magnitude(), 0.1f);
}

TEST(PhysicsBodies, ABodyIsShapedByTheSolidCollidersOfItsChildren) {
  TestWorld tw;
  MakeGround(tw.world());
  GameObject* root = rs::test::MakeObject(tw.world(), "Root", {0, 5, 0});
  root->AddComponent<Rigidbody>();
  // The position is in world space even with a parent, so the foot hangs 1 below the root. The
  // root has no collider of its own.
  GameObject* foot = rs::test::MakeObject(tw.world(), "Foot", {0, 4, 0}, &root->transform());
  foot->AddComponent<BoxCollider>();
  foot->AddComponent<SphereCollider>()->SetIsTrigger(true);  // triggers do not hold it up
  tw.Seconds(3);
  EXPECT_NEAR(foot->transform().position().y, 0.5f, 0.05f);
  // The root is carried by its child's box: 0.5 for the foot plus the offset of 1.
  EXPECT_NEAR(root->transform().position().y, 1.5f, 0.05f);
}

// The distance is taken where the piece was placed, so it still fits the blast's formula after the
// piece has moved.
struct Piece {
  Rigidbody* body;
  float distance;  // from the explosion
};

// A broken obstacle's pieces, resting kinematic until the blast frees them.
std::vector<Piece> Explode(TestWorld& tw, const std::vector<Vector3>& positions, Vector3 blast, float force,
                           float radius) {
  std::vector<Piece> pieces;
  for (Vector3 p : positions) {
    Rigidbody* body = MakeCrate(tw.world(), p, {0.3f, 0.3f, 0.3f});
    body->SetIsKinematic(true);
    pieces.push_back({body, Vector3::Distance(p, blast)});
  }
  // One frame passes with the pieces held in place, so the blast meets bodies that have already
  // been through a step.
  tw.Frames(1);
  for (Piece& piece : pieces) {
    // Freeing the body has to come before the push, because a kinematic body ignores forces.
    piece.body->SetIsKinematic(false);
    piece.body->SetUseGravity(true);
    piece.body->AddExplosionForce(force, blast, radius);
  }
  return pieces;
}

TEST(PhysicsBodies, AnExplosionThrowsPiecesAwayAndGravityBringsThemDown) {
  TestWorld tw;
  const Vector3 blast{0, -1.2f, 0};
  // The distances include the blast's depth of 1.2: the first piece is about 1.56 away and the
  // last about 30.02, outside the radius of 20.
  std::vector<Piece> pieces = Explode(tw, {{1, 0, 0}, {-2, 0, 0}, {0, 0, 3}, {0, 0, 30}}, blast, 2500, 20);
  const std::vector<Vector3> start = {{1, 0, 0}, {-2, 0, 0}, {0, 0, 3}, {0, 0, 30}};
  tw.Frames(1);
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    const Piece& p = pieces[i];
    const Vector3 v = p.body->velocity();
    // Force mode: the push acts over one step, falling off linearly with distance.
    const float push = p.distance > 20 ? 0 : 2500 * (1 - p.distance / 20) * kStep;
    // The push points from the blast to the piece's start, and one step of gravity comes on top.
    // For the first piece the push is 2500 * (1 - 1.56 / 20) / 60, about 38.4. No mass appears
    // because the crates keep the default of 1.
    const Vector3 expected = (start[i] - blast).Normalized() * push + Vector3{0, -9.81f * kStep, 0};
    EXPECT_NEAR(v.x, expected.x, 0.02f * push + 1e-3f);
    EXPECT_NEAR(v.y, expected.y, 0.02f * push + 1e-3f);
    EXPECT_NEAR(v.z, expected.z, 0.02f * push + 1e-3f);
  }
  // Nearer pieces fly faster; the one beyond the radius only falls.
  EXPECT_GT(pieces[0].body->velocity().Magnitude(), pieces[2].body->velocity().Magnitude());
  EXPECT_NEAR(pieces[3].body->velocity().y, -9.81f * kStep, 1e-3f);
  tw.Seconds(8);
  for (const Piece& p : pieces) {
    // There is no ground here. Even the first piece, which leaves upwards at about 29.5, is far
    // below the start after 8 seconds: 29.5 * 8 - 0.5 * 9.81 * 64 is about -78.
    EXPECT_LT(p.body->velocity().y, -10.0f);
    EXPECT_LT(p.body->transform().position().y, -50.0f);
  }
}

TEST(PhysicsBodies, ForcesActByModeAtTheNextStep) {
  // A mass of 2 shows which modes divide by it, and the step length shows which act over time. The
  // same 60 gives speeds of 0.5, 1, 30 and 60.
  const struct {
    ForceMode mode;
    float mass;
    float expectedSpeed;  // after one step, no gravity
  } cases[] = {
      {ForceMode::Force, 2, 60 / 2.0f * kStep},
      {ForceMode::Acceleration, 2, 60 * kStep},
      {ForceMode::Impulse, 2, 60 / 2.0f},
      {ForceMode::VelocityChange, 2, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    TestWorld tw;
    Rigidbody* body = MakeCrate(tw.world(), {0, 0, 0});
    body->SetUseGravity(false);
    body->SetMass(c.mass);
    body->AddForce({60, 0, 0}, c.mode);
    EXPECT_EQ(body->velocity(), Vector3::zero());  // not before the step
    tw.Frames(1);
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-3f);
    tw.Frames(1);
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-3f);  // used up: no more push
  }
}

TEST(PhysicsBodies, DragSpinLimitAndSleep) {
  TestWorld tw;
  Rigidbody* body = MakeCrate(tw.world(), {0, 0, 0});
  body->SetUseGravity(false);
  body->SetDrag(1);
  body->SetAngularDrag(0);
  body->SetVelocity({10, 0, 0});
  EXPECT_EQ(body->velocity(), (Vector3{10, 0, 0}));
  body->SetAngularVelocity({2000, 0, 0});
  // The limit already applies when the value is set, before a step runs.
  EXPECT_NEAR(body->angularVelocity().Magnitude(), 7, 1e-4f);  // the engines' default limit
  tw.Frames(1);
  // Drag divides the speed, giving about 9.836. Multiplying by 1 - kStep would give about 9.833,
  // which the tolerance tells apart.
  EXPECT_NEAR(body->velocity().x, 10 / (1 + kStep), 1e-3f);
  EXPECT_LE(body->angularVelocity().Magnitude(), 7 + 1e-4f);

  // The body is still moving at nearly 10 here, so sleep has to stop it where it is.
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  const Vector3 at = body->transform().position();
  tw.Frames(5);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(body->transform().position(), at);
  body->AddForce({0, 0, 5}, ForceMode::VelocityChange);
  // The force wakes the body at once, though it takes effect only in the next step.
  EXPECT_FALSE(body->IsSleeping());
  tw.Frames(1);
  EXPECT_GT(body->transform().position().z, at.z);
}

TEST(PhysicsBodies, ABodyAsleepOnMovingGroundWakesUp) {
  TestWorld tw;
  BoxCollider* ground = MakeBox(tw.world(), "Ground", {0, -0.5f, 0}, {4, 1, 4});
  Rigidbody* crate = MakeCrate(tw.world(), {0, 0.5f, 0});
  // The crate must really fall asleep first, or the check after the drop would show nothing about
  // waking.
  ASSERT_TRUE(tw.driver().RunUntil([&] { return crate->IsSleeping(); }, 600));
  ground->transform().SetPosition({0, -3.5f, 0});  // the floor drops away
  // The floor's top is now at -3. Falling 3 units takes about 0.78 seconds, so after one second
  // the crate has landed with its centre at -2.5 and has had little time to fall asleep again.
  tw.Seconds(1);
  EXPECT_FALSE(crate->IsSleeping());
  EXPECT_NEAR(crate->transform().position().y, -2.5f, 0.05f);
}

TEST(PhysicsBodies, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  TestWorld tw;
  Rigidbody* pusher = MakeCrate(tw.world(), {-3, 0.5f, 0});
  pusher->SetIsKinematic(true);
  pusher->AddForce({0, 1000, 0}, ForceMode::VelocityChange);  // ignored
  Rigidbody* ball = MakeCrate(tw.world(), {0, 0.5f, 0});
  ball->SetUseGravity(false);
  for (int i = 0; i < 60; ++i) {
    // Sixty moves of 0.05 take the pusher from -3 to 0. The unit boxes touch when the centres are
    // 1 apart, so the other one has to end near x 1 or beyond.
    pusher->transform().Translate({0.05f, 0, 0}, Space::World);
    tw.Frames(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 0, 1e-3f);
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f);
  EXPECT_GT(ball->transform().position().x, 0.9f);  // pushed ahead of it
}

TEST(PhysicsBodies, TheSameRunGivesTheSamePositions) {
  auto run = [] {
    TestWorld tw;
    MakeGround(tw.world());
    std::vector<Vector3> positions;
    // Twelve pieces in three rows of four, 0.4 apart in x and y, each 0.2 further along z than the
    // one before.
    for (int i = 0; i < 12; ++i) positions.push_back({(i % 4) * 0.4f - 0.6f, 0.3f + (i / 4) * 0.4f, 0.2f * i});
    std::vector<Piece> pieces = Explode(tw, positions, {0, -1.2f, 0}, 400, 20);
    // From the second piece on the spin is far above the limit, so the clamping is part of what
    // has to repeat.
    for (size_t i = 0; i < pieces.size(); ++i) pieces[i].body->SetAngularVelocity({2000.0f * i, 3, 1});
    tw.Seconds(2);
    std::vector<Vector3> out;
    for (const Piece& p : pieces) out.push_back(p.body->transform().position());
    return out;
  };
  const std::vector<Vector3> first = run();
  // The second run uses a new world in the same process, and no tolerance is given, so state left
  // over from the first run would show up as a difference.
  EXPECT_EQ(run(), first);
}

}  // namespace
