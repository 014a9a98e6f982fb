/*
 * Tests ray casts and box overlaps against colliders placed at known spots, mostly along the z
 * axis, so that expected distances can be read off the layout. Tables of cases vary shape, layer
 * mask and length, and a fresh world keeps the tests apart. Much of the code checks that a query
 * sees moves, resizes, layer changes and disabled colliders at once, without a step in between.
 * Results are compared by object name, and for overlaps the order counts too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestSupport.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

using namespace rs;
using rs::test::MakeBox;
using rs::test::MakeCapsule;
using rs::test::MakeSphere;
using rs::test::TestWorld;

namespace {

// Keeps the order of the colliders, so comparing the names also checks the order of the results.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (Collider* c : colliders) names.push_back(c->gameObject().name());
  return names;
}

TEST(PhysicsQueries, RaycastMeetsEachShapeAtItsSurface) {
  // The distance is 10 less the shape's reach towards the ray. The turned box shows half of its
  // width of 4, the scaled sphere grows by its largest axis to 0.5 * 4 = 2, and a capsule lower
  // than its own diameter acts as a sphere of radius 0.5.
  const struct {
    const char* what;
    std::function<void(World&)> make;
    float distance;
  } cases[] = {
      {"box", [](World& w) { MakeBox(w, "T", {0, 0, 10}, {2, 2, 2}); }, 9},
      {"box turned about y", [](World& w) {
         MakeBox(w, "T", {0, 0, 10}, {4, 2, 2})->transform().SetEulerAngles({0, 90, 0});
       }, 8},
      {"sphere", [](World& w) { MakeSphere(w, "T", {0, 0, 10}, 1); }, 9},
      {"scaled sphere", [](World& w) { MakeSphere(w, "T", {0, 0, 10}, 0.5f)->transform().SetLocalScale({1, 4, 1}); }, 8},
      {"capsule across the ray", [](World& w) { MakeCapsule(w, "T", {0, 0, 10}, 0)->SetHeight(4); }, 9.5f},
      {"capsule end on", [](World& w) { MakeCapsule(w, "T", {0, 0, 10}, 2)->SetHeight(4); }, 8},
      {"capsule shorter than wide", [](World& w) { MakeCapsule(w, "T", {0, 0, 10}, 2)->SetHeight(0.5f); }, 9.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld tw;
    c.make(tw.world());
    RaycastHit hit;
    // The direction is 3 long but the distance comes back in world units: the plain box has to
    // give 9, not 3.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, 100, Physics::kAllLayers, hit));  // any length of direction
    EXPECT_EQ(hit.gameObject()->name(), "T");
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    ExpectNear(hit.point, {0, 0, c.distance}, 1e-4f);
    // The normal points out of the surface, back towards the ray's start.
    ExpectNear(hit.normal, {0, 0, -1}, 1e-4f);
  }
}

TEST(PhysicsQueries, RaycastTakesTheNearestColliderOnTheMask) {
  TestWorld tw;
  World& w = tw.world();
  MakeBox(w, "Far", {0, 0, 20}, {2, 2, 2});
  BoxCollider* near = MakeBox(w, "Near", {0, 0, 10}, {2, 2, 2}, true);  // triggers count
  MakeBox(w, "Start", {0, 0, 0}, {2, 2, 2});                            // the ray starts inside it
  near->gameObject().SetLayer(9);
  // The near box has its front face at 9, so a length of 8.9 falls short and 9.1 reaches it. The
  // box around the start is not reported in any of these cases.
  const struct {
    const char* what;
    float maxDistance;
    uint32_t mask;
    const char* hit;  // nullptr: nothing
  } cases[] = {
      {"nearest", 100, Physics::kAllLayers, "Near"},
      {"its layer left out", 100, ~(1u << 9), "Far"},
      {"only its layer", 100, 1u << 9, "Near"},
      {"too short", 8.9f, Physics::kAllLayers, nullptr},
      {"just long enough", 9.1f, Physics::kAllLayers, "Near"},
      {"no length", 0, Physics::kAllLayers, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, hit);
    EXPECT_EQ(found, c.hit != nullptr);
    // The form without a hit has to give the same answer as the one that fills it in.
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask), found);
    if (found && c.hit) {
      EXPECT_EQ(hit.gameObject()->name(), c.hit);
    } else {
      // After a miss the hit names no collider, so callers can test that as well as the return
      // value.
      EXPECT_EQ(hit.collider, nullptr);
    }
  }
  // The default mask passes by "Ignore Raycast".
  near->gameObject().SetLayer(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kDefaultRaycastLayers, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Far");
}

TEST(PhysicsQueries, QueriesSeeChangesMadeEarlierInTheSameCall) {
  TestWorld tw;
  World& w = tw.world();
  BoxCollider* box = MakeBox(w, "Box", {5, 0, 10}, {2, 2, 2});
  tw.Frames(1);
  // The box spans x 4 to 6 and the ray runs along x 0.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  box->transform().SetPosition({0, 0, 10});  // no step in between
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 9, 1e-4f);
  box->SetSize({2, 2, 6});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  // The box grows about its centre, so the front face moves from 9 to 10 - 3 = 7.
  EXPECT_NEAR(hit.distance, 7, 1e-4f);
  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 10}, {1, 1, 1}).empty());
  box->SetEnabled(true);
  // Enabled again, the collider is found once, not listed a second time.
  EXPECT_EQ(Physics::OverlapBox({0, 0, 10}, {1, 1, 1}).size(), 1u);

  // Moves of objects without a collider between two casts do not hide a move of one
  // that has a collider, nor does a parent's move made twice before anything is read.
  GameObject* holder = w.CreateObject("Holder");
  BoxCollider* carried = MakeBox(w, "Carried", {0, 0, 0}, {2, 2, 2});
  carried->transform().SetParent(&holder->transform(), false);
  carried->transform().SetLocalPosition({0, 0, 4});
  GameObject* bare = w.CreateObject("Bare");
  tw.Frames(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  // The carried box sits at 4 with a half size of 1, in front of the other one.
  EXPECT_NEAR(hit.distance, 3, 1e-4f);
  bare->transform().SetPosition({1, 2, 3});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  // Nothing reads the position between these two moves, so the second must count although the
  // first was never looked at.
  holder->transform().SetPosition({0, 0, 20});
  holder->transform().SetPosition({0, 0, 30});
  bare->transform().SetPosition({3, 2, 1});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 7, 1e-4f) << "the box at 10 is nearer than the carried one at 34";
  box->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  // With the nearer box off, the ray reaches the carried one at 30 + 4 - 1 = 33. Had the second
  // move been lost, this would be 23.
  EXPECT_NEAR(hit.distance, 33, 1e-4f);
}

// The gun's case: the ray starts inside a cluster of trigger boxes carried along, with
// volumes of other layers ahead; a mask sees exactly the colliders of its layers,
// before and after the cluster moves, and after a layer changes with no step between.
TEST(PhysicsQueries, ARayOnAMaskHitsTheNearestColliderOfItsLayers) {
  TestWorld tw;
  World& w = tw.world();
  GameObject* gun = rs::test::MakeObject(w, "Gun", {0, 0, 0});
  // Two rows of three boxes: x is -0.4, 0 or 0.4, and z is 0 for the first row and 1.5 for the
  // second. Each unit box crosses x 0, so the whole first row contains the ray's start and is
  // passed over, while the second row shows its front faces at z 1.
  for (int i = 0; i < 6; ++i) {
    // z from -1 to 1 at the start: the ray starts inside the first, the others are beside it or ahead.
    GameObject* man = rs::test::MakeObject(w, "Man" + std::to_string(i), {0.4f * (i % 3) - 0.4f, 0, 1.5f * (i / 3)},
                                           &gun->transform());
    man->SetLayer(10);
    man->AddComponent<BoxCollider>()->SetIsTrigger(true);
  }
  MakeBox(w, "Pickup", {0, 0, 5}, {1, 1, 1}, true)->gameObject().SetLayer(11);
  MakeBox(w, "Target", {0, 0, 9}, {1, 1, 1}, true)->gameObject().SetLayer(9);
  MakeBox(w, "Wall", {0, 0, 13}, {1, 1, 1})->gameObject().SetLayer(12);
  MakeSphere(w, "Ball", {0, 0, 17}, 0.5f);  // layer 0
  // One bit per layer, matching the layer numbers set above.
  const uint32_t stickmen = 1u << 10, pickups = 1u << 11, targets = 1u << 9, walls = 1u << 12;
  // The distances are for a start at z 0: centre less half the size, as 9 - 0.5 = 8.5 for the
  // target. The tied boxes of the cluster's second row give the one created first, Man3.
  const struct {
    const char* what;
    uint32_t mask;
    const char* hit;  // nullptr: nothing
    float distance;
  } cases[] = {
      {"every layer: the first of the two boxes ahead in the cluster (a tie)", Physics::kAllLayers, "Man3", 1},
      {"the cluster's layer only", stickmen, "Man3", 1},
      {"targets", targets, "Target", 8.5f},
      {"pickups", pickups, "Pickup", 4.5f},
      {"walls", walls, "Wall", 12.5f},
      {"targets and walls", targets | walls, "Target", 8.5f},
      {"all but the cluster", ~stickmen, "Pickup", 4.5f},
      {"the default layer", 1u, "Ball", 16.5f},
      {"a layer nothing is on", 1u << 13, nullptr, 0},
  };
  // Runs the whole table from a start at z. The cluster rides along, so its distances stay the
  // same, while those to fixed objects shrink by z: at 1.05 the target is 8.5 - 1.05 = 7.45 away.
  auto check = [&](float z) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      RaycastHit hit;
      const bool found = Physics::Raycast({0, 0, z}, {0, 0, 1}, 100, c.mask, hit);
      // A failed ASSERT leaves only this lambda, and the test goes on with the next position.
      ASSERT_EQ(found, c.hit != nullptr);
      if (!found) continue;
      EXPECT_EQ(hit.gameObject()->name(), c.hit);
      // The cluster moved with the ray's start; the rest stayed.
      const bool carried = hit.gameObject()->layer() == 10;
      EXPECT_NEAR(hit.distance, carried ? c.distance : c.distance - z, 1e-5f);
    }
  };
  check(0);
  // Small steps (within the slack a carried collider keeps) and a jump, frames between or not.
  for (float z : {0.1f, 0.2f, 0.35f, 1.0f, 1.05f}) {
    SCOPED_TRACE(z);
    gun->transform().SetPosition({0, 0, z});
    // The first check sees the move before a frame has run, and the one after the frame makes sure
    // that a step does not change the answer.
    check(z);
    tw.Frames(1);
    check(z);
  }
  // A layer changed between two casts, with no step between.
  GameObject* pickup = w.Find("Pickup");
  // From here the pickup counts as a target and is the nearer of the two, and nothing is left on
  // its old layer.
  pickup->SetLayer(9);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 1.05f}, {0, 0, 1}, 100, targets, hit));
  EXPECT_EQ(hit.gameObject(), pickup);
  EXPECT_FALSE(Physics::Raycast({0, 0, 1.05f}, {0, 0, 1}, 100, pickups));
  // This box covers z 4.8 to 9.2, so it touches the pickup at 4.5 to 5.5 and the target at 8.5 to
  // 9.5.
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 7}, {0.2f, 0.2f, 2.2f}, Quaternion::identity(), targets)),
            (std::vector<std::string>{"Pickup", "Target"}));
}

TEST(PhysicsQueries, OverlapBoxListsTouchingCollidersInCreationOrder) {
  TestWorld tw;
  World& w = tw.world();
  // The creation order C, A, B differs from both the alphabet and the order along z, so a result
  // sorted by name or place would fail.
  MakeSphere(w, "C", {0, 0, 3}, 0.5f, true);
  MakeBox(w, "A", {0, 0, 1}, {1, 1, 1});
  MakeCapsule(w, "B", {0, 0, 2})->gameObject().SetLayer(9);
  MakeBox(w, "Away", {0, 0, 20}, {1, 1, 1});
  MakeSphere(w, "Side", {2.5f, 0, 2}, 0.5f);
  MakeBox(w, "Off", {0, 0, 2}, {1, 1, 1})->SetEnabled(false);
  // Unturned, the box covers z -0.2 to 4.2 but is only 0.4 wide, so Side is out of reach. Turned
  // by 90 degrees it covers x -2.2 to 2.2 and reaches Side, whose edge is at 2, while A and C now
  // lie outside its z range of 1.8 to 2.2. The disabled box is never listed.
  const struct {
    const char* what;
    Quaternion rotation;
    uint32_t mask;
    std::vector<std::string> found;
  } cases[] = {
      {"everything near", Quaternion::identity(), Physics::kAllLayers, {"C", "A", "B"}},
      {"a layer left out", Quaternion::identity(), ~(1u << 9), {"C", "A"}},
      {"turned across the track", Quaternion::Euler(0, 90, 0), Physics::kAllLayers, {"B", "Side"}},
  };
  std::vector<Collider*> results;
  // Room for more results than any case has, so the vector has no need to grow and its storage
  // should stay where it is.
  results.reserve(8);
  Collider** storage = results.data();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A long thin box along the track at z 2 (or across it when turned).
    EXPECT_EQ(Physics::OverlapBox({0, 0, 2}, {0.2f, 0.2f, 2.2f}, c.rotation, c.mask, results),
              static_cast<int>(c.found.size()));
    // The vector still holds the previous case's colliders when the call starts, so this also
    // shows that they are replaced and not added to.
    EXPECT_EQ(Names(results), c.found);
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 2}, {0.2f, 0.2f, 2.2f}, c.rotation, c.mask)), c.found);
  }
  EXPECT_EQ(results.data(), storage);  // the caller's vector is reused
}

TEST(PhysicsQueries, AHitNamesTheBodyItBelongsTo) {
  TestWorld tw;
  GameObject* crate = rs::test::MakeObject(tw.world(), "Crate", {0, 0, 10});
  auto* body = crate->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  // The collider is on the child and the body on its parent. The hit gives the child as its object
  // and transform, but finds the body further up.
  GameObject* lid = rs::test::MakeObject(tw.world(), "Lid", {0, 0, 10}, &crate->transform());
  lid->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject(), lid);
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_EQ(hit.transform(), &lid->transform());
}

}  // namespace
