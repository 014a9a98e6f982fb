// The weapon tiers: the committed templates are what the weapon generator makes of
// its recipe, each tier holds its capacity of posed slots in slot order with the
// objects the gun needs, and the generator refuses a recipe that does not fit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/RecipeReader.h"
#include "gun/ArmoryRange.h"
#include "gun/Gun.h"
#include "gun/WeaponGenerator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/TextFile.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "track/Breakable.h"
#include "support/TestWorld.h"
#include "support/RepoJson.h"

namespace rs::test {
namespace {

using ::testing::HasSubstr;

// Checks the weapon recipe, the generator and the committed templates against one another. Some
// tests run WeaponGenerator on the recipe in memory and compare or inspect its text; others
// instantiate the templates in a TestWorld and walk their transforms, with CollectDummies listing
// the slots. Entry i of the recipe's tiers, of TierNames() and of the generated files is taken to
// be the same weapon, so these orders must stay in step. Tests that need a different recipe change
// the copy that Recipe() returns, not the file.
std::string SourceRoot() { return std::string(RUNSHOT_ASSET_DIR) + "/.."; }
std::string RecipeFile() { return SourceRoot() + "/" + WeaponGenerator::kRecipePath; }

std::string ReadText(const std::string& path) {
  std::string text;
  ReadTextFile(path, text);
  return text;
}

// Reads the file anew at each call, so a test may alter its copy freely. A failure is recorded
// with EXPECT because ASSERT can only be used in a function that returns void.
Json Recipe() {
  Json recipe;
  std::string error;
  EXPECT_TRUE(RecipeReader::ReadFile(RecipeFile(), recipe, error)) << error;
  return recipe;
}

// The objects named Dummy_* under `t`, depth first: the order the gun takes its slots in.
void CollectDummies(Transform& t, std::vector<Transform*>& out) {
  // A slot is taken whole and not searched, so its model and bones are not visited, and t itself
  // is not tested. If Body holds Dummy_0 and Dummy_1 and the next part Dummy_2, out receives them
  // as 0, 1, 2.
  for (Transform* c : t.children()) {
    if (c->gameObject().name().rfind("Dummy_", 0) == 0) out.push_back(c);
    else CollectDummies(*c, out);
  }
}

TEST(WeaponAssets, TheCommittedFilesAreWhatTheRecipeGives) {
  std::vector<WeaponGenerator::Output> files;
  std::vector<WeaponGenerator::TierSummary> tiers;
  std::string error;
  ASSERT_TRUE(WeaponGenerator::GenerateFromFile(RecipeFile(), files, error, &tiers)) << error;
  // The tiers, their skins, the showroom, the lengths, the shop's preview and rows.
  ASSERT_EQ(files.size(), 15u + 15u + 4u);
  // Compared with == inside EXPECT_TRUE so that a difference prints the path and not two whole
  // files.
  for (const auto& f : files)
    EXPECT_TRUE(ReadText(SourceRoot() + "/" + f.path) == f.text) << f.path << " differs from the recipe: run runshot-weapongen";

  // The second run starts from the parsed recipe instead of its path and must give the same texts
  // in the same order.
  std::vector<WeaponGenerator::Output> again;
  ASSERT_TRUE(WeaponGenerator::Generate(Recipe(), "recipe.json", again, error));
  ASSERT_EQ(again.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(again[i].text == files[i].text) << files[i].path;

  // The capsule lengths the runner's gun manager holds, one per tier, are the weapons'.
  const Json runner = Json::parse(ReadText(SourceRoot() + "/assets/prefabs/Runner.json"));
  const Json* found = FindMember(runner, "weponLenghts");
  ASSERT_NE(found, nullptr) << "the runner's gun manager has no weapon lengths";
  const Json& lengths = *found;
  ASSERT_EQ(lengths.size(), tiers.size());
  // The runner stores whole numbers, so they are compared with the rounded length, while the
  // limits of 1.5 and 7 apply to the exact one.
  for (size_t i = 0; i < tiers.size(); ++i) {
    EXPECT_EQ(lengths[i].get<int>(), tiers[i].lengthRounded) << tiers[i].name;
    EXPECT_GE(tiers[i].length, 1.5f) << tiers[i].name;
    EXPECT_LE(tiers[i].length, 7.0f) << tiers[i].name;
  }
}

// Until the gun's component types are built in, the templates are written without
// them so that they load; once they are, the recipe must ask for them.
TEST(WeaponAssets, TheTemplatesCarryTheGunComponentsOnceTheGameHasThem) {
  // The one type Gun stands for the whole set here. The comparison works both ways: it fails when
  // the recipe asks for components that are not built in and when it leaves out those that are.
  const bool built = ComponentRegistry::Instance().Find("Gun") != nullptr;
  EXPECT_EQ(Recipe()["gunComponents"].get<bool>(), built)
      << "set \"gunComponents\" to " << (built ? "true" : "false") << " in " << WeaponGenerator::kRecipePath
      << " and run runshot-weapongen";
}

TEST(WeaponAssets, EachTierHoldsItsCapacityOfPosedSlotsInOrder) {
  const Json recipe = Recipe();
  // The moving part each weapon type works with later.
  const std::map<std::string, std::string> movingPart = {
      {"Pistol", "TopPart"}, {"Revolver", "Cylinder"},     {"AssaultRifle", "TopPart"}, {"GrenadeLauncher", "Drum"},
      {"HaloGun", "Drum"},   {"Minigun", "BarrelRotator"}, {"Sniper", "TopPart"},       {"LMG", "Magazine"}};
  TestWorld tw;
  // Starting at -2 makes the first tier's lower bound 0, as it has no predecessor to beat. After a
  // tier of 3 the next must hold at least 5.
  int lastCapacity = -2;
  for (size_t i = 0; i < WeaponGenerator::TierNames().size(); ++i) {
    const std::string& name = WeaponGenerator::TierNames()[i];
    SCOPED_TRACE(name);
    GameObject* gun = tw.Instantiate("prefabs/weapons/" + name);
    ASSERT_NE(gun, nullptr);
    Transform& root = gun->transform();
    for (const char* path : {"Mount/GunParts", "Mount/GunParts/Body", "Mount/GunParts/FiringPoint",
                             "Mount/GunParts/CasingPoint", "Laser",
                             "Laser/Beam", "Laser/StickmanMesh"})
      EXPECT_NE(root.Find(path), nullptr) << path;
    // The laser sight's two renderers, off until the sight is unlocked.
    for (const char* path : {"Laser/Beam", "Laser/StickmanMesh"}) {
      auto* renderer = root.Find(path)->gameObject().GetComponent<MeshRenderer>();
      ASSERT_NE(renderer, nullptr) << path;
      EXPECT_FALSE(renderer->enabled()) << path;
    }
    if (auto it = movingPart.find(name); it != movingPart.end()) {
      EXPECT_NE(root.Find("Mount/GunParts/" + it->second), nullptr);
    }

    std::vector<Transform*> dummies;
    CollectDummies(root, dummies);
    const int capacity = recipe["tiers"][i]["capacity"].get<int>();
    EXPECT_EQ(static_cast<int>(dummies.size()), capacity);
    EXPECT_GE(capacity, lastCapacity + 2) << "each tier holds at least two more than the one before";
    lastCapacity = capacity;
    // The numbers run on across the parts instead of starting again in each, so the k-th slot
    // found must be Dummy_k wherever it sits.
    for (size_t k = 0; k < dummies.size(); ++k) {
      EXPECT_EQ(dummies[k]->gameObject().name(), "Dummy_" + std::to_string(k));
      Transform* model = dummies[k]->Find("Model");
      ASSERT_NE(model, nullptr);
      EXPECT_NE(dummies[k]->Find("Model/Hips/Spine/UpperArm.L/LowerArm.L"), nullptr) << "the stickman's bones";
      // A slot keeps its pose: nothing animates it.
      EXPECT_FALSE(model->gameObject().GetComponent<Animator>()->enabled());
    }
    // The muzzle is the front of the weapon.
    const float muzzle = root.Find("Mount/GunParts/FiringPoint")->position().z;
    // Each slot's own position is compared, not the reach of its figure, and a slot level with the
    // muzzle passes.
    for (Transform* d : dummies) EXPECT_LE(d->position().z, muzzle);
    tw.world().DestroyImmediate(gun);
  }
}

// Each skin is its weapon in another look: the same type, slots and poses, its own
// name, its figures in the skin's colours with every slot of its pattern in the accent.
TEST(WeaponAssets, EachSkinIsItsWeaponInOtherColours) {
  const Json recipe = Recipe();
  TestWorld tw;
  for (size_t i = 0; i < WeaponGenerator::TierNames().size(); ++i) {
    const std::string& name = WeaponGenerator::TierNames()[i];
    SCOPED_TRACE(name);
    const Json& skin = recipe["tiers"][i]["skin"];
    GameObject* base = tw.Instantiate("prefabs/weapons/" + name);
    GameObject* skinned = tw.Instantiate("prefabs/weapons/" + name + "Skin");
    ASSERT_TRUE(base && skinned);
    EXPECT_EQ(skinned->name(), name + "Skin");
    Gun* baseGun = base->GetComponent<Gun>();
    Gun* skinGun = skinned->GetComponent<Gun>();
    ASSERT_TRUE(baseGun && skinGun);
    EXPECT_EQ(ComponentRegistry::Instance().TypeOf(*skinGun), ComponentRegistry::Instance().TypeOf(*baseGun));
    EXPECT_EQ(skinGun->gunName, skin["gunName"].get<std::string>());
    EXPECT_EQ(skinGun->damage, baseGun->damage);
    std::vector<Transform*> a, b;
    CollectDummies(base->transform(), a);
    CollectDummies(skinned->transform(), b);
    ASSERT_EQ(a.size(), b.size());
    // Stays at its default when the skin names no accent; a plain skin does not need one, since
    // every is then 0 and accent is not compared.
    Color accent;
    if (skin.contains("accent")) ASSERT_TRUE(Color::FromHex(skin["accent"].get<std::string>().c_str(), accent));
    const std::string pattern = skin.value("pattern", "plain");
    const int every = pattern == "stripes" ? 2 : pattern == "bands" ? 3 : pattern == "dots" ? 5 : 0;
    int recoloured = 0;
    for (size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k]->localPosition(), b[k]->localPosition()) << k;
      EXPECT_EQ(a[k]->Find("Model/Hips/Spine/UpperArm.L")->localRotation(),
                b[k]->Find("Model/Hips/Spine/UpperArm.L")->localRotation()) << k;
      const Color ca = a[k]->Find("Model")->gameObject().GetComponent<SkinnedMeshRenderer>()->color;
      const Color cb = b[k]->Find("Model")->gameObject().GetComponent<SkinnedMeshRenderer>()->color;
      // The accent falls on the last slot of each group: stripes give 1, 3, 5, bands 2, 5, 8 and
      // dots 4, 9, 14. The test of every comes first because a remainder by zero is undefined.
      if (every && static_cast<int>(k) % every == every - 1) EXPECT_EQ(cb, accent) << k;
      recoloured += ca != cb;
    }
    // Doubling the count avoids halving an odd size: of 3 slots 2 must change, since 4 >= 3 but 2
    // < 3, and of 4 slots 2 are enough.
    EXPECT_GE(recoloured * 2, static_cast<int>(a.size())) << "most figures change colour";
    tw.world().DestroyImmediate(base);
    tw.world().DestroyImmediate(skinned);
  }
}

// The showroom shows every tier full, with nothing of the gun's code on it.
TEST(WeaponAssets, TheArmoryShowsEveryTierFull) {
  const Json recipe = Recipe();
  TestWorld tw;
  ASSERT_TRUE(tw.LoadScene("Armory"));
  GameObject* shelf = nullptr;
  for (GameObject* r : tw.world().roots())
    if (r->name() == "Armory") shelf = r;
  ASSERT_NE(shelf, nullptr);
  for (size_t i = 0; i < WeaponGenerator::TierNames().size(); ++i) {
    Transform* weapon = shelf->transform().Find(WeaponGenerator::TierNames()[i]);
    ASSERT_NE(weapon, nullptr) << WeaponGenerator::TierNames()[i];
    std::vector<Transform*> dummies;
    CollectDummies(*weapon, dummies);
    EXPECT_EQ(static_cast<int>(dummies.size()), recipe["tiers"][i]["capacity"].get<int>());
    // activeInHierarchy also fails a slot that is on itself but sits under a part that is off.
    for (Transform* d : dummies) EXPECT_TRUE(d->gameObject().activeInHierarchy());
  }
}

// The showroom's range fires each weapon at its own target in turn.
TEST(WeaponAssets, TheArmoryFiresEachWeaponAtItsTargetInTurn) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadScene("Armory"));
  ArmoryRange* range = nullptr;
  for (GameObject* r : tw.world().roots())
    if (!range) range = r->GetComponent<ArmoryRange>();
  ASSERT_NE(range, nullptr);
  ASSERT_EQ(range->guns.size(), WeaponGenerator::TierNames().size());
  ASSERT_EQ(range->targets.size(), range->guns.size());
  // One round, before the next begins.
  tw.Seconds(range->firstDelay + range->turnSeconds * static_cast<float>(range->guns.size()) * 1.2f);
  // The wait above is the first delay plus 1.2 turns per weapon, 18 turns for 15 weapons, which
  // leaves room for the last to fire. Strictly rising fire times then show that the turns follow
  // the list.
  for (size_t i = 0; i < range->guns.size(); ++i) {
    SCOPED_TRACE(WeaponGenerator::TierNames()[i]);
    ASSERT_TRUE(range->guns[i]);
    EXPECT_EQ(ComponentRegistry::Instance().TypeOf(*range->guns[i])->name, WeaponGenerator::TierNames()[i]);
    EXPECT_GT(range->guns[i]->lastFireTime, i == 0 ? 0.0f : range->guns[i - 1]->lastFireTime) << "after the one before";
  }
  tw.Seconds(3.0f);
  for (size_t i = 0; i < range->targets.size(); ++i) {
    SCOPED_TRACE(WeaponGenerator::TierNames()[i]);
    ASSERT_TRUE(range->targets[i]) << "no target breaks";
    EXPECT_LT(range->targets[i]->health, range->mendTo) << "its number falls";
  }
}

