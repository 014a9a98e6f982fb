#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Layers.h"
#include "platform/physics/PhysicsTestSupport.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace rs;
using rs::test::ContactEvents;
using rs::test::MakeBox;
using rs::test::MakeCapsule;
using rs::test::MakeSphere;
using rs::test::TestWorld;
using Events = std::vector<std::string>;

namespace {

// One frame (one physics step), returning the events it delivered.
Events Step(TestWorld& tw) {
  ContactEvents().clear();
  tw.Frames(1);
  return ContactEvents();
}

class DisableOnEnter : public Component {
 public:
  void OnTriggerEnter(Collider&) override { GetComponent<Collider>()->SetEnabled(false); }
};

TEST(PhysicsTriggers, EnterStayAndExitFollowTheMoves) {
  TestWorld tw;
  MakeBox(tw.world(), "Gate", {0, 0, 0}, {2, 2, 2}, true);  // z from -1 to 1
  CapsuleCollider* player = MakeCapsule(tw.world(), "Player", {0, 0, -5});  // radius 0.5
  const struct {
    float z;
    Events events;
  } moves[] = {
      {-5, {}},
      {-1.6f, {}},                                         // front at -1.1
      {-1.2f, {"Gate enter Player", "Player enter Gate"}},  // front at -0.7
      {0, {"Gate stay Player", "Player stay Gate"}},
      {1.4f, {"Gate stay Player", "Player stay Gate"}},    // back at 0.9
      {1.6f, {"Gate exit Player", "Player exit Gate"}},    // back at 1.1
      {3, {}},
      {0.5f, {"Gate enter Player", "Player enter Gate"}},
      {0.5f, {"Gate stay Player", "Player stay Gate"}},    // standing still stays
      {-9, {"Gate exit Player", "Player exit Gate"}},
  };
  for (const auto& m : moves) {
    player->transform().SetPosition({0, 0, m.z});
    EXPECT_EQ(Step(tw), m.events) << "at z " << m.z;
  }
}

TEST(PhysicsTriggers, WhichPairsMakeEvents) {
  const struct {
    const char* what;
    bool firstTrigger, secondTrigger, ignoredLayers, oneObject;
    bool events;
  } cases[] = {
      {"a trigger and a solid collider", true, false, false, false, true},
      {"two triggers", true, true, false, false, true},
      {"two solid colliders", false, false, false, false, false},
      {"layers that ignore each other", true, false, true, false, false},
      {"two colliders on one object", true, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld tw;
    BoxCollider* first = MakeBox(tw.world(), "First", {0, 0, 0}, {2, 2, 2}, c.firstTrigger);
    GameObject* secondObject = c.oneObject ? &first->gameObject() : rs::test::MakeObject(tw.world(), "Second", {0, 0, 0.5f});
    secondObject->AddComponent<SphereCollider>()->SetIsTrigger(c.secondTrigger);
    if (c.ignoredLayers) {
      first->gameObject().SetLayer(20);
      secondObject->SetLayer(21);
      Layers::IgnoreCollision(20, 21);
    }
    EXPECT_EQ(Step(tw).empty(), !c.events);
    Layers::Reset();
  }
}

TEST(PhysicsTriggers, AColliderDisabledInItsOwnEnterSendsNothingMore) {
  const struct {
    const char* disabler;
    Events first, second;
  } cases[] = {
      // The younger one hears its enter after the older: the older then gets the exit.
      {"Younger", {"Older enter Younger", "Younger enter Older"}, {"Older exit Younger"}},
      // The older one leaves before the younger heard anything: the younger hears nothing.
      {"Older", {"Older enter Younger"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disabler);
    TestWorld tw;
    SphereCollider* older = MakeSphere(tw.world(), "Older", {0, 0, 0}, 1, true);
    SphereCollider* younger = MakeSphere(tw.world(), "Younger", {0, 0, 1}, 1);
    Collider* disabler = std::string(c.disabler) == "Older" ? static_cast<Collider*>(older) : younger;
    disabler->gameObject().AddComponent<DisableOnEnter>();
    EXPECT_EQ(Step(tw), c.first);
    EXPECT_FALSE(disabler->enabled());
    EXPECT_EQ(Step(tw), c.second);
    EXPECT_EQ(Step(tw), Events{});
    tw.world().DestroyImmediate(disabler->gameObject().GetComponent<DisableOnEnter>());
    disabler->SetEnabled(true);  // back while they still overlap: a fresh contact
    EXPECT_EQ(Step(tw), (Events{"Older enter Younger", "Younger enter Older"}));
  }
}

TEST(PhysicsTriggers, TheSideThatStaysHearsTheOtherLeave) {
  const struct {
    const char* how;
    void (*leave)(World&, GameObject& gate);
    Events frame, next;
  } cases[] = {
      {"collider disabled", [](World&, GameObject& g) { g.GetComponent<Collider>()->SetEnabled(false); },
       {"Player exit Gate"}, {}},
      {"object deactivated", [](World&, GameObject& g) { g.SetActive(false); }, {"Player exit Gate"}, {}},
      // Destroyed at the end of the frame: this frame's step still had them touching.
      {"object destroyed", [](World& w, GameObject& g) { w.Destroy(&g); },
       {"Gate stay Player", "Player stay Gate", "Player exit Gate"}, {}},
      {"collider destroyed", [](World& w, GameObject& g) { w.Destroy(g.GetComponent<Collider>()); },
       {"Gate stay Player", "Player stay Gate", "Player exit Gate"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TestWorld tw;
    BoxCollider* gate = MakeBox(tw.world(), "Gate", {0, 0, 0}, {2, 2, 2}, true);
    MakeCapsule(tw.world(), "Player", {0, 0, 0});
    ASSERT_EQ(Step(tw).size(), 2u);
    c.leave(tw.world(), gate->gameObject());
    EXPECT_EQ(Step(tw), c.frame);
    EXPECT_EQ(Step(tw), c.next);
  }
}

TEST(PhysicsTriggers, AnObjectDestroyedAtOnceLeavesAtOnce) {
  TestWorld tw;
  BoxCollider* gate = MakeBox(tw.world(), "Gate", {0, 0, 0}, {2, 2, 2}, true);
  CapsuleCollider* player = MakeCapsule(tw.world(), "Player", {0, 0, 0});
  Step(tw);
  ContactEvents().clear();
  tw.world().DestroyImmediate(&gate->gameObject());
  EXPECT_EQ(ContactEvents(), Events{"Player exit Gate"});
  EXPECT_EQ(Step(tw), Events{});
  // And the other way round: the gate hears a destroyed player leave.
  MakeBox(tw.world(), "Gate", {0, 0, 0}, {2, 2, 2}, true);
  Step(tw);
  ContactEvents().clear();
  tw.world().DestroyImmediate(&player->gameObject());
  EXPECT_EQ(ContactEvents(), Events{"Gate exit Player"});
}

TEST(PhysicsTriggers, EventsComePairByPairInCreationOrder) {
  TestWorld tw;
  MakeBox(tw.world(), "A", {0, 0, 0.9f}, {1, 1, 1}, true);
  MakeCapsule(tw.world(), "Player", {0, 0, 0}, 2);  // along z: from -1 to 1
  MakeBox(tw.world(), "C", {0, 0, -0.9f}, {1, 1, 1}, true);
  MakeBox(tw.world(), "B", {0, 0, 0}, {1, 1, 1}, true);
  EXPECT_EQ(Step(tw), (Events{"A enter Player", "Player enter A", "A enter B", "B enter A", "Player enter C",
                              "C enter Player", "Player enter B", "B enter Player", "C enter B", "B enter C"}));
}

TEST(PhysicsTriggers, TheRunnersCapsuleFollowsItsHeightAndCentre) {
  // The gun's capsule grows with the weapon along the track; the gate ahead must see it.
  TestWorld tw;
  MakeBox(tw.world(), "Gate", {0, 0, 4}, {1, 1, 1}, true);  // z from 3.5 to 4.5
  CapsuleCollider* capsule = MakeCapsule(tw.world(), "Player", {0, 0, 0}, 2);
  const struct {
    float height;
    Events events;
  } cases[] = {
      {2, {}},  // z from 0 to 2
      {6, {"Gate enter Player", "Player enter Gate"}},
      {7, {"Gate stay Player", "Player stay Gate"}},
      {3, {"Gate exit Player", "Player exit Gate"}},
      {3.4f, {}},
      {9, {"Gate enter Player", "Player enter Gate"}},
  };
  for (const auto& c : cases) {
    capsule->SetHeight(c.height);
    capsule->SetCenter({0, 0, c.height * 0.5f});
    EXPECT_EQ(Step(tw), c.events) << "height " << c.height;
  }
}

// The gun's stickmen: boxes carried by a moving parent, most steps by less than the
// slack their place in the collider trees keeps, once by a jump. Each hears the enter
// on the step its box first overlaps the gate and the exit on the step it has left;
// one on a layer the gate ignores hears nothing.
TEST(PhysicsTriggers, CarriedCollidersTriggerOnTheStepTheyTouch) {
  TestWorld tw;
  World& w = tw.world();
  BoxCollider* gate = MakeBox(w, "Gate", {0, 0, 10}, {8, 2, 2}, true);  // z from 9 to 11
  GameObject* gun = rs::test::MakeObject(w, "Gun", {0, 0, 0});
  const float offsets[] = {0, -1.5f, -3};
  for (int i = 0; i < 3; ++i) {
    GameObject* man = rs::test::MakeObject(w, "Man" + std::to_string(i), {0, 0, offsets[i]}, &gun->transform());
    man->SetLayer(10);
    man->AddComponent<rs::test::ContactLog>();
    man->AddComponent<BoxCollider>()->SetIsTrigger(i != 1);  // the middle one is solid
  }
  GameObject* aside = rs::test::MakeObject(w, "Aside", {2.5f, 0, -0.75f}, &gun->transform());  // beside the others
  aside->SetLayer(21);
  aside->AddComponent<rs::test::ContactLog>();
  aside->AddComponent<BoxCollider>()->SetIsTrigger(true);
  Layers::IgnoreCollision(21, gate->gameObject().layer());
  bool touching[3] = {};
  for (int n = 0; n < 60; ++n) {
    // 0.3 a step (no edge falls within 0.05 of a step), two more from step 30.
    const float z = 0.05f + 0.3f * static_cast<float>(n) + (n >= 30 ? 2.0f : 0.0f);
    gun->transform().SetPosition({0, 0, z});
    Events expected;
    for (int i = 0; i < 3; ++i) {
      const float front = z + offsets[i] + 0.5f, back = z + offsets[i] - 0.5f;
      const bool now = front > 9 && back < 11;
      const char* kind = now ? (touching[i] ? "stay" : "enter") : (touching[i] ? "exit" : nullptr);
      touching[i] = now;
      if (!kind) continue;
      const std::string man = "Man" + std::to_string(i);
      expected.push_back("Gate " + std::string(kind) + " " + man);
      expected.push_back(man + " " + kind + " Gate");
    }
    EXPECT_EQ(Step(tw), expected) << "step " << n << ", z " << z;
  }
  EXPECT_FALSE(touching[0] || touching[1] || touching[2]) << "every box has passed the gate";
  Layers::Reset();
}

TEST(PhysicsTriggers, CollidersFollowParentsScaleAndReparenting) {
  const struct {
    const char* what;
    void (*reach)(World&, GameObject& gate, GameObject& holder);
  } cases[] = {
      {"the parent moves", [](World&, GameObject&, GameObject& holder) { holder.transform().SetPosition({0, 0, 7}); }},
      {"the object grows", [](World&, GameObject& gate, GameObject&) { gate.transform().SetLocalScale({1, 1, 14}); }},
      {"re-parented", [](World& w, GameObject& gate, GameObject&) {
         GameObject* other = rs::test::MakeObject(w, "Other", {0, 0, 7});
         gate.transform().SetParent(&other->transform(), false);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld tw;
    GameObject* holder = rs::test::MakeObject(tw.world(), "Holder", {0, 0, 0});
    GameObject* gate = rs::test::MakeObject(tw.world(), "Gate", {0, 0, 3}, &holder->transform());
    gate->AddComponent<rs::test::ContactLog>();
    gate->AddComponent<BoxCollider>()->SetIsTrigger(true);  // z from 2.5 to 3.5
    MakeCapsule(tw.world(), "Player", {0, 0, 10}, 2);       // z from 9 to 11
    EXPECT_EQ(Step(tw), Events{});
    c.reach(tw.world(), *gate, *holder);
    EXPECT_EQ(Step(tw), (Events{"Gate enter Player", "Player enter Gate"}));
  }
}

TEST(PhysicsTriggers, EventsReachEveryComponentAndTheBodysObject) {
  TestWorld tw;
  GameObject* root = rs::test::MakeObject(tw.world(), "Root", {0, 0, 0});
  root->AddComponent<rs::test::ContactLog>();
  root->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* hand = rs::test::MakeObject(tw.world(), "Hand", {0, 0, 0}, &root->transform());
  hand->AddComponent<rs::test::ContactLog>();
  hand->AddComponent<SphereCollider>()->SetIsTrigger(true);
  hand->AddComponent<rs::test::ContactLog>()->SetEnabled(false);  // disabled components hear too
  MakeBox(tw.world(), "Coin", {0, 0, 0.5f}, {1, 1, 1});
  EXPECT_EQ(Step(tw), (Events{"Hand enter Coin", "Hand enter Coin", "Root enter Coin", "Coin enter Hand"}));
}

}  // namespace
