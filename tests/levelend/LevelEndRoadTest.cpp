// The level-end road: the finish that leads onto it, the blocks registering as the
// player runs into their walls, the high-score sign across levels, and the end of
// the road run, which is a win.
#include <gtest/gtest.h>

#include "LevelEndFixture.h"
#include "economy/CurrencyManager.h"
#include "gun/GunProgressionSlide.h"
#include "levelend/BreakableLevelEnd.h"
#include "levelend/RevivePanel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/AnalyticsParams.h"
#include "platform/store/Prefs.h"
#include "platform/ui/WorldText.h"
#include "track/BreakableObstacle.h"

namespace rs::test {
namespace {

// The helpers look the road up again at each call and cache nothing, so they still work after a
// test loads another level. They need a loaded level with a road: none of them checks for a null
// instance.
class LevelEndRoadTest : public LevelEndFixture {
 protected:
  BreakableLevelEnd* Road() { return BreakableLevelEnd::Instance(); }
  // The index counts from 0 and is not checked, so a test must stay below endRoads.size().
  EndRoad& Block(int i) { return *Road()->endRoads[static_cast<size_t>(i)]; }
  // The middle obstacle of block i's wall.
  BreakableObstacle& Wall(int i) {
    // Child 1 is the second obstacle under the wall's parent. The result is dereferenced at once,
    // so that child must exist and carry a BreakableObstacle.
    return *Block(i).breakableObstaclesTransform->GetChild(1)->gameObject().GetComponent<BreakableObstacle>();
  }
  Transform& Sign() { return *Road()->highScoreSign; }
  std::string SignText() { return Sign().gameObject().GetComponentInChildren<WorldText>()->text(); }
};

TEST_F(LevelEndRoadTest, TheRoadRunsFasterAndTheRunEndingOnItIsAWin) {
  tw.services().analytics.SetRemoteValue("level_end_damage_speed_multiplier", "2");
  GameManager* game = LoadLevel(2);
  int entered = 0, failed = 0;
  game->OnLevelEndEntered.Add([&] { ++entered; });
  game->OnLevelFailed.Add([&](int) { ++failed; });
  StartRun();
  Fill(2);  // the uzi, full
  // Both values are read before the finish, because the factor changes them there. With a factor
  // of 2 the speed doubles and the interval between shots halves.
  const float speed = Runner()->movementSpeed, interval = CurrentGun()->_fireInterval;
  RunIntoFinish();
  EXPECT_EQ(game->gameState, GameState::LevelEnd);
  EXPECT_EQ(entered, 1);
  EXPECT_FLOAT_EQ(Runner()->movementSpeed, speed * 2);
  EXPECT_FLOAT_EQ(CurrentGun()->_fireInterval, interval / 2);
  EXPECT_EQ(GunProgressionSlide::Instance()->transform().localScale(), Vector3::zero());

  // Set directly in place of running into five walls. The index counts from 0, so 4 is reported
  // below as 5 blocks.
  Road()->lastRoadIndex = 4;
  CurrentGun()->LooseStickmen(1000);  // every stickman lost on the road
  EXPECT_EQ(CurrentGun()->count(), 1) << "one stays behind, dancing";
  EXPECT_TRUE(RevivePanel::Instance()->counting());
  // Just longer than the five seconds of the revive countdown, which has to run out before the
  // level is decided.
  tw.Seconds(5.1f);
  EXPECT_EQ(game->gameState, GameState::Success);
  EXPECT_EQ(failed, 0);
  // Gives an empty record when the event was not sent, so the comparison below fails with a
  // readable difference.
  const auto completed = [&] {
    for (auto& r : tw.services().analytics.LastRecords(100))
      if (r.kind == "level_completed") return r;
    return AnalyticsRecord{};
  }();
  EXPECT_EQ(completed.params,
            AnalyticsParams()
                .Set("collected_stickmen_count", 1)
                .Set("collected_money_amount", CurrencyManager::Instance()->temporaryCollectedCount)
                .Set("level_end_blocks_no", 5));
}

TEST_F(LevelEndRoadTest, ASecondFinishRemovesItself) {
  Finish* first = tw.Spawn<Finish>("Finish");
  // Held through a Ref, which turns false once its object is destroyed; a plain pointer could not
  // show that. The frame that follows lets the removal happen.
  Ref<GameObject> second = &tw.Spawn<Finish>("Finish 2")->gameObject();
  tw.Frames(1);
  EXPECT_EQ(Finish::Instance.Get(), first);
  EXPECT_FALSE(second);
}

TEST_F(LevelEndRoadTest, AFactorOfZeroOrLessLeavesTheRunAsItIs) {
  const struct {
    const char* remote;
    float factor;
  } cases[] = {{nullptr, 1}, {"2", 2}, {"0.5", 0.5f}, {"0", 1}, {"-2", 1}};
  // The order matters: a remote value stays set for the later cases, so the case without one has
  // to come first.
  for (const auto& c : cases) {
    if (c.remote) tw.services().analytics.SetRemoteValue("level_end_damage_speed_multiplier", c.remote);
    EXPECT_FLOAT_EQ(Finish::SpeedAndFireFactor(), c.factor) << (c.remote ? c.remote : "default");
  }
}

TEST_F(LevelEndRoadTest, RunningIntoWallsRegistersTheirBlocksAndTheLastOneCounts) {
  LoadLevel(2);
  StartRun();
  Fill(2);
  RunIntoFinish();
  // Taken before the walls are hit, since the flash changes the colour that must come back.
  const Color slab = Block(2).blocks[0]->color;
  // The obstacles are told of the player directly, in road order, without waiting for physics. The
  // last block's multiplier replaces the earlier ones: the amount is 0.5 × 4 = 2, not a sum over
  // three blocks.
  for (int i = 0; i < 3; ++i) Wall(i).Interract(Player::Instance()->transform());
  EXPECT_EQ(Road()->lastRoadIndex, 2);
  EXPECT_EQ(Block(2).multiplier, 4);
  EXPECT_FLOAT_EQ(CurrencyManager::Instance()->multiplierAmount, 0.5f * 4) << "level_money_multiplier × x4";
  tw.Frames(1);
  EXPECT_GT(Block(2).blocks[0]->color.b, 0.98f) << "the slabs flash white";
  tw.Seconds(1.9f);
  EXPECT_NEAR(Block(2).blocks[1]->color.g, slab.g, 1e-5f) << "and go back to their colour";
  EXPECT_EQ(Logged("MultiplierRegistered"), 3);
}

TEST_F(LevelEndRoadTest, ANewBestMovesTheSignAndOneBestServesEveryLevel) {
  // Stored before the level loads, because the sign's place is checked straight after loading.
  tw.store().SetInt("HighScoreIndex", 3);
  LoadLevel(2);
  const float z3 = Block(3).transform().position().z;
  EXPECT_FLOAT_EQ(Sign().position().z, z3 + 10);
  EXPECT_EQ(SignText(), "<size=13>最佳分</size>\n25m");

  // Index 2 is below the stored 3 and sends nothing. Index 4 is above it, so exactly one event
  // goes out, with the metres of both: 25 for index 3 and 33 for index 4.
  Block(2).RegisterMultiplier();
  EXPECT_TRUE(Records("player_crossed_high_score").empty()) << "block 2 is not past the best";
  Block(4).RegisterMultiplier();
  const auto sent = Records("player_crossed_high_score");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params, AnalyticsParams().Set("previous_highscore", 25.0).Set("new_highscore", 33.0));
  EXPECT_EQ(tw.store().GetInt("HighScoreIndex"), 4);
  // The sign is given time to travel to its new block before its position is read.
  tw.Seconds(0.4f);
  EXPECT_FLOAT_EQ(Sign().position().z, Block(4).transform().position().z + 10);
  EXPECT_EQ(SignText(), "<size=13>最佳分</size>\n33m");

  // A best reached on a longer road: this road's last block holds the sign, the best stays.
  const struct {
    int stored;
    int signAt;   // -1: the road's last block
    int stays;
  } cases[] = {{99, -1, 99}, {-4, 0, 0}};
  // 99 lies past the end of the road, so the sign stands at the last block and registering block 0
  // is no new best. -4 lies before its start, so the sign stands at block 0 and the stored best
  // ends as 0.
  for (const auto& c : cases) {
    tw.store().SetInt("HighScoreIndex", c.stored);
    LoadLevel(1);
    // Read after loading, as the number of blocks belongs to the road of the loaded level.
    const int last = static_cast<int>(Road()->endRoads.size()) - 1;
    const int at = c.signAt < 0 ? last : c.signAt;
    EXPECT_FLOAT_EQ(Sign().position().z, Block(at).transform().position().z + 10) << c.stored;
    Block(0).RegisterMultiplier();
    EXPECT_EQ(tw.store().GetInt("HighScoreIndex"), c.stays) << c.stored;
  }
}

}  // namespace
}  // namespace rs::test