// The slots take the colours and bone poses the recipe gives: a lying figure has its
// arms over its head, and the part's colour.
TEST(WeaponAssets, SlotsArePosedAndColouredAsTheRecipeSays) {
  TestWorld tw;
  GameObject* gun = tw.Instantiate("prefabs/weapons/Pistol");
  ASSERT_NE(gun, nullptr);
  Transform* slide = gun->transform().Find("Mount/GunParts/TopPart/Dummy_0");
  ASSERT_NE(slide, nullptr);
  const Json recipe = Recipe();
  // Tier 0 has to be the Pistol, and the first segment of its first part has to be the one that
  // yields Dummy_0 under TopPart; otherwise the colour looked up below belongs to another slot.
  const Json& pistol = recipe["tiers"][0];
  Color expected;
  ASSERT_TRUE(Color::FromHex(pistol["colors"][pistol["parts"][0]["segments"][0]["color"].get<std::string>()].get<std::string>().c_str(),
                             expected));
  const Color drawn = slide->Find("Model")->gameObject().GetComponent<SkinnedMeshRenderer>()->color;
  // The tolerance is finer than one step of an 8-bit channel, 1/255 or about 0.004, so a colour
  // off by a single step fails.
  EXPECT_NEAR(drawn.r, expected.r, 1e-3f);
  EXPECT_NEAR(drawn.g, expected.g, 1e-3f);
  EXPECT_NEAR(drawn.b, expected.b, 1e-3f);
  // Lying along the slide toward the muzzle, head first, arms stretched past the head.
  Transform* head = slide->Find("Model/Hips/Spine/Head");
  Transform* hand = slide->Find("Model/Hips/Spine/UpperArm.L/LowerArm.L");
  Transform* hips = slide->Find("Model/Hips");
  EXPECT_GT(head->position().z, hips->position().z);
  EXPECT_GT(hand->position().z, head->position().z - 0.05f);
}

