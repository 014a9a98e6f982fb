// Loading scenes and templates: field values, references, template instances,
// cloning, writing a tree back out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/assets/AssetsTestSupport.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/world/World.h"
#include "support/ScratchDir.h"
#include "support/VectorExpect.h"

namespace rs::test {
namespace {

using ::testing::ElementsAre;

// GoogleTest builds a new fixture object for each test, so the world and `errors` start fresh. The
// AssetEvents() log is a process-wide static instead; SetUp clears it, and tests clear it again
// where setup steps would add entries of their own.
class AssetsTest : public AssetsFixture {};

// The probe on Level covers the values given in the scene, the two on Hud the members left out.
// Values that pass through trigonometry are compared with a tolerance, plain ones exactly.
TEST_F(AssetsTest, SceneFieldsOfEveryKind) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Arena"));
  TestProbe* p = On<TestProbe>("Level");
  // Fatal on purpose: the lines below dereference `p`.
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -3);
  EXPECT_EQ(p->big, 9007199254740993LL);  // beyond a double's integers
  EXPECT_EQ(p->speed, 2.5f);
  // 0.1 is a double literal here, so a detour through float (about 0.1000000015) would fail.
  EXPECT_EQ(p->precise, 0.1);
  EXPECT_EQ(p->label, "关卡");
  EXPECT_EQ(p->v2, Vector2(1, 2));
  EXPECT_EQ(p->v3, Vector3(1, 2, 3));
  EXPECT_EQ(p->v4, Vector4(1, 2, 3, 4));
  ExpectNear(p->turn.EulerAngles(), {0, 90, 0}, 1e-4f);
  // The expected alpha is the byte 128 scaled by 255, about 0.502 rather than one half.
  EXPECT_EQ(p->tint, Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->pace, Speed::Fast);
  EXPECT_THAT(p->numbers, ElementsAre(1, 2, 3));
  EXPECT_THAT(p->switches, ElementsAre(true, false, true));
  EXPECT_THAT(p->pair, ElementsAre(0.5f, 1.5f));
  EXPECT_EQ(p->spawn.path(), "prefabs/Crate");
  ASSERT_EQ(p->curve.length(), 3);
  const Keyframe& rise = p->curve.keys()[0];
  EXPECT_EQ(rise.outTangent, 2.0f);
  EXPECT_EQ(rise.inTangent, 0.0f);  // tangents left out are flat
  EXPECT_EQ(p->curve.keys()[1].value, 1.0f);
  EXPECT_TRUE(std::isinf(p->curve.keys()[2].inTangent));
  // 0.25 is the middle of a segment 0.5 long. The start value and the end tangent are 0 and add
  // nothing, which leaves 0.125 from the start tangent plus 0.5 from the end value.
  EXPECT_NEAR(p->curve.Evaluate(0.25f), 0.625f, 1e-6f);  // Hermite: 0.125 × 0.5 × 2 + 0.5 × 1
  EXPECT_EQ(p->curve.Evaluate(0.75f), 1.0f);             // the infinite tangent holds the value: a step
  EXPECT_EQ(p->mask, (1u << 4) | (1u << 0) | (1u << 5));  // Water, Default, UI
  // TestProbe::DeclareFields does not list this member, so loading leaves it at its default.
  EXPECT_EQ(p->runtimeOnly, 0);

  GameObject* level = Obj("Level");
  EXPECT_EQ(level->tag(), "Respawn");
  EXPECT_EQ(level->layer(), 4);  // "Water"
  EXPECT_EQ(Obj("Level/Track/Gate")->layer(), 9);
  const Transform& track = Obj("Level/Track")->transform();
  EXPECT_EQ(track.localPosition(), Vector3(0, 0, 5));
  ExpectNear(track.localEulerAngles(), {0, 90, 0}, 1e-4f);
  EXPECT_EQ(track.localScale(), Vector3(2, 2, 2));

