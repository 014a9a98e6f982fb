/*
 * Exercises a World through whole frames: the order of component hooks, destruction, lookups, the
 * MonoSingleton instance and reparenting. Small component classes record what happens to them,
 * either in the shared events list or in a counter or id of their own. Most tests build objects in
 * the fixture's world, change them, run frames and compare. Destroy and Start take effect within a
 * frame, so those checks need a Frames call first, while DestroyImmediate is finished when it
 * returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/MonoSingleton.h"
#include "platform/world/World.h"
#include "support/TestWorld.h"

using namespace rs;
using rs::test::TestWorld;

namespace {

// Shared by the tests in this file, so the fixture empties it before each one.
std::vector<std::string> events;

// Records its hooks as "name:Hook".
class Probe : public Component {
 public:
  // The name belongs to the component, not to its object: a Probe spawned on object "a" still logs
  // "p:Awake".
  explicit Probe(std::string n = "p") : name(std::move(n)) {}
  std::string name;
  void Awake() override { events.push_back(name + ":Awake"); }
  void OnEnable() override { events.push_back(name + ":OnEnable"); }
  void Start() override { events.push_back(name + ":Start"); }
  void Update() override { events.push_back(name + ":Update"); }
  void LateUpdate() override { events.push_back(name + ":LateUpdate"); }
  void OnDisable() override { events.push_back(name + ":OnDisable"); }
  void OnDestroy() override { events.push_back(name + ":OnDestroy"); }
};

// Not a Component, so a Ref or a lookup by this type has to reach a second, unrelated base of
// Friendly.
struct Greeter {
  virtual ~Greeter() = default;
  virtual int Greet() = 0;
};
class Friendly : public Component, public Greeter {
 public:
  int Greet() override { return 7; }
};
class Special : public Friendly {};

class Manager : public MonoSingleton<Manager> {};
class SpecialManager : public Manager {};

// Only a late step: it must keep getting it after the update loop dropped it.
class LateOnly : public Component {
 public:
  int lates = 0;
  void LateUpdate() override { ++lates; }
};

// Keeps the first instance across scene loads, as the game's surviving services do.
class Survivor : public Component {
 public:
  // Static, so it outlasts a test's world; the test that uses it empties it before spawning the
  // first Survivor.
  static inline Ref<Survivor> instance;
  int id = 0;
  void Awake() override {
    // A later copy removes its own whole object and returns before it can replace the first
    // instance.
    if (instance && instance.Get() != this) {
      gameObject().world().Destroy(&gameObject());
      return;
    }
    instance = this;
    gameObject().world().DontDestroyOnLoad(&gameObject());
  }
};

class SceneGraph : public ::testing::Test {
 protected:
  void SetUp() override { events.clear(); }
  TestWorld tw;
  // Declared after tw because members are initialised in that order and this one binds to tw's
  // world.
  World& w = tw.world();
};

TEST_F(SceneGraph, LifecycleHooksComeInOrder) {
  auto* p = tw.Spawn<Probe>("a");
  // Awake and OnEnable have already run when Spawn returns, but Start waits for the first frame.
  EXPECT_EQ(events, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  events.clear();
  tw.Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"p:Start", "p:Update", "p:LateUpdate", "p:Update", "p:LateUpdate"}));
  events.clear();
  p->gameObject().SetActive(false);
  tw.Frames(1);
  p->gameObject().SetActive(true);
  // The frame spent inactive adds no Update, and switching back on does not repeat Awake.
  EXPECT_EQ(events, (std::vector<std::string>{"p:OnDisable", "p:OnEnable"}));
  events.clear();
  w.Destroy(&p->gameObject());
  EXPECT_TRUE(events.empty()) << "destroy waits for the end of the frame";
  tw.Frames(1);
  // An object marked for destruction still gets the Update and LateUpdate of that frame. Start is
  // absent, since it ran once before the object was switched off.
  EXPECT_EQ(events, (std::vector<std::string>{"p:Update", "p:LateUpdate", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(SceneGraph, ComponentsWithoutAStepLeaveOnlyThatLoop) {
  auto* late = tw.Spawn<LateOnly>("late");
  tw.Frames(3);
  late->SetEnabled(false);
  tw.Frames(1);
  late->SetEnabled(true);
  tw.Frames(2);
  // Three frames, none while disabled, then two more: 3 + 0 + 2 = 5.
  EXPECT_EQ(late->lates, 5);
}

TEST_F(SceneGraph, InactiveObjectWakesOnFirstActivation) {
  GameObject* parent = w.CreateObject("parent");
  parent->SetActive(false);
  GameObject* child = w.CreateObject("child", &parent->transform());
  auto* p = child->AddComponent<Probe>();
  auto* off = child->AddComponent<Probe>("off");
  // Disabled itself, on top of the inactive parent, so activating the parent must treat the two
  // probes differently.
  off->SetEnabled(false);
  tw.Frames(1);
  EXPECT_TRUE(events.empty());
  parent->SetActive(true);
  tw.Frames(1);
  // Activation wakes both probes, but the disabled one gets Awake alone; its OnEnable and Start
  // wait until it is enabled.
  EXPECT_EQ(events, (std::vector<std::string>{"p:Awake", "p:OnEnable", "off:Awake", "p:Start", "p:Update",
                                              "p:LateUpdate"}));
  events.clear();
  off->SetEnabled(true);
  tw.Frames(1);
  // The steps run as separate passes over the components: the pending Start comes before any
  // Update, and both Updates come before either LateUpdate.
  EXPECT_EQ(events, (std::vector<std::string>{"off:OnEnable", "off:Start", "p:Update", "off:Update",
                                              "p:LateUpdate", "off:LateUpdate"}));
  EXPECT_TRUE(p->isActiveAndEnabled());
}

TEST_F(SceneGraph, ReferencesReadEmptyOnceDestroyed) {
  GameObject* root = w.CreateObject("root");
  GameObject* child = w.CreateObject("child", &root->transform());
  Ref<GameObject> rootRef = root, childRef = child;
  Ref<Probe> probe = child->AddComponent<Probe>();
  Ref<Greeter> greeter = child->AddComponent<Friendly>();
  Ref<Transform> childTransform = &child->transform();  // lives as long as its object
  EXPECT_EQ(greeter->Greet(), 7);

  // Destroying the root takes the child, its transform and its components along, though only the
  // root is named.
  w.Destroy(root);
  w.Destroy(root);  // twice is harmless
  EXPECT_TRUE(rootRef && childRef && probe && childTransform) << "alive until the end of the frame";
  tw.Frames(1);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childTransform);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(greeter);
  EXPECT_EQ(w.objectCount(), 0u);
}

// Leaves a child behind while its object is being destroyed.
class LeavesAChild : public Component {
 public:
  void OnDestroy() override { gameObject().world().CreateObject("orphan", &transform()); }
};

TEST_F(SceneGraph, ObjectsMadeUnderADyingParentBecomeRoots) {
  auto* c = tw.Spawn<LeavesAChild>("dying");
  // OnDestroy runs inside this call, so the orphan already exists when it returns.
  w.DestroyImmediate(&c->gameObject());
  GameObject* orphan = w.Find("orphan");
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->transform().parent(), nullptr);
  // The dying object is gone and only the orphan is left.
  EXPECT_EQ(w.objectCount(), 1u);
}

TEST_F(SceneGraph, DelayedDestroyAndComponentDestroy) {
  auto* p = tw.Spawn<Probe>("a");
  Ref<GameObject> go = &p->gameObject();
  Ref<Probe> probe = p;
  w.Destroy(p, 0.5f);
  // The checks fall at 0.45 and 0.55 seconds, either side of the 0.5 second delay with a few
  // frames to spare.
  tw.Seconds(0.45f);
  EXPECT_TRUE(probe);
  tw.Seconds(0.1f);
  EXPECT_FALSE(probe);
  EXPECT_TRUE(go) << "destroying a component keeps its object";
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
}

TEST_F(SceneGraph, LookupsFollowHierarchyOrder) {
  GameObject* root = w.CreateObject("root");
  GameObject* a = w.CreateObject("a", &root->transform());
  GameObject* b = w.CreateObject("b", &root->transform());
  GameObject* a1 = w.CreateObject("a1", &a->transform());
  auto* inA1 = a1->AddComponent<Friendly>();
  auto* inB = b->AddComponent<Special>();
  b->SetTag("Player");

  // The search goes depth first: a1 lies deeper than b, but its branch a was created before b, so
  // inA1 comes first.
  EXPECT_EQ(root->GetComponentInChildren<Friendly>(), inA1);
  EXPECT_EQ(root->GetComponentsInChildren<Greeter>(), (std::vector<Greeter*>{inA1, inB}));
  // Asking for the derived class skips the plain Friendly, while asking for Friendly also accepts
  // a Special.
  EXPECT_EQ(root->GetComponentInChildren<Special>(), inB);
  EXPECT_EQ(a1->GetComponentInParent<Friendly>(), inA1);
  // Find takes a path from a root as well as a bare name at any depth.
  EXPECT_EQ(w.Find("root/a/a1"), a1);
  EXPECT_EQ(w.Find("a1"), a1);
  EXPECT_EQ(w.FindWithTag("Player"), b);

  // Hides a1 as well, since an object counts as active only when its parents are too. Lookups now
  // pass over it unless told to include inactive objects.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Friendly>(), inB);
  EXPECT_EQ(root->GetComponentInChildren<Friendly>(true), inA1);
  EXPECT_EQ(w.FindObjectOfType<Friendly>(), inB);
  EXPECT_EQ(w.FindObjectsOfType<Friendly>(true).size(), 2u);
  EXPECT_EQ(w.Find("a1"), nullptr);
  // The search starts at a1 itself, which is inactive through its parent, so the flag is needed
  // here too.
  EXPECT_EQ(a1->GetComponentInParent<Friendly>(true), inA1);
}

TEST_F(SceneGraph, InstanceSearchesOnlyWhenEmptyOrDestroyed) {
  EXPECT_EQ(Manager::Instance(), nullptr) << "never creates one";
  auto* first = tw.Spawn<Manager>("m1");
  auto* second = tw.Spawn<Manager>("m2");
  EXPECT_EQ(Manager::Instance(), first);
  // The remembered manager is destroyed here, so the next call has to search again and finds the
  // second.
  w.DestroyImmediate(&first->gameObject());
  EXPECT_EQ(Manager::Instance(), second);
}

// A lookup that found nothing is not repeated for nothing, yet finds the manager as
// soon as it could: added, switched on, moved out from under an inactive parent, or
// in the next world.
TEST_F(SceneGraph, AnEmptyInstanceLookupFindsTheManagerOnceThereIsOne) {
  // Asked twice so that the second call starts from a lookup that already came back empty.
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::Instance(), nullptr);
  GameObject* holder = w.CreateObject("holder");
  auto* added = holder->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), added);
  w.DestroyImmediate(holder);
  EXPECT_EQ(Manager::Instance(), nullptr);

  GameObject* off = w.CreateObject("off");
  auto* switchedOn = off->AddComponent<Manager>();
  off->SetActive(false);
  EXPECT_EQ(Manager::Instance(), nullptr);
  // No component is added here, so activation alone must make the empty lookup search again.
  off->SetActive(true);
  EXPECT_EQ(Manager::Instance(), switchedOn);
  w.DestroyImmediate(off);

  GameObject* shelf = w.CreateObject("shelf");
  shelf->SetActive(false);
  GameObject* boxed = w.CreateObject("boxed", &shelf->transform());
  auto* moved = boxed->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), nullptr);
  // boxed was never inactive itself; leaving the inactive shelf is what makes its manager
  // findable.
  boxed->transform().SetParent(nullptr);
  EXPECT_EQ(Manager::Instance(), moved);
  w.DestroyImmediate(boxed);
  EXPECT_EQ(Manager::Instance(), nullptr);

  // A second world beside the fixture's, which holds no manager any more.
  World next;
  auto* inNext = next.CreateObject("m")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), inNext);
}

// While no manager exists at all the lookup searches nothing; it still finds one made
// later (of a derived class too, first made off any object) and forgets one destroyed
// at once or at the end of a frame, a whole object or the component alone.
TEST_F(SceneGraph, InstanceLookupFollowsTheManagersThatExist) {
  EXPECT_EQ(Manager::liveCount(), 0);
  EXPECT_EQ(Manager::Instance(), nullptr);
  auto loose = std::make_unique<SpecialManager>();
  EXPECT_EQ(Manager::liveCount(), 1) << "a manager counts from its construction";
  EXPECT_EQ(Manager::Instance(), nullptr) << "not on any object yet";
  GameObject* holder = w.CreateObject("holder");
  // Ownership moves to the object. The pointer is cast back because this overload is not told the
  // derived type.
  auto* special = static_cast<SpecialManager*>(holder->AddComponent(std::move(loose)));
  EXPECT_EQ(Manager::Instance(), special);

  // Removes the component alone; holder stays, so the manager has to be forgotten without its
  // object dying.
  w.Destroy(special);
  tw.Frames(1);
  EXPECT_EQ(Manager::liveCount(), 0);
  EXPECT_EQ(Manager::Instance(), nullptr);

  auto* plain = tw.Spawn<Manager>("plain");
  EXPECT_EQ(Manager::Instance(), plain);
  w.DestroyImmediate(&plain->gameObject());
  EXPECT_EQ(Manager::liveCount(), 0);
  EXPECT_EQ(Manager::Instance(), nullptr);
}

// The lone manager is found the way the walk would find it: deep under a root, and
// the older one again once the newer is gone.
TEST_F(SceneGraph, ALoneManagerIsFoundAsTheWalkWouldFindIt) {
  GameObject* top = w.CreateObject("top");
  // The inner call makes mid under top, and deep goes under mid, so the manager sits two levels
  // below a root.
  GameObject* deep = w.CreateObject("deep", &w.CreateObject("mid", &top->transform())->transform());
  auto* lone = deep->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), lone);
  w.DestroyImmediate(top);

  auto* older = tw.Spawn<Manager>("older");
  // Spawned and destroyed in one statement, leaving one live manager that is not the latest one
  // made.
  w.DestroyImmediate(&tw.Spawn<Manager>("newer")->gameObject());
  EXPECT_EQ(Manager::liveCount(), 1);
  EXPECT_EQ(Manager::Instance(), older);
}

TEST_F(SceneGraph, SurvivorsKeepTheFirstInstanceAcrossSceneLoads) {
  Survivor::instance = nullptr;
  auto* first = tw.Spawn<Survivor>("ads");
  first->id = 1;
  tw.Spawn<Probe>("level");
  for (int load = 0; load < 2; ++load) {
    // Takes the level's Probe but spares the first Survivor, which asked to be kept in its Awake.
    w.DestroySceneObjects();
    // Awake has already marked this copy for destruction, yet it lives until the end of the frame,
    // so its id can still be written. The copies get 2 and 3, so an id of 1 can only be the first.
    tw.Spawn<Survivor>("ads")->id = 2 + load;  // the new scene brings its own copy
    tw.Frames(1);
  }
  auto all = w.FindObjectsOfType<Survivor>();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->id, 1);
  EXPECT_EQ(w.FindObjectOfType<Probe>(), nullptr);
}

TEST_F(SceneGraph, ReparentingKeepsWorldPose) {
  GameObject* a = w.CreateObject("a");
  // Moved, turned and scaled, so that keeping b's world pose means working out a new local
  // position, rotation and scale for it.
  a->transform().SetLocalPose({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  GameObject* b = w.CreateObject("b");
  b->transform().SetPosition({5, 0, 0});
  b->transform().SetParent(&a->transform());
  Vector3 p = b->transform().position();
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // Under a parent scaled by 2, b's local scale must have become 0.5 to still measure 1 in the
  // world.
  EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-4);

  a->transform().SetLocalPosition({0, 0, 0});  // children follow their parent
  // The parent goes from x = 1 to x = 0, so b moves from 5 to 4.
  EXPECT_NEAR(b->transform().position().x, 4, 1e-4);

  a->transform().SetParent(&b->transform());  // refused: b is a's child
  EXPECT_EQ(a->transform().parent(), nullptr);
  b->transform().SetParent(nullptr, false);
  // An object that leaves its parent joins the end of the root list, after a.
  EXPECT_EQ(w.roots().back(), b);
}

}  // namespace
