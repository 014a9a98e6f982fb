// The level assets: the committed files are what the level generator makes of its
// recipe, every level loads, and the generator refuses a recipe that does not fit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "core/EnvironmentManager.h"
#include "core/Level.h"
#include "core/LevelGenerator.h"
#include "platform/assets/Assets.h"
#include "platform/core/Paths.h"
#include "support/TestWorld.h"
#include "support/RepoJson.h"

namespace rs::test {
namespace {

using ::testing::HasSubstr;

// Runs the level generator on the recipe and compares its output with the asset files, loads the
// levels as the game would, and feeds the generator altered recipes. The generator fills a list of
// paths and texts, or returns false with an error that names the place in the recipe as a JSON
// pointer. The first test reads the recipe through its file path, while the others that generate
// change a parsed copy. Output is checked as text, as parsed JSON or as instantiated objects,
// depending on the test.
std::string RecipeFile() { return std::string(RUNSHOT_ASSET_DIR) + "/../tools/levels/recipe.json"; }

// Returns a value of its own on each call, so a test can change it without touching the file or
// another test's recipe.
Json Recipe() { return ReadRepoJson("tools/levels/recipe.json"); }

TEST(LevelAssets, TheCommittedFilesAreWhatTheRecipeGives) {
  std::vector<LevelGenerator::Output> files;
  std::string error;
  ASSERT_TRUE(LevelGenerator::GenerateFromFile(RecipeFile(), files, error)) << error;
  // 86 files in all. Adding a level or another generated file to the recipe means changing this
  // sum.
  ASSERT_EQ(files.size(), 80u + 4u + 1u + 1u);  // levels, bonus levels, the gallery, the scenery
  for (const auto& f : files) {
    // Opened as binary so that no line ending is translated and the comparison is byte for byte.
    std::ifstream in(std::string(RUNSHOT_ASSET_DIR) + "/" + f.path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Comparing inside EXPECT_TRUE keeps a failure to one line with the path, where EXPECT_EQ
    // would print both texts. A file that cannot be opened reads as empty and so is reported here
    // too.
    EXPECT_TRUE(text.str() == f.text) << f.path << " differs from the recipe: run runshot-levelgen";
  }
  // A second run, this time from parsed JSON, must give the same texts in the same order: the
  // output may not depend on the run or on how the recipe was read.
  std::vector<LevelGenerator::Output> again;
  ASSERT_TRUE(LevelGenerator::Generate(Recipe(), "recipe.json", again, error));
  ASSERT_EQ(again.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(again[i].text == files[i].text) << files[i].path;
}

TEST(LevelAssets, EveryLevelLoadsWithRisingWeaponTiers) {
  TestWorld tw;
  auto envs = Assets::LoadTemplate("prefabs/Environments");
  ASSERT_NE(envs, nullptr);
  GameObject* envRoot = tw.Instantiate("prefabs/Environments");
  ASSERT_NE(envRoot, nullptr);
  // The number of environments in the prefab is the upper bound for the index each level stores,
  // so a level cannot point past the list.
  const size_t environments = envRoot->GetComponent<EnvironmentManager>()->environmentDatas.size();
  EXPECT_GE(environments, 4u);

  // The first 80 paths are the main levels and the last four the bonus levels; the index test
  // below relies on that order.
  int lastMax = 0, varianted = 0;
  std::vector<std::string> paths;
  for (int n = 1; n <= 80; ++n) paths.push_back("Levels/" + std::to_string(n));
  for (int n = 1; n <= 4; ++n) paths.push_back("Levels/Bonus_" + std::to_string(n));
  for (size_t i = 0; i < paths.size(); ++i) {
    GameObject* go = tw.Instantiate(paths[i]);
    ASSERT_NE(go, nullptr) << paths[i];
    Level* level = go->GetComponent<Level>();
    ASSERT_NE(level, nullptr) << paths[i];
    EXPECT_GE(level->maxGunIndex, 0);
    EXPECT_LE(level->maxGunIndex, 14);
    EXPECT_LT(level->environmentIndex, static_cast<int>(environments)) << paths[i];
    // Bonus levels are left out, as their weapon tier need not follow the main sequence. Equal
    // tiers in a row pass; a fall does not.
    if (i < 80) {
      EXPECT_GE(level->maxGunIndex, lastMax) << paths[i] << ": tiers never fall over the main levels";
      lastMax = level->maxGunIndex;
    }
    if (level->isVarianted) {
      ++varianted;
      // Both sections must exist before their active flags are read on the next line.
      ASSERT_TRUE(level->variants[0] && level->variants[1]) << paths[i];
      // Two flags that differ mean one section is on and the other off; both on or both off fails.
      EXPECT_NE(level->variants[0]->activeSelf(), level->variants[1]->activeSelf()) << "exactly one is shown";
    }
    // Removes the level at once, so the levels do not pile up in the one world the loop uses.
    tw.world().DestroyImmediate(go);
  }
  // The loop would accept a tier that never rises, so this pins where the sequence ends.
  EXPECT_EQ(lastMax, 14) << "the last levels allow every weapon";
  // Without a varianted level the checks on the sections would pass by never running.
  EXPECT_GT(varianted, 0);
}

TEST(LevelAssets, TheGeneratorRefusesARecipeThatDoesNotFit) {
  // Pointers count from zero while level numbers count from one: /levels/3 is the fourth level, so
  // its "no" must be 4 and the 5 is refused. Each case changes one member and expects the error to
  // name that member.
  const struct {
    const char* pointer;  // where the recipe is changed
    Json value;           // null: the member is removed
    const char* error;
  } cases[] = {
      {"/levels", nullptr, "recipe.json: /levels: missing"},
      {"/levels/3/no", 5, "recipe.json: /levels/3/no: expected 4: levels are listed in order"},
      {"/levels/3/maxGunIndex", 15, "recipe.json: /levels/3/maxGunIndex: expected an integer from 0 to 14"},
      {"/levels/3/environmentIndex", 9, "recipe.json: /levels/3/environmentIndex: expected an integer from 0 to 4"},
      {"/levels/3/length", "long", "recipe.json: /levels/3/length: expected a number from 1 to 10000"},
      {"/levels/6/variants/short", nullptr, "recipe.json: /levels/6/variants/short: missing"},
      {"/style/roadColors/0", "grey", "recipe.json: /style/roadColors/0: expected a colour \"#RRGGBB\""},
      {"/environments/list/0/props/0/parts/0/mesh", "Teapot", "/props/0/parts/0/mesh: expected one of Box"},
      {"/bonusLevels/1/index", 1, "recipe.json: /bonusLevels/1/index: expected an index not used before"},
  };
  for (const auto& c : cases) {
    // A fresh recipe for each case, so a change never carries over and hides the next error.
    Json recipe = Recipe();
    Json::json_pointer at(c.pointer);
    // A member is removed through its parent: the pointer without its last part finds the object,
    // and the last part is the key to erase.
    if (c.value.is_null()) recipe[at.parent_pointer()].erase(at.back());
    else recipe[at] = c.value;
    std::vector<LevelGenerator::Output> out;
    std::string error;
    EXPECT_FALSE(LevelGenerator::Generate(recipe, "recipe.json", out, error)) << c.pointer;
    EXPECT_THAT(error, HasSubstr(c.error)) << c.pointer;
    // A refused recipe leaves no partial output behind.
    EXPECT_TRUE(out.empty());
  }
  Json short79 = Recipe();
  // Index 79 is the eightieth level, so 79 remain and the count check has to catch it.
  short79["levels"].erase(79);
  std::vector<LevelGenerator::Output> out;
  std::string error;
  EXPECT_FALSE(LevelGenerator::Generate(short79, "recipe.json", out, error));
  EXPECT_THAT(error, HasSubstr("/levels: expected the 80 main levels"));
}

// Stickmen groups and targets with stickmen hidden inside, as the level file holds them.
TEST(LevelAssets, TrackObjectsArePlacedWithTheirHiddenRewards) {
  Json recipe = Recipe();
  recipe["style"]["stickmanTemplate"] = "prefabs/Stickman";
  // The length also sets the range allowed for z, which is why the case with z 500 below is told
  // "from 0 to 140".
  recipe["levels"][0]["length"] = 140;
  // One entry for each shape the test looks at: a row, which is the default formation, a line
  // moved off the centre, and a target with two hidden stickmen.
  recipe["levels"][0]["track"] = Json::parse(R"([
    {"stickmen": 3, "z": 12},
    {"stickmen": 2, "z": 20, "x": 1.5, "formation": "line"},
    {"target": "prefabs/Targets/Block", "z": 40, "health": 6, "damage": 2, "rewards": 2}])");
  std::vector<LevelGenerator::Output> out;
  std::string error;
  ASSERT_TRUE(LevelGenerator::Generate(recipe, "recipe.json", out, error)) << error;
  // The main levels come first in the output, so the first file is level 1.
  const Json level = Json::parse(out[0].text);
  const Json* objects = nullptr;
  for (const Json& child : level["children"])
    if (child["name"] == "Track Objects") objects = &child;
  ASSERT_NE(objects, nullptr);
  const Json& groups = (*objects)["children"];
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0]["children"].size(), 3u);
  // A row is centred on its group: three stickmen 1.1 apart stand at -1.1, 0 and 1.1. Positions of
  // children are relative to the group, which itself holds the track's z.
  EXPECT_EQ(groups[0]["children"][0]["position"], Json::parse("[-1.1, 0, 0]"));
  EXPECT_EQ(groups[1]["position"], Json::parse("[1.5, 0, 20]"));
  // A line starts at the group's own place and runs forward, so the second stickman is 1.1 further
  // along z.
  EXPECT_EQ(groups[1]["children"][1]["position"], Json::parse("[0, 0, 1.1]"));
  const Json& target = groups[2];
  EXPECT_EQ(target["template"], "prefabs/Targets/Block");
  // Targets are numbered by themselves: this is the third entry on the track but the first target.
  EXPECT_EQ(target["name"], "Target 1");
  const Json& fields = target["overrides"][0]["fields"];
  EXPECT_EQ(fields["health"], 6);
  EXPECT_EQ(fields["damage"], 2);
  // Rewards are referred to by their path from the level's root, so renaming a level, a group or a
  // target changes these strings too.
  EXPECT_EQ(fields["breakeRewards"], Json::parse(R"(["Level 1/Track Objects/Target 1/Reward 1",
                                                     "Level 1/Track Objects/Target 1/Reward 2"])"));
  EXPECT_EQ(target["children"].size(), 2u);