  // Missing members keep the C++ defaults; "enabled" reaches the component.
  auto hud = Obj("Hud")->GetComponents<TestProbe>();
  // The index into this list follows the order of the components on the object, so the size has to
  // hold before [1] is read.
  ASSERT_EQ(hud.size(), 2u);
  EXPECT_EQ(hud[0]->speed, 1.0f);
  EXPECT_EQ(hud[0]->tint, Color::white());
  EXPECT_TRUE(hud[0]->enabled());
  EXPECT_FALSE(hud[1]->enabled());
}

// Mask fields take the game's layer names (from its physics configuration), layer
// numbers, or the bits; written back as names while every layer has one.
TEST_F(AssetsTest, MaskFieldsTakeLayerNamesOrBits) {
  ScratchDir dir;
  Write(dir.Path(), "config/physics.json", R"({"layers": {"8": "Player", "9": "Obstacle", "12": "Ground"}})");
  // 4608 is 4096 + 512, that is bits 12 and 9. 4294967295 has all 32 bits set and does not fit a
  // signed 32-bit integer.
  Write(dir.Path(), "prefabs/Gun.json", R"({"components": [
      {"type": "TestProbe", "fields": {"mask": ["Obstacle"]}},
      {"type": "TestProbe", "fields": {"mask": ["Obstacle", "Ground", 3, "Obstacle"]}},
      {"type": "TestProbe", "fields": {"mask": 4608}},
      {"type": "TestProbe", "fields": {"mask": []}},
      {"type": "TestProbe", "fields": {"mask": 4294967295}}]})");
  // Both files are in place before the switch, so it makes no difference whether the layer names
  // are read at once or on first use.
  UseAssets(dir.Path());
  GameObject* gun = Assets::Instantiate(*Assets::LoadTemplate("prefabs/Gun"));
  // On failure this prints the first logged error; the check for an empty list keeps errors[0] in
  // range.
  ASSERT_NE(gun, nullptr) << (errors.empty() ? "" : errors[0]);
  auto probes = gun->GetComponents<TestProbe>();
  ASSERT_EQ(probes.size(), 5u);
  EXPECT_EQ(probes[0]->mask, 1u << 9);
  // The bits are combined with OR. Adding them up would turn the second "Obstacle" into 512 + 512
  // = 1024, which is bit 10.
  EXPECT_EQ(probes[1]->mask, (1u << 9) | (1u << 12) | (1u << 3));  // a name twice counts once
  EXPECT_EQ(probes[2]->mask, (1u << 9) | (1u << 12));
  EXPECT_EQ(probes[3]->mask, 0u);
  EXPECT_TRUE(probes[4]->mask.Contains(31));
  EXPECT_EQ(probes[0]->mask, static_cast<uint32_t>(Layers::GetMask({"Obstacle"})));  // as a ray cast takes it

  const Json written = Assets::ToJson(*gun);
  // This mask was given as the number 4608 and still comes back as names, lowest layer first.
  EXPECT_EQ(written["components"][2]["fields"]["mask"], Json::parse(R"(["Obstacle", "Ground"])"));
  // 4616 is 4096 + 512 + 8. One unnamed layer is enough to turn the whole mask into a number, as a
  // list of names would drop bit 3.
  EXPECT_EQ(written["components"][1]["fields"]["mask"], 4616) << "layer 3 has no name: the bits";
  EXPECT_EQ(written["components"][3]["fields"]["mask"], Json::array());
  EXPECT_TRUE(errors.empty());
}