TEST(WeaponAssets, WithTheGunComponentsEveryReferencePointsIntoItsTier) {
  Json recipe = Recipe();
  // Switched on in the copy, so the test runs alike whether or not the committed recipe asks for
  // the components.
  recipe["gunComponents"] = true;
  std::vector<WeaponGenerator::Output> files;
  std::string error;
  ASSERT_TRUE(WeaponGenerator::Generate(recipe, "recipe.json", files, error)) << error;
  for (size_t i = 0; i < WeaponGenerator::TierNames().size(); ++i) {
    const std::string& name = WeaponGenerator::TierNames()[i];
    SCOPED_TRACE(name);
    // The tiers' templates come first in the output and in ladder order, so files[i] belongs to
    // tier i.
    const Json t = Json::parse(files[i].text);
    ASSERT_EQ(t["components"].size(), 2u);
    const Json& gun = t["components"][0];
    EXPECT_EQ(gun["type"], name) << "the tier's component is its weapon type";
    const Json& tier = recipe["tiers"][i];
    EXPECT_EQ(gun["fields"]["gunName"], tier["gunName"]);
    EXPECT_EQ(gun["fields"]["damage"], tier["damage"]);
    EXPECT_NEAR(gun["fields"]["_fireInterval"].get<double>(), tier["fireInterval"].get<double>(), 1e-6);
    EXPECT_NEAR(gun["fields"]["_range"].get<double>(), tier["range"].get<double>(), 1e-6);
    EXPECT_EQ(gun["fields"]["_firingPoint"], name + "/Mount/GunParts/FiringPoint");
    EXPECT_EQ(gun["fields"]["_gunPartsParent"], name + "/Mount/GunParts");
    EXPECT_EQ(t["components"][1]["type"], "PoolController");
    EXPECT_EQ(t["components"][1]["fields"]["bullet"], gun["fields"]["_bulletTemplate"]) << "the pool makes the gun's bullet";
    // Children are reached by position: Mount is child 0 with GunParts as its first child, and
    // Laser is child 1. Reordering them in the generator breaks these lookups.
    const Json& laser = t["children"][1];
    EXPECT_EQ(laser["components"][0]["fields"]["lazerMesh"], name + "/Laser/Beam");
    EXPECT_EQ(laser["components"][0]["fields"]["stickmanMesh"], name + "/Laser/StickmanMesh");
    // Every slot names its own skeleton, found by walking the file's names.
    int slots = 0;
    for (const Json& part : t["children"][0]["children"][0]["children"]) {
      // Parts without slots may lack the member, and operator[] on a const Json needs the key to
      // be there.
      if (!part.contains("children")) continue;
      for (const Json& d : part["children"]) {
        // slots counts on from part to part, so if the first part holds three, the next part's
        // first rig must end in Dummy_3/Model/Hips.
        const std::string rig = d["components"][0]["fields"]["rig"].get<std::string>();
        EXPECT_EQ(rig, name + "/Mount/GunParts/" + part["name"].get<std::string>() + "/Dummy_" + std::to_string(slots) +
                           "/Model/Hips");
        EXPECT_EQ(d["components"][0]["type"], "StickmanDummy");
        ++slots;
      }
    }
    EXPECT_EQ(slots, tier["capacity"].get<int>());
  }
}