  struct Case {
    Json entry;
    const char* error;
  };
  const Case cases[] = {
      {Json::parse(R"({"z": 10})"), "/levels/0/track/0: expected either \"stickmen\" (a count) or \"target\""},
      {Json::parse(R"({"stickmen": 2, "z": 500})"), "/levels/0/track/0/z: expected a number from 0 to 140"},
      {Json::parse(R"({"stickmen": 2, "z": 5, "x": 9})"), "/levels/0/track/0/x: expected a number from -4 to 4"},
      {Json::parse(R"({"stickmen": 2, "z": 5, "formation": "circle"})"), "/formation: expected \"row\" or \"line\""},
      {Json::parse(R"({"target": "prefabs/Targets/Block", "z": 5, "damage": 1})"), "/levels/0/track/0/health: missing"},
      {Json::parse(R"({"stickmen": 2, "z": 5, "hp": 1})"), "/levels/0/track/0/hp: unknown member"},
  };
  for (const Case& c : cases) {
    Json bad = recipe;
    // The bad entry replaces the whole track, so its index in the error is 0.
    bad["levels"][0]["track"] = Json::array({c.entry});
    EXPECT_FALSE(LevelGenerator::Generate(bad, "recipe.json", out, error)) << c.entry.dump();
    // A substring is matched, which lets the formation case give just the end of its pointer.
    EXPECT_THAT(error, HasSubstr(c.error)) << c.entry.dump();
  }
  // The track still begins with stickmen, so without the template the first entry is the one
  // refused.
  recipe["style"].erase("stickmanTemplate");
  EXPECT_FALSE(LevelGenerator::Generate(recipe, "recipe.json", out, error));
  EXPECT_THAT(error, HasSubstr("/levels/0/track/0: stickmen need /style/stickmanTemplate"));
}

// A varianted level's sections carry their own objects, placed from the section's start
// and named under the section, so only the section the level start activates has them.
TEST(LevelAssets, EachVariantSectionHasItsOwnTrack) {
  Json recipe = Recipe();
  // A reference into the recipe: the changes below, and the one after the first generation, reach
  // the recipe that is passed to the generator.
  Json& level = recipe["levels"][0];
  level["length"] = 60;
  // The common track is removed so that any object found must come from a section.
  level.erase("track");
  level["variants"] = Json::parse(R"({"short": 40, "long": 100,
    "shortTrack": [{"target": "prefabs/Targets/Block", "z": 10, "health": 5, "damage": 1, "rewards": 1}],
    "longTrack": [{"stickmen": 2, "z": 30}, {"gates": [4, -2], "z": 80}]})");
  std::vector<LevelGenerator::Output> out;
  std::string error;
  ASSERT_TRUE(LevelGenerator::Generate(recipe, "recipe.json", out, error)) << error;
  const Json file = Json::parse(out[0].text);
  // Looks up a section by name and returns a copy of its track objects, or an empty array if the
  // section or its group is not there; the size checks below then fail cleanly.
  auto objectsOf = [&](const std::string& section) {
    for (const Json& child : file["children"])
      if (child["name"] == section)
        for (const Json& c : child["children"])
          if (c["name"] == "Track Objects") return c["children"];
    return Json::array();
  };
  const Json shortObjects = objectsOf("Short"), longObjects = objectsOf("Long");
  ASSERT_EQ(shortObjects.size(), 1u);
  // The common part is 60 long and the section starts at its end: 60 + 10 = 70.
  EXPECT_EQ(shortObjects[0]["position"], Json::parse("[0, 0, 70]"));
  EXPECT_EQ(shortObjects[0]["overrides"][0]["fields"]["breakeRewards"],
            Json::parse(R"(["Level 1/Short/Track Objects/Target 1/Reward 1"])"));
  ASSERT_EQ(longObjects.size(), 2u);
  EXPECT_EQ(longObjects[1]["name"], "Gates 1");
  // 60 + 80 = 140 by the same rule, with the section's own z counted from its start.
  EXPECT_EQ(longObjects[1]["position"], Json::parse("[0, 0, 140]"));
  for (const Json& child : file["children"]) EXPECT_NE(child["name"], "Track Objects") << "the common part is empty";