TEST_F(AssetsTest, ReferencesResolveInsideTheFile) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Arena"));
  TestProbe* p = On<TestProbe>("Level");
  GameObject* gate = Obj("Level/Track/Gate");
  auto hud = Obj("Hud")->GetComponents<TestProbe>();

  EXPECT_EQ(p->target.Get(), Obj("Level/Track"));
  // The path picks the object and the index picks among its components; without the index this
  // could not be told from hud[0].
  EXPECT_EQ(p->partner.Get(), hud[1]) << "{\"path\": \"Hud\", \"index\": 1}";
  EXPECT_EQ(hud[1]->partner.Get(), hud[0]);
  ASSERT_EQ(p->route.size(), 2u);
  EXPECT_EQ(p->route[0].marker.Get(), gate);
  EXPECT_EQ(p->route[0].wait, 1.0f);
  EXPECT_EQ(p->route[1].at, Vector3(0, 0, 20));
  // An unset reference inside a list element reads as null and leaves the element's other members
  // usable.
  EXPECT_EQ(p->route[1].marker.Get(), nullptr);
  // The null entry keeps its place, so the entries after it do not move up. The last one reaches
  // from the scene into a template instance, to an object that is inactive.
  EXPECT_THAT(p->targets, ElementsAre(Ref<GameObject>(gate), Ref<GameObject>(Obj("Hud")), Ref<GameObject>(),
                                      Ref<GameObject>(Obj("Level/Track/Crate A/Lid"))));
  ASSERT_NE(p->signal.Get(), nullptr);  // an interface, implemented by the beacon
  EXPECT_EQ(p->signal->Strength(), 4);
  // Equal pointers: the field and a direct load share one compiled template.
  EXPECT_EQ(p->spawn.Get(), Assets::LoadTemplate("prefabs/Crate"));
}

// Crate A carries the overrides and Crate B does not, so B shows that overriding one instance
// leaves the shared template and its other instances alone.
TEST_F(AssetsTest, TemplateInstancesWithOverrides) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Arena"));
  GameObject* a = Obj("Level/Track/Crate A");
  GameObject* b = Obj("Level/Track/Crate B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  TestProbe* pa = a->GetComponent<TestProbe>();
  TestProbe* pb = b->GetComponent<TestProbe>();

  // Overridden: a field, a reference to an object outside the instance, an inner object's flag.
  EXPECT_EQ(pa->count, 7);
  // The template's own value for this field is the instance's Lid, as Crate B shows below.
  EXPECT_EQ(pa->target.Get(), Obj("Level/Track/Gate"));
  EXPECT_FALSE(Obj("Level/Track/Crate A/Lid")->activeSelf());
  EXPECT_EQ(a->transform().localPosition(), Vector3(1, 0, 0));
  // Kept from the template, with its inner references inside each instance.
  EXPECT_EQ(pa->label, "crate");
  // Both crates have a child called Lid, so an inner reference has to be resolved from its own
  // instance's root, not by a search through the scene.
  EXPECT_EQ(pa->partner.Get(), On<TestProbe>("Level/Track/Crate A/Lid"));
  EXPECT_EQ(On<TestProbe>("Level/Track/Crate A/Lid")->target.Get(), a);
  EXPECT_EQ(pb->count, 1);
  EXPECT_EQ(pb->target.Get(), Obj("Level/Track/Crate B/Lid"));
  EXPECT_EQ(On<TestProbe>("Level/Track/Crate B/Lid")->target.Get(), b);
  EXPECT_TRUE(Obj("Level/Track/Crate B/Lid")->activeSelf());
  EXPECT_EQ(Obj("Level/Track/Crate B/Lid")->transform().localPosition(), Vector3(0, 1, 0));
}

