// The player's contacts: each touch goes to the first Interractable on the touched
// object, plain volumes are ignored, and the collision switch silences everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/Interractable.h"
#include "player/LinearCharacterController.h"
#include "player/Player.h"
#include "support/TestWorld.h"

namespace rs::test {
namespace {

using Calls = std::vector<std::string>;

// Records every call with the name of its object and who touched it.
class Recorder : public Interractable {
 public:
  Calls* calls = nullptr;
  void Interract(Transform& by) override { Note("enter", by); }
  void InterractStay(Transform& by) override { Note("stay", by); }
  void InterractExit(Transform& by) override { Note("exit", by); }

 private:
  void Note(const char* what, Transform& by) {
    calls->push_back(gameObject().name() + " " + what + " by " + by.gameObject().name());
  }
};

// Overrides the enter only, as most track objects do.
class EnterOnly : public Interractable {
 public:
  Calls* calls = nullptr;
  void Interract(Transform&) override { calls->push_back(gameObject().name() + " enter"); }
};

class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() {
    runner = tw.Spawn<LinearCharacterController>("Runner");
    runner->SetEnabled(false);  // moved by hand here
    GameObject* p = tw.world().CreateObject("Player");
    p->transform().SetParent(&runner->transform(), false);
    player = p->AddComponent<Player>();
    auto* capsule = p->AddComponent<CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetCenter({0, 1, 0});
  }
  GameObject* Box(const std::string& name, float z) {
    GameObject* o = tw.world().CreateObject(name);
    o->transform().SetPosition({0, 0.5f, z});
    o->AddComponent<BoxCollider>()->SetIsTrigger(true);
    return o;
  }
  // Steps the runner forward one unit a frame through z = 0 .. 10.
  void RunThrough() {
    for (int z = 0; z <= 10; ++z) {
      runner->transform().SetPosition({0, 0, float(z)});
      tw.Frames(1);
    }
  }

  TestWorld tw;
  LinearCharacterController* runner = nullptr;
  Player* player = nullptr;
  Calls calls;
};

TEST_F(PlayerTest, FindsTheControllerOnItsParent) {
  tw.Frames(1);
  EXPECT_EQ(player->cc.Get(), static_cast<ICharacterController*>(runner));
}

TEST_F(PlayerTest, TouchesGoToTheFirstInterractableOfTheTouchedObjectOnly) {
  GameObject* gate = Box("Gate", 5);
  auto* first = gate->AddComponent<Recorder>();
  first->calls = &calls;
  gate->AddComponent<EnterOnly>()->calls = &calls;  // second on the object: never called
  Box("Plain", 3);                                  // no Interractable: ignored
  GameObject* stickman = Box("Stickman", 7);
  stickman->AddComponent<EnterOnly>()->calls = &calls;  // stay and exit reach the defaults
  RunThrough();

  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.front(), "Gate enter by Player");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Gate enter by Player"), 1);
  EXPECT_GE(std::count(calls.begin(), calls.end(), "Gate stay by Player"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Gate exit by Player"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Stickman enter"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Gate enter"), 0);
}

TEST_F(PlayerTest, NothingIsTouchedWhileCollisionIsOff) {
  Box("Gate", 5)->AddComponent<Recorder>()->calls = &calls;
  tw.Frames(1);
  player->DisableCollision();
  RunThrough();
  EXPECT_TRUE(calls.empty());

  player->EnableCollision();
  runner->transform().SetPosition({0, 0, -5});
  tw.Frames(1);
  RunThrough();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Gate enter by Player"), 1);
}

}  // namespace
}  // namespace rs::test
