// The finishes of the level assets: one per level, a road whose end no run goes past,
// a pad for every stickman a group can hold, and the level-end templates themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Level.h"
#include "levelend/BreakableLevelEnd.h"
#include "levelend/Finish.h"
#include "levelend/LevelEnd.h"
#include "levelend/MultiplierManager.h"
#include "platform/core/Json.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/WorldText.h"
#include "support/TestWorld.h"
#include "track/BreakableObstacle.h"
#include "support/RepoJson.h"

namespace rs::test {
namespace {


// Instantiates the numbered levels and the bonus levels one at a time and checks that the finish
// of each can absorb the largest group that level allows. That limit comes from the weapon recipe,
// looked up by the level's top gun index. The finish type then picks the checks: a breakable road
// must end in walls that stop a full group, and a cross finish must have enough pads, with rising
// factors.
TEST(LevelEndAssets, EveryLevelEndsOnOneFinishThatNoRunGoesPast) {
  // The most stickmen a group holds at each top tier: the weapons' capacities.
  std::vector<int> most;
  const Json weapons = ReadRepoJson("tools/weapons/recipe.json");
  for (const Json& tier : weapons["tiers"]) most.push_back(tier["capacity"].get<int>());
  // The level recipe keeps its own copy of the capacities, so changing a weapon's capacity means
  // changing both recipes together.
  EXPECT_EQ(ReadRepoJson("tools/levels/recipe.json")["finishes"]["mostStickmen"].get<std::vector<int>>(), most);

  TestWorld tw;
  std::vector<std::string> paths;
  for (int n = 1; n <= 80; ++n) paths.push_back("Levels/" + std::to_string(n));
  for (int n = 1; n <= 4; ++n) paths.push_back("Levels/Bonus_" + std::to_string(n));
  int roads = 0, crosses = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    GameObject* go = tw.Instantiate(path);
    ASSERT_NE(go, nullptr);
    const int holds = most[static_cast<size_t>(go->GetComponent<Level>()->maxGunIndex)];
    const auto finishes = go->GetComponentsInChildren<Finish>();
    ASSERT_EQ(finishes.size(), 1u) << "one finish on the variant shown";
    if (finishes[0]->finishType == FinishType::Breakable) {
      ++roads;
      auto* road = go->GetComponentInChildren<BreakableLevelEnd>();
      ASSERT_NE(road, nullptr);
      ASSERT_GE(road->endRoads.size(), 2u);
      ASSERT_NE(road->highScoreSign.Get(), nullptr);
      for (const auto& block : road->endRoads) {
        EXPECT_EQ(block->multiplierText->text(), EndRoad::Label(block->multiplier));
        EXPECT_GE(block->blocks.size(), 2u);
        // At least as many money children as walls in every block.
        EXPECT_GE(block->moneyTransform->childCount(), block->breakableObstaclesTransform->childCount());
      }
      for (Transform* wall : road->endRoads.back()->breakableObstaclesTransform->children()) {
        auto* obstacle = wall->gameObject().GetComponent<BreakableObstacle>();
        EXPECT_TRUE(obstacle->isLevelEndObstacle);
        // Damage is compared with this level's own limit, so raising a level's top gun can call
        // for stronger last walls.
        EXPECT_GE(obstacle->damage, holds) << "the last wall takes every stickman";
        EXPECT_GE(obstacle->health, 1000000) << "and no weapon breaks it";
      }
    } else {
      ++crosses;
      ASSERT_NE(go->GetComponentInChildren<LevelEnd>(), nullptr);
      auto* pads = go->GetComponentInChildren<MultiplierManager>();
      ASSERT_NE(pads, nullptr);
      EXPECT_GE(static_cast<int>(pads->mulipliers.size()), holds) << "a pad under every stickman the group can hold";
      // Starts at 1 because each pad is compared with the one before it; equal neighbours fail
      // too, so a farther pad always pays more.
      for (size_t i = 1; i < pads->mulipliers.size(); ++i)
        EXPECT_GT(pads->mulipliers[i]->multiplier, pads->mulipliers[i - 1]->multiplier);
    }
    // Removed at once, as the loop runs no frames in which a deferred removal could happen before
    // the next level is created.
    tw.world().DestroyImmediate(go);
  }
  // Without these counts the test would still pass if one finish type vanished from the levels and
  // its branch never ran.
  EXPECT_GT(roads, 0);
  EXPECT_GT(crosses, 0);
}

}  // namespace
}  // namespace rs::test