// An instance poses objects deep inside it (a figure's bones) and switches single
// components off; what an override leaves out of the pose stays the template's.
TEST_F(AssetsTest, OverridesPoseInnerObjectsAndSwitchComponents) {
  ScratchDir dir;
  Write(dir.Path(), "prefabs/Doll.json", R"({"components": [{"type": "TestBeacon"}, {"type": "TestBeacon"}],
    "children": [{"name": "Arm", "position": [1, 2, 3], "scale": [2, 2, 2], "children": [{"name": "Hand"}]}]})");
  // Override paths start below the instance's root, and an entry without a path means the root
  // itself. The index counts from 0, so 1 is the second beacon.
  Write(dir.Path(), "prefabs/Pose.json", R"({"children": [{"template": "prefabs/Doll", "overrides": [
    {"path": "Arm", "rotation": [0, 90, 0]},
    {"path": "Arm/Hand", "position": [0, -1, 0], "rotation": [90, 0, 0], "scale": [0.5, 0.5, 0.5]},
    {"component": "TestBeacon", "index": 1, "enabled": false}]}]})");
  UseAssets(dir.Path());
  GameObject* root = tw.Instantiate("prefabs/Pose");
  ASSERT_NE(root, nullptr);
  // Neither JSON file names this object; it goes by the last part of its template's path.
  Transform* arm = root->transform().Find("Doll")->Find("Arm");
  ASSERT_NE(arm, nullptr);
  // The override for Arm gives just a rotation, so position and scale must still be those in
  // Doll.json.
  ExpectNear(arm->localPosition(), {1, 2, 3});
  ExpectNear(arm->localScale(), {2, 2, 2});
  // Turning a direction vector checks the rotation itself: different Euler angles, or a quaternion
  // and its negative, can stand for the same turn.
  ExpectNear(arm->localRotation() * Vector3::forward(), Vector3::right());
  Transform* hand = arm->Find("Hand");
  ExpectNear(hand->localPosition(), {0, -1, 0});
  ExpectNear(hand->localScale(), {0.5f, 0.5f, 0.5f});
  ExpectNear(hand->localRotation() * Vector3::forward(), Vector3::down());
  auto beacons = arm->parent()->gameObject().GetComponents<TestBeacon>();
  ASSERT_EQ(beacons.size(), 2u);
  EXPECT_TRUE(beacons[0]->enabled());
  EXPECT_FALSE(beacons[1]->enabled());
  EXPECT_TRUE(errors.empty());
}

TEST_F(AssetsTest, TemplateBuiltOnAnotherTemplate) {
  auto tower = Assets::LoadTemplate("prefabs/Tower");
  ASSERT_NE(tower, nullptr);
  // Tower, Lid and Flag: objects that come from the underlying template are counted too.
  EXPECT_EQ(tower->objectCount(), 3u);
  GameObject* parent = world().CreateObject("Holder");
  // The holder is moved away from the origin so that world and local positions differ in the check
  // below.
  parent->transform().SetPosition({0, 0, 100});
  GameObject* t = Assets::Instantiate(*tower, {5, 0, 0}, Quaternion::identity(), &parent->transform());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name(), "Tower");
  EXPECT_EQ(t->transform().parent(), &parent->transform());
  // The position passed to Instantiate is in world space. Under a holder at z = 100 the local
  // position is (5, 0, -100); had it been taken as local, this would read (5, 0, 100).
  EXPECT_EQ(t->transform().position(), Vector3(5, 0, 0));
  EXPECT_EQ(t->transform().localScale(), Vector3(1, 3, 1));

  // Components and children: the template's first, then the ones the instance adds.
  ASSERT_EQ(t->components().size(), 2u);
  EXPECT_NE(dynamic_cast<TestProbe*>(t->components()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<TestBeacon*>(t->components()[1].get()), nullptr);
  ASSERT_EQ(t->transform().childCount(), 2);
  GameObject& lid = t->transform().GetChild(0)->gameObject();
  GameObject& flag = t->transform().GetChild(1)->gameObject();
  EXPECT_EQ(lid.name(), "Lid");
  EXPECT_EQ(flag.name(), "Flag");
  EXPECT_EQ(lid.GetComponent<TestProbe>()->label, "tower lid");
  // The inner reference means the instance's root object, whatever name that root has been given.
  EXPECT_EQ(lid.GetComponent<TestProbe>()->target.Get(), t) << "the Crate's inner reference follows the rename";
  EXPECT_EQ(t->GetComponent<TestProbe>()->target.Get(), &lid);
  EXPECT_EQ(flag.GetComponent<TestProbe>()->target.Get(), &lid);
  ASSERT_NE(flag.GetComponent<TestProbe>()->signal.Get(), nullptr);
  EXPECT_EQ(flag.GetComponent<TestProbe>()->signal->Strength(), 9);
}

