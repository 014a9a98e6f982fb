// The cross finish: the glide and the throw of the stickmen onto the pads, the pad
// under the last stickman, and the row of pads on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LevelEndFixture.h"
#include "core/GameDataManager.h"
#include "economy/CurrencyManager.h"
#include "levelend/LevelEnd.h"
#include "levelend/Muliplier.h"
#include "levelend/MultiplierManager.h"
#include "levelend/VerticalAscendMultiplier.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"
#include "platform/ui/WorldText.h"
#include "player/Player.h"

namespace rs::test {
namespace {

// Drives a cross finish in the loaded game scene, then the pads and the ascending column on their
// own in an empty test world. The scene tests start the run, fill the gun, touch the finish line
// and then step simulated time, comparing the moment of the win with the moment of the touch. The
// smaller tests spawn the managers by hand, because the multiplier ends up in the shared currency
// manager that the assertions read. Simulated time must be stepped before a result is read, since
// glide, throw, ripple and flash play out over frames.
class CrossFinishTest : public LevelEndFixture {};

// Level 21 ends on a cross finish with 20 pads (the most its group holds).
constexpr int kCrossLevel = 21;

TEST_F(CrossFinishTest, EachStickmanLandsOnItsPadAndTheLastOneSetsTheMultiplier) {
  GameManager* game = LoadLevel(kCrossLevel);
  float wonAt = -1;
  game->OnLevelSuccess.Add([&](int) { wonAt = Time::time(); });
  StartRun();
  Fill(5);  // the assault rifle, full: 16 stickmen
  Gun* gun = CurrentGun();
  ASSERT_EQ(gun->count(), 16);
  // Copied before the finish because the throw empties the gun's own list; the copy keeps the
  // stickmen reachable, in their collected order, for the landing checks.
  std::vector<Ref<CollectableStickman>> held = gun->collectedStickmen;

  const float crossedAt = TouchFinish();
  const float playerZ = Player::Instance()->transform().position().z;
  const Vector3 end = LevelEnd::Instance()->transform().position();
  EXPECT_EQ(game->gameState, GameState::Playing) << "a cross finish keeps the state";
  // Stops 0.1 s short of the expected 2.55 s to show that the win is not early; the next 0.2 s
  // step carries the clock to 2.65 s, past it.
  tw.Seconds(2.45f);
  EXPECT_LT(wonAt, 0);
  tw.Seconds(0.2f);
  ASSERT_GE(wonAt, 0);
  EXPECT_NEAR(wonAt - crossedAt, 2.55f, 1.0f / 60 + 1e-3f) << "0.5 s to the start, 2 s of glide, 0.05 s after";
  EXPECT_EQ(game->gameState, GameState::Success);
  EXPECT_NEAR(Runner()->transform().position().z, playerZ + 16 * 3 + 9, 0.01f) << "a glide of 57 units";

  // Thrown last-in first: stickman k lands 1.5 + 3k ahead, 2 to the left (the last one
  // leaves as the glide ends and lands 0.35 s later).
  tw.Seconds(0.35f);
  EXPECT_EQ(gun->count(), 0);
  for (int k = 0; k < 16; ++k) {
    // Index 15 - k turns the collected order round: k = 0 is held[15], landing 1.5 ahead on the
    // nearest pad, and k = 15 is held[0], landing 1.5 + 45 = 46.5 ahead.
    CollectableStickman* s = held[static_cast<size_t>(15 - k)].Get();
    ASSERT_NE(s, nullptr);
    const Vector3 at = s->transform().position();
    EXPECT_NEAR(at.x, end.x - 2, 1e-3f) << k;
    EXPECT_NEAR(at.z, end.z + 1.5f + 3.0f * k, 1e-3f) << k;
    // A landed stickman has no parent, so movement of the runner can no longer carry it off its
    // pad.
    EXPECT_EQ(s->transform().parent(), nullptr);
  }
  EXPECT_EQ(LevelEnd::Instance()->thrownStickman, 16);
  MultiplierManager* pads = MultiplierManager::Instance();
  ASSERT_EQ(pads->mulipliers.size(), 20u);
  // Sixteen stickmen reach index 15, whose factor is 1 + 0.2 × 15 = 4.0.
  EXPECT_FLOAT_EQ(pads->mulipliers[15]->multiplier, 4.0f);
  EXPECT_FLOAT_EQ(CurrencyManager::Instance()->multiplierAmount, 4.0f) << "the pad under the last stickman";
  for (const auto& pad : pads->mulipliers) {  // 16 + 10 asked for: the whole row rose
    EXPECT_FLOAT_EQ(pad->transform().localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(pad->transform().localScale().x, 1.0f);
  }
  EXPECT_EQ(pads->mulipliers[15]->multiplierText->text(), "x4.0");
}

// The closing time is 0.5 s of wait, a glide of 0.5 × √n seconds and 0.05 s after it. Three
// stickmen give 0.87 + 0.55 = 1.42 s and reach pad 2, factor 1.4; sixteen give the 2 s glide of
// the test above. With none the glide lasts no time and the multiplier stays at 1.
TEST_F(CrossFinishTest, AThrowWithFewOrNoStickmenStillEndsInAWin) {
  const struct {
    int tier;       // -1: an empty gun
    int thrown;
    float closesAfter;
    float multiplier;
  } cases[] = {{-1, 0, 0.55f, 1.0f}, {0, 3, std::sqrt(3.0f) * 0.5f + 0.55f, 1.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.thrown);
    GameManager* game = LoadLevel(kCrossLevel);
    float wonAt = -1;
    game->OnLevelSuccess.Add([&](int) { wonAt = Time::time(); });
    StartRun();
    Fill(c.tier);
    const float crossedAt = TouchFinish();
    tw.Seconds(c.closesAfter + 0.1f);
    ASSERT_GE(wonAt, 0);
    EXPECT_NEAR(wonAt - crossedAt, c.closesAfter, 1.0f / 60 + 1e-3f);
    EXPECT_EQ(LevelEnd::Instance()->thrownStickman, c.thrown);
    EXPECT_FLOAT_EQ(CurrencyManager::Instance()->multiplierAmount, c.multiplier);
    // Guards the empty throw: a glide of zero length and zero duration must not leave NaN or
    // infinity in the runner's position.
    EXPECT_TRUE(std::isfinite(Runner()->transform().position().z));
  }
}

// A row of pads built in the test, 3 apart, each factor 1 + 0.2 × its place.
class PadRowTest : public ::testing::Test {
 protected:
  // Pads begin sunk at y = -0.8 and shrunk to 0.05, the state the ripple raises them from. Pad 0
  // carries 1.0 and pad 5 carries 2.0.
  MultiplierManager* Row(int n) {
    auto* row = tw.Spawn<MultiplierManager>("Pads");
    for (int i = 0; i < n; ++i) {
      GameObject* go = tw.world().CreateObject("Pad " + std::to_string(i), &row->transform());
      go->transform().SetLocalPosition({0, -0.8f, 3.0f * i});
      go->transform().SetLocalScale(Vector3::one() * 0.05f);
      auto* pad = go->AddComponent<Muliplier>();
      pad->multiplier = 1.0f + 0.2f * i;
      pad->multiplierMat = Material::Unnamed({0.2f, 0.4f, 1, 1});
      for (int c = 0; c < 2; ++c)
        pad->cubes.emplace_back(tw.world().CreateObject("Cube", &go->transform())->AddComponent<MeshRenderer>());
      row->mulipliers.emplace_back(pad);
    }
    return row;
  }
  TestWorld tw;
};

TEST_F(PadRowTest, PadsRiseInARippleAndTheRegisteredPadSetsTheMoneyMultiplier) {
  MultiplierManager* row = Row(30);
  // Counts pads that have left their sunken height, so one that has merely begun to rise is
  // included.
  auto risen = [&] {
    int n = 0;
    for (auto& p : row->mulipliers) n += p->transform().localPosition().y > -0.8f;
    return n;
  };
  row->ActivateMultipliers(0);
  row->ActivateMultipliers(-5);
  tw.Seconds(0.5f);
  EXPECT_EQ(risen(), 0);
  // A request beyond the row is cut to its 30 pads, while the zero and negative requests above
  // moved none.
  row->ActivateMultipliers(100);
  tw.Seconds(0.85f);
  EXPECT_EQ(risen(), 29) << "the last pad starts 29 × 0.03 = 0.87 s after the first";
  tw.Seconds(1.0f);
  EXPECT_EQ(risen(), 30);

  auto* currency = tw.Spawn<CurrencyManager>("Currency");
  auto* data = tw.Spawn<GameDataManager>("Data");
  // Stored after the managers are spawned and with no frame before the call, so the income factor
  // has to be read at registration. Level 3 gives 1.3, and 1.3 × 2.0 = 2.6; the bonus flag later
  // doubles that to 5.2.
  tw.store().SetInt("IncomeIncrementalLevel", 3);
  row->RegisterMultiplier(5);  // factor 2.0
  EXPECT_FLOAT_EQ(currency->multiplierAmount, 1.3f * 2.0f);
  EXPECT_EQ(row->mulipliers[5]->cubes[0]->color, Color::white()) << "the flash starts white";
  tw.Seconds(1.1f);
  const Color after = row->mulipliers[5]->cubes[1]->color;
  EXPECT_NEAR(after.r, 0.2f, 1e-5f) << "and ends in the pad's colour";
  EXPECT_NEAR(after.g, 0.4f, 1e-5f);
  data->isMoneyMultiplierBonusEnabled = true;
  row->RegisterMultiplier(5);
  EXPECT_FLOAT_EQ(currency->multiplierAmount, 2.0f * 1.3f * 2.0f);
  row->RegisterMultiplier(30);  // past the row: nothing changes
  row->RegisterMultiplier(-1);
  EXPECT_FLOAT_EQ(currency->multiplierAmount, 2.0f * 1.3f * 2.0f);
  EXPECT_EQ(Muliplier::Label(1.5f), "x1.5");
}

TEST_F(PadRowTest, AnAscentCountsEveryPadPassedAndStopsAtTheTopOfItsColumn) {
  auto* currency = tw.Spawn<CurrencyManager>("Currency");
  GameObject* runner = tw.world().CreateObject("Runner");
  tw.world().CreateObject("Player", &runner->transform())->AddComponent<Player>();
  auto* game = tw.Spawn<GameManager>("Game");
  auto* column = tw.Spawn<VerticalAscendMultiplier>("Column");
  column->multiplierColors = {Color::red(), Color::green(), Color::blue()};
  for (int i = 0; i < 5; ++i) {
    GameObject* pad = tw.world().CreateObject("Pad " + std::to_string(i));
    // Heights run 0, 0.2, 0.4, 0.6 and 0.8, so a player at 0.5 stands between pads 2 and 3.
    pad->transform().SetPosition({0, 0.2f * i, 0});
    pad->AddComponent<MeshRenderer>();
    column->multipliers.emplace_back(&pad->transform());
  }
  Player::Instance()->transform().SetPosition({0, 0.5f, 0});  // above pads 0, 1 and 2
  column->playerTransform = &Player::Instance()->transform();
  column->CheckMultipliers();
  EXPECT_EQ(column->currentMultiplierIndex, 3) << "three pads in one step";
  // The amount follows the last pad passed, 1 + 0.1 × its place: pad 2 gives 1.2 and pad 4, the
  // top, gives 1.4.
  EXPECT_FLOAT_EQ(currency->multiplierAmount, 1.2f);

  column->ActivateMultiplier();  // a lift of 5 goes past the top pad
  tw.Seconds(2.1f);
  // The index counts pads passed, so it rests at 5, the column's size, even though the lift ends
  // far above the top pad at 0.8.
  EXPECT_EQ(column->currentMultiplierIndex, 5);
  EXPECT_FLOAT_EQ(currency->multiplierAmount, 1.4f);
  EXPECT_EQ(column->multipliers[4]->gameObject().GetComponent<MeshRenderer>()->color, Color::green())
      << "pad 4 takes colour 4 mod 3";
  EXPECT_EQ(game->gameState, GameState::Success);
}

}  // namespace
}  // namespace rs::test
