// Gate pairs: the arithmetic at its edges (a full group, a loss larger than the
// group, the most negative value, zero), one gate of a pair once even when the
// runner touches both, and the authoring step's values, texts and materials.
#include <climits>

#include "core/StateMachine.h"
#include "platform/render/MeshRenderer.h"
#include "track/MathGate.h"
#include "track/MathGates.h"
#include "track/TrackFixture.h"

namespace rs::test {
namespace {

// Gate pairs are built in code and driven in two ways: by calling Interract on one gate, or by
// stepping the runner through both. Pair puts two gates under one root, fills in the pair's fields
// and calls InitGates, which copies values, texts and colours to the gates. The tests then read
// the group size, the coins, the collected signals, the pane colours and the colliders.
constexpr Color kBlue{0.35f, 0.65f, 1.0f, 0.45f};
constexpr Color kRed{1.0f, 0.32f, 0.32f, 0.45f};

class GatesTest : public TrackFixture {
 protected:
  void SetUp() override {
    TrackFixture::SetUp();
    // The counter also runs while a test hands out its starting stickmen, so tests zero it just
    // before the gate acts.
    game->OnStickmanCollected.Add([this] { ++collectedSignals; });
  }
  // A pair across the road at `z`: left [-3.4, 0], right [0, 3.4].
  MathGates* Pair(int left, int right, float z = 10) {
    GameObject* root = tw.world().CreateObject("Gates");
    root->transform().SetPosition({0, 0, z});
    auto* pair = root->AddComponent<MathGates>();
    pair->materials = {Material::Unnamed(kBlue), Material::Unnamed(kRed)};
    // Centres at -1.7 and 1.7 with a width of 3.4 make the inner edges meet at x = 0, so a runner
    // on the middle line touches both.
    for (int side : {-1, 1}) {
      GameObject* go = Box(side < 0 ? "Left" : "Right", {side * 1.7f, 0, z}, {3.4f, 3, 0.4f}, 0, &root->transform());
      auto* gate = go->AddComponent<MathGate>();
      gate->gateText = Text(go->transform());
      gate->gateRenderer = tw.world().CreateObject("Pane", &go->transform())->AddComponent<MeshRenderer>();
      gate->collectableSticmanObject = TemplateRef("prefabs/CollectableStickman");
      (side < 0 ? pair->leftGate : pair->rightGate) = gate;
    }
    pair->leftGateValue = left;
    pair->rightGateValue = right;
    // The gates get their values only here, so both gates and both numbers must be assigned first.
    pair->InitGates();
    return pair;
  }
  int collectedSignals = 0;
};

TEST_F(GatesTest, AGateAddsOrTakesItsValueWithinTheGroupsBounds) {
  const struct {
    const char* what;
    int held;
    // INT_MIN is its own case because its positive counterpart does not fit in an int, so plain
    // negation would overflow.
    int value;
    GameState state;
    int expectHeld;
    int signals;
    // With 14 held and a +5 gate, two stickmen fill the group to 16 and the other three become
    // coins, while all five are still signalled.
    int coins;
  } cases[] = {
      {"+3 adds three, each told", 2, 3, GameState::Standby, 5, 3, 0},
      {"a positive gate moves the group up a tier", 4, 3, GameState::Standby, 7, 3, 0},
      {"past the most stickmen the rest are coins", 14, 5, GameState::Standby, 16, 5, 3},
      {"-2 takes the two latest", 5, -2, GameState::Standby, 3, 0, 0},
      {"more than held takes what there is", 3, -7, GameState::Standby, 0, 0, 0},
      {"the most negative value too", 3, INT_MIN, GameState::Standby, 0, 0, 0},
      {"while playing it ends the run", 3, -7, GameState::Playing, 0, 0, 0},
      {"a zero gate changes nothing", 3, 0, GameState::Standby, 3, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one world, so the ladder is cleared and booted again before the group is
    // filled to the case's size.
    ClearLadder();
    Boot();
    while (held() < c.held) guns->GiftStickman({0, 2, 3});
    ASSERT_EQ(held(), c.held);
    SetState(c.state);
    collectedSignals = 0;
    // Without this reset the three coins of the overflow case would be counted again in the cases
    // after it.
    currency->temporaryCollectedCount = 0;

    // The right value stays 1, so the twin is blue in every case and any change to its colour
    // shows.
    MathGates* pair = Pair(c.value, 1);
    pair->leftGate->Interract(guns->transform());
    tw.Seconds(1.0f);  // coins count when their icons arrive
    EXPECT_EQ(held(), c.expectHeld);
    EXPECT_EQ(collectedSignals, c.signals);
    EXPECT_EQ(levelMoney(), c.coins);
    if (c.state == GameState::Playing) {
      EXPECT_EQ(game->gameState, GameState::Fail);
    }
    EXPECT_TRUE(pair->IsSpent());
    EXPECT_EQ(pair->leftGate->gateRenderer->color, MathGate::kUsedColor);
    EXPECT_EQ(pair->rightGate->gateRenderer->color, kBlue) << "the twin keeps its look";
    // The old pair goes at once, because the next case builds its own in the same place.
    tw.world().DestroyImmediate(&pair->gameObject());
  }
}

TEST_F(GatesTest, RunningOnTheLineBetweenTwinsAppliesOneOfThemOnce) {
  Boot();
  guns->GiftStickman({0, 2, 3});
  collectedSignals = 0;
  Runner(0);
  MathGates* pair = Pair(4, -1);
  // The steps of 0.5 run from z = 0 to 19.5, past the pair at z = 10, with a frame after each so
  // contacts are handled.
  for (int step = 0; step < 40; ++step) {  // straight down the middle, touching both panes at once
    runner->transform().SetPosition({0, 0, step * 0.5f});
    tw.Frames(1);
  }
  EXPECT_EQ(held(), 1 + 4) << "the left gate, which came first, and only it";
  EXPECT_EQ(collectedSignals, 4);
  EXPECT_FALSE(pair->leftGate->GetComponent<Collider>()->enabled());
  EXPECT_FALSE(pair->rightGate->GetComponent<Collider>()->enabled());

  // Called straight after, the twin and the gate itself do nothing more.
  pair->rightGate->Interract(player->transform());
  pair->leftGate->Interract(player->transform());
  EXPECT_EQ(held(), 5);
  EXPECT_EQ(pair->rightGate->gateRenderer->color, kRed);
}

TEST_F(GatesTest, TheAuthoringStepWritesValuesTextsMaterialsAndTheOwner) {
  const struct {
    int value;
    const char* text;
    Color color;
  } cases[] = {{12, "+12", kBlue}, {0, "+0", kBlue}, {-5, "-5", kRed}};
  // Zero counts as positive: it gets a plus sign and the blue material. The right gate takes the
  // negated value, so each side must receive its own number.
  for (const auto& c : cases) {
    MathGates* pair = Pair(c.value, -c.value);
    EXPECT_EQ(pair->leftGate->gateValue, c.value);
    EXPECT_EQ(pair->leftGate->gateText->text(), c.text);
    EXPECT_EQ(pair->leftGate->gateRenderer->color, c.color);
    EXPECT_EQ(pair->leftGate->parent.Get(), pair);
    EXPECT_EQ(pair->rightGate->gateValue, -c.value);
  }
}

}  // namespace
}  // namespace rs::test