// An entry reads "object/label:Awake:target", with "-" for no target. ElementsAre compares the
// whole list, so a missing, repeated or misplaced hook fails as well.
TEST_F(AssetsTest, AwakeRunsOnceTheTreeIsWired) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Arena"));
  // Parents before children, components in order; each hook already sees its references
  // (also those to objects built after it, and overridden ones). The inactive Lid sleeps.
  EXPECT_THAT(AssetEvents(), ElementsAre("Level/关卡:Awake:Track", "Crate A/crate:Awake:Gate", "Crate B/crate:Awake:Lid",
                                         "Lid/lid:Awake:Crate B", "Hud/first:Awake:-", "Hud/second:Awake:-"));
  // Drops the scene's entries, so the next list holds the tower's hooks alone.
  AssetEvents().clear();
  ASSERT_NE(Assets::Instantiate(*Assets::LoadTemplate("prefabs/Tower")), nullptr);
  EXPECT_THAT(AssetEvents(), ElementsAre("Tower/crate:Awake:Lid", "Lid/tower lid:Awake:Tower", "Flag/flag:Awake:Lid"));
}

TEST_F(AssetsTest, InsideAConstructionScopeTheScopesOwnerWakes) {
  GameObject* generated;
  {
    // The inner block ends the scope before the log is checked: neither instantiating inside the
    // scope nor leaving it may run a hook.
    World::ConstructionScope scope(world());
    generated = world().CreateObject("Generated");
    ASSERT_NE(Assets::Instantiate(*Assets::LoadTemplate("prefabs/Crate"), &generated->transform()), nullptr);
  }
  EXPECT_TRUE(AssetEvents().empty());
  // Waking the owner runs the hooks of everything below it. "Generated" has no component, so it
  // leaves no entry itself.
  world().Wake(generated);
  EXPECT_THAT(AssetEvents(), ElementsAre("Crate/crate:Awake:Lid", "Lid/lid:Awake:Crate"));
}

TEST_F(AssetsTest, TemplatesAreCachedMatchedExactlyAndInheritFields) {
  auto one = Assets::LoadTemplate("Levels/1");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(Assets::LoadTemplate("Levels/1"), one) << "parsed once, then shared";
  EXPECT_EQ(Assets::LoadTemplate("levels/1"), nullptr) << "asset paths keep their letters";
  // Exactly one error also shows that the two successful loads logged nothing.
  EXPECT_EQ(errors.size(), 1u);

  GameObject* level = Assets::Instantiate(*one);
  ASSERT_NE(level, nullptr);
  auto* rider = level->GetComponent<TestRider>();
  ASSERT_NE(rider, nullptr);
  // `label` and `count` are declared by TestProbe, which TestRider derives from; `saddle` is not
  // in that list, so both sets of fields must reach the component.
  EXPECT_EQ(rider->label, "one");
  EXPECT_EQ(rider->count, 3);
  EXPECT_EQ(rider->saddle, 2.0f);
  auto* walker = On<TestWalker>("Level 1/Walker");
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->label, "walker");
  // A reference can also point upwards, here from a child to the root of its own tree.
  EXPECT_EQ(walker->target.Get(), level);

  // A template field loads its template on first use.
  TemplateRef crate("prefabs/Crate");
  EXPECT_EQ(crate.Get(), Assets::LoadTemplate("prefabs/Crate"));
  GameObject* made = crate.Instantiate({0, 0, 3}, Quaternion::identity());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Crate");
  EXPECT_EQ(made->transform().position(), Vector3(0, 0, 3));
  // An empty reference makes nothing and returns null.
  EXPECT_EQ(TemplateRef().Instantiate(), nullptr);
}