// A shot's blast is launched at every landing, several a second: a looping effect
// there would pile up burning copies that never go.
TEST(WeaponAssets, EachTiersBlastEffectPlaysOnce) {
  const Json scene = Json::parse(ReadText(std::string(RUNSHOT_ASSET_DIR) + "/scenes/Game.json"));
  const Json* effects = FindMember(scene, "particleEffects");
  ASSERT_NE(effects, nullptr);
  for (const std::string& name : WeaponGenerator::TierNames()) {
    SCOPED_TRACE(name);
    const Json tier = Json::parse(ReadText(std::string(RUNSHOT_ASSET_DIR) + "/prefabs/weapons/" + name + ".json"));
    // A template that leaves the field out gets index 3. The index picks the effect's path from
    // the scene's particleEffects list, so it is checked against the list's size before use.
    const int index = tier["components"][0]["fields"].value("bulletBlastIndex", 3);
    ASSERT_LT(index, static_cast<int>(effects->size()));
    const Json effect =
        Json::parse(ReadText(std::string(RUNSHOT_ASSET_DIR) + "/" + (*effects)[index].get<std::string>() + ".json"));
    // A std::function, because the lambda calls itself and cannot do so through an auto variable.
    // It visits nested objects and arrays, so a looping child effect is found as well as a looping
    // root.
    std::function<bool(const Json&)> loops = [&](const Json& j) {
      if (j.is_object() && j.value("looping", false)) return true;
      if (j.is_structured())
        for (const Json& v : j)
          if (loops(v)) return true;
      return false;
    };
    EXPECT_FALSE(loops(effect)) << (*effects)[index];
  }
}

