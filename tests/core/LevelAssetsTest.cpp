// The level assets: the committed files are what the level generator makes of its
// recipe, every level loads, and the generator refuses a recipe that does not fit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/EnvironmentManager.h"
#include "core/Level.h"
#include "core/LevelGenerator.h"
#include "platform/assets/Assets.h"
#include "platform/core/Paths.h"
#include "support/TestWorld.h"

namespace rs::test {
namespace {

using ::testing::HasSubstr;

std::string RecipeFile() { return std::string(RUNSHOT_ASSET_DIR) + "/../tools/levels/recipe.json"; }

Json Recipe() {
  std::ifstream in(RecipeFile(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

TEST(LevelAssets, TheCommittedFilesAreWhatTheRecipeGives) {
  std::vector<LevelGenerator::Output> files;
  std::string error;
  ASSERT_TRUE(LevelGenerator::GenerateFromFile(RecipeFile(), files, error)) << error;
  ASSERT_EQ(files.size(), 80u + 4u + 1u);
  for (const auto& f : files) {
    std::ifstream in(std::string(RUNSHOT_ASSET_DIR) + "/" + f.path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(text.str() == f.text) << f.path << " differs from the recipe: run runshot-levelgen";
  }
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
  const size_t environments = envRoot->GetComponent<EnvironmentManager>()->environmentDatas.size();
  EXPECT_GE(environments, 4u);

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
    if (i < 80) {
      EXPECT_GE(level->maxGunIndex, lastMax) << paths[i] << ": tiers never fall over the main levels";
      lastMax = level->maxGunIndex;
    }
    if (level->isVarianted) {
      ++varianted;
      ASSERT_TRUE(level->variants[0] && level->variants[1]) << paths[i];
      EXPECT_NE(level->variants[0]->activeSelf(), level->variants[1]->activeSelf()) << "exactly one is shown";
    }
    tw.world().DestroyImmediate(go);
  }
  EXPECT_EQ(lastMax, 14) << "the last levels allow every weapon";
  EXPECT_GT(varianted, 0);
}

TEST(LevelAssets, TheGeneratorRefusesARecipeThatDoesNotFit) {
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
    Json recipe = Recipe();
    Json::json_pointer at(c.pointer);
    if (c.value.is_null()) recipe[at.parent_pointer()].erase(at.back());
    else recipe[at] = c.value;
    std::vector<LevelGenerator::Output> out;
    std::string error;
    EXPECT_FALSE(LevelGenerator::Generate(recipe, "recipe.json", out, error)) << c.pointer;
    EXPECT_THAT(error, HasSubstr(c.error)) << c.pointer;
    EXPECT_TRUE(out.empty());
  }
  Json short79 = Recipe();
  short79["levels"].erase(79);
  std::vector<LevelGenerator::Output> out;
  std::string error;
  EXPECT_FALSE(LevelGenerator::Generate(short79, "recipe.json", out, error));
  EXPECT_THAT(error, HasSubstr("/levels: expected the 80 main levels"));
}

}  // namespace
}  // namespace rs::test