  // The range is that of the section, 0 to 100, and not the distance from the level's start.
  level["variants"]["longTrack"][0]["z"] = 120;
  EXPECT_FALSE(LevelGenerator::Generate(recipe, "recipe.json", out, error));
  EXPECT_THAT(error, HasSubstr("/levels/0/variants/longTrack/0/z: expected a number from 0 to 100"));
}

}  // namespace
}  // namespace rs::test

namespace rs::test {
namespace {

// Every level is a layout of its own: no two main or bonus levels lay the same track
// (the common part with both variant sections).
TEST(LevelAssets, NoTwoLevelsShareALayout) {
  const Json recipe = Recipe();
  // Maps the text of a layout to the first level that used it.
  std::map<std::string, std::string> seen;
  for (const char* list : {"levels", "bonusLevels"})
    for (const Json& level : recipe[list]) {
      // Missing members become an empty array or object, so a level that leaves one out equals a
      // level that writes it empty.
      Json layout = {level.value("track", Json::array()), level.value("variants", Json::object())};
      // Main levels carry "no" and bonus levels "index", so the second is the fallback for the
      // first.
      const std::string name = std::string(list) + " " + std::to_string(level.value("no", level.value("index", 0)));
      // On a repeated layout emplace keeps the earlier entry, so the message can name both levels.
      const auto [it, fresh] = seen.emplace(layout.dump(), name);
      EXPECT_TRUE(fresh) << name << " lays the same track as " << it->second;
      EXPECT_FALSE(level.value("track", Json::array()).empty()) << name << " has an empty track";
    }
}

}  // namespace
}  // namespace rs::test