TEST_F(AssetsTest, CloneMovesInnerReferencesAndKeepsOuterOnes) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Arena"));
  GameObject* level = Obj("Level");
  TestProbe* original = level->GetComponent<TestProbe>();
  // Set by hand to a value other than the default, so that a memberwise copy of the component
  // would be noticed below.
  original->runtimeOnly = 5;
  const size_t before = world().objectCount();
  // Loading the scene has already logged its hooks; from here on the log shows the clone's.
  AssetEvents().clear();

  GameObject* copy = Assets::Instantiate(*level);
  ASSERT_NE(copy, nullptr);
  // Level, Track, Gate, Crate A with its Lid and Crate B with its Lid make seven.
  EXPECT_EQ(world().objectCount(), before + 7) << "Level and its six descendants";
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_EQ(copy->tag(), "Respawn");
  EXPECT_EQ(copy->layer(), 4);
  GameObject* gateCopy = &copy->transform().Find("Track/Gate")->gameObject();
  GameObject* lidCopy = &copy->transform().Find("Track/Crate A/Lid")->gameObject();
  // Two roots are called "Level" now and Obj returns the first match, so this holds as long as the
  // original comes first among the roots.
  EXPECT_NE(gateCopy, Obj("Level/Track/Gate"));
  EXPECT_FALSE(lidCopy->activeSelf());

  TestProbe* c = copy->GetComponent<TestProbe>();
  EXPECT_EQ(c->label, original->label);
  EXPECT_EQ(c->numbers, original->numbers);
  EXPECT_EQ(c->runtimeOnly, 0) << "only declared fields are copied";
  // Inside the subtree: the clones.
  EXPECT_EQ(c->target.Get(), &copy->transform().Find("Track")->gameObject());
  EXPECT_EQ(c->route[0].marker.Get(), gateCopy);
  EXPECT_EQ(c->targets[0].Get(), gateCopy);
  EXPECT_EQ(c->targets[3].Get(), lidCopy);
  EXPECT_EQ(c->signal.Get(), gateCopy->GetComponent<TestBeacon>());
  EXPECT_EQ(gateCopy->GetComponent<TestBeacon>()->power, 4);
  // Outside it: the same objects as before.
  EXPECT_EQ(c->partner.Get(), original->partner.Get());
  EXPECT_EQ(c->targets[1].Get(), Obj("Hud"));
  TestProbe* crateCopy = copy->transform().Find("Track/Crate A")->gameObject().GetComponent<TestProbe>();
  // The target lies outside the crate but inside the cloned tree. What counts is the subtree being
  // cloned, not the bounds of a template instance.
  EXPECT_EQ(crateCopy->target.Get(), gateCopy);

  // The clone woke after it was wired, the sleeping Lid stays asleep.
  EXPECT_THAT(AssetEvents(), ElementsAre("Level/关卡:Awake:Track", "Crate A/crate:Awake:Gate", "Crate B/crate:Awake:Lid",
                                         "Lid/lid:Awake:Crate B"));

  // Disabled components stay disabled; under a parent the local pose is kept.
  GameObject* hudCopy = Assets::Instantiate(*Obj("Hud"), &copy->transform());
  ASSERT_NE(hudCopy, nullptr);
  EXPECT_FALSE(hudCopy->GetComponents<TestProbe>()[1]->enabled());
  // The reference goes to a component on the same object, so the clone has to match the right one
  // of two probes, not just the object.
  EXPECT_EQ(hudCopy->GetComponents<TestProbe>()[1]->partner.Get(), hudCopy->GetComponents<TestProbe>()[0]);
  EXPECT_EQ(hudCopy->transform().localPosition(), Vector3::zero());
}

TEST_F(AssetsTest, CloneOfAnUnregisteredComponentFailsCleanly) {
  GameObject* odd = world().CreateObject("Odd");
  // The registered probe sits in front of the unregistered component, so cloning fails with part
  // of the tree to undo.
  world().CreateObject("Child", &odd->transform())->AddComponent<TestProbe>();
  odd->transform().GetChild(0)->gameObject().AddComponent<TestUnregistered>();
  const size_t before = world().objectCount();
  // Anything logged while the source object was being put together must not count as a hook of the
  // clone.
  AssetEvents().clear();
  EXPECT_EQ(Assets::Instantiate(*odd), nullptr);
  // No frame runs in between, so the partial clone has to be gone by the time Instantiate returns.
  EXPECT_EQ(world().objectCount(), before) << "the partial clone is taken away";
  EXPECT_THAT(errors, ElementsAre("cannot clone \"Child\": its component TestUnregistered is not a registered component type"));
  EXPECT_TRUE(AssetEvents().empty()) << "no hook of the partial clone ran";
}