// Each case changes one place in a fresh recipe and expects a message that says where the recipe
// stopped fitting. That may be another member than the one changed: a capacity of 11 is reported
// at the parts, whose segments hold 10 figures.
TEST(WeaponAssets, TheGeneratorRefusesARecipeThatDoesNotFit) {
  const struct {
    const char* pointer;  // where the recipe is changed
    Json value;           // null: the member is removed
    const char* error;
  } cases[] = {
      {"/gunComponents", nullptr, "recipe.json: /gunComponents: missing"},
      {"/tiers/2/name", "Shotgun", "recipe.json: /tiers/2/name: expected \"Uzi\": the tiers are listed in ladder order"},
      {"/tiers/3/capacity", 11, "recipe.json: /tiers/3/parts: the segments hold 10 figures, expected the capacity 11"},
      {"/tiers/1/capacity", 4, "recipe.json: /tiers/1/capacity: expected at least 5: each tier holds at least two more"},
      {"/tiers/0/parts/0/segments/0/color", "gold", "recipe.json: /tiers/0/parts/0/segments/0/color: expected one of the tier's colours"},
      {"/tiers/0/parts/0/segments/0/shape", "cone", "/tiers/0/parts/0/segments/0/shape: expected line, block or ring"},
      {"/tiers/0/parts/0/segments/0/to", Json::array({3.5, 0.1, 1.15}), "/tiers/0/parts: the weapon reaches past |x| = 2.5"},
      {"/tiers/0/parts/0/name", "Barrel", "/tiers/0/parts/0/name: expected one of Body, TopPart, Drum, Cylinder"},
      {"/tiers/0/colors/slide", "silver", "recipe.json: /tiers/0/colors/slide: expected a colour \"#RRGGBB\""},
      {"/tiers/4/fireInterval", 0, "recipe.json: /tiers/4/fireInterval: expected a number from 0.01 to 10"},
      {"/tiers/0/skin", nullptr, "recipe.json: /tiers/0/skin: missing"},
      {"/tiers/0/skin/colors/frame", nullptr, "/tiers/0/skin/colors: expected a colour for \"frame\", as the tier has"},
      {"/tiers/0/skin/colors/gold", "#FFD700", "/tiers/0/skin/colors/gold: expected only the tier's colour names"},
      {"/tiers/0/skin/pattern", "zebra", "/tiers/0/skin/pattern: expected plain, stripes, bands or dots"},
      {"/tiers/0/skin/accent", nullptr, "/tiers/0/skin/accent: missing"},
  };
  for (const auto& c : cases) {
    Json recipe = Recipe();
    Json::json_pointer at(c.pointer);
    // The parent pointer leads to the object and back() is the member's key: for /tiers/0/skin,
    // skin is erased from tier 0. Erasing by key works on objects, so a null case cannot name an
    // array element.
    if (c.value.is_null()) recipe[at.parent_pointer()].erase(at.back());
    else recipe[at] = c.value;
    std::vector<WeaponGenerator::Output> out;
    std::string error;
    EXPECT_FALSE(WeaponGenerator::Generate(recipe, "recipe.json", out, error)) << c.pointer;
    EXPECT_THAT(error, HasSubstr(c.error)) << c.pointer;
    // A refusal leaves no partial output, even when the misfit is in a later tier such as
    // /tiers/4.
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
}  // namespace rs::test