TEST_F(AssetsTest, WrittenTreeLoadsBackTheSame) {
  GameObject* tower = Assets::Instantiate(*Assets::LoadTemplate("prefabs/Tower"));
  ASSERT_NE(tower, nullptr);
  // These values differ from the template's, so the written tree must come from the live
  // components.
  tower->GetComponent<TestProbe>()->numbers = {4, 5};
  tower->GetComponent<TestProbe>()->tint = Color(0.1f, 0.2f, 0.3f, 0.4f);
  // A key is time, value, in tangent, out tangent. JSON has no number for infinity, so the
  // tangents of the second key need a form of their own in the file.
  tower->GetComponent<TestProbe>()->curve = AnimationCurve({{0, 0, 0, 1.5f}, {0.1f, 2, INFINITY, -INFINITY}});
  // Starting at -1 makes the zeros below prove that ToJson sets both counts.
  int outside = -1, skipped = -1;
  Json written = Assets::ToJson(*tower, &outside, &skipped);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(skipped, 0);

  std::string error;
  auto again = Template::Compile(Template::Kind::Template, "prefabs/TowerCopy", "copy.json", written, error);
  ASSERT_NE(again, nullptr) << error;
  GameObject* copy = Assets::Instantiate(*again);
  ASSERT_NE(copy, nullptr);
  // Writing the copy again compares all written members at once. A value already lost in the first
  // writing could slip through, hence the direct checks on the curve.
  EXPECT_EQ(Assets::ToJson(*copy), written);
  const auto& keys = copy->GetComponent<TestProbe>()->curve.keys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].outTangent, 1.5f);
  EXPECT_EQ(keys[1].time, 0.1f);
  EXPECT_EQ(keys[1].inTangent, INFINITY);
  EXPECT_EQ(keys[1].outTangent, -INFINITY);
  EXPECT_EQ(copy->transform().Find("Flag")->gameObject().GetComponent<TestProbe>()->target.Get(),
            &copy->transform().Find("Lid")->gameObject());

  // A reference that leads out of the written tree is written as null.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Arena"));
  Json crate = Assets::ToJson(*Obj("Level/Track/Crate A"), &outside);
  // The overridden target, Gate, is the one reference that leaves the crate; `partner` stays
  // inside.
  EXPECT_EQ(outside, 1);
  EXPECT_TRUE(crate["components"][0]["fields"]["target"].is_null());
  // The written path starts with the name of the root that was written, not with its place in the
  // scene.
  EXPECT_EQ(crate["components"][0]["fields"]["partner"], "Crate A/Lid");
  Json hud = Assets::ToJson(*Obj("Hud"));
  // The enabled state belongs to the component entry and stands beside "fields", not in it.
  EXPECT_EQ(hud["components"][1]["enabled"], false);
  EXPECT_EQ(Assets::ToJson(*Obj("Level"))["components"][0]["fields"]["mood"], "Angry");
}

TEST(ComponentRegistry, NamesWithoutNamespaces) {
  const ComponentType* beacon = ComponentRegistry::Instance().Find("TestBeacon");
  ASSERT_NE(beacon, nullptr);
  // A type also answers for its interfaces and bases, not just for its own class.
  EXPECT_TRUE(beacon->Is<ITestSignal>());
  EXPECT_TRUE(beacon->Is<Component>());
  EXPECT_FALSE(beacon->Is<TestProbe>());
  EXPECT_TRUE(ComponentRegistry::Instance().Find("TestRider")->Is<TestProbe>());
  // The type is registered under its qualified name, but lookups know the bare one alone.
  EXPECT_EQ(ComponentRegistry::Instance().Find("rs::test::TestBeacon"), nullptr);
  TestBeacon b;
  // TypeOf works on a component that belongs to no object or world, and returns the same registry
  // entry as the lookup by name.
  EXPECT_EQ(ComponentRegistry::Instance().TypeOf(b), beacon);
}

}  // namespace
}  // namespace rs::test
