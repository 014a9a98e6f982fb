// Effects by index in the world and under the UI space, the out-of-range line,
// and the developer keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ParticleManager.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"
#include "ui/UIManager.h"

using namespace rs;

namespace {

// Launches effects by index from two lists, one played in the world and one under the UI space,
// and checks how each kind ends. World effects are switched off and kept for reuse, while UI
// effects are destroyed after their duration. A log sink sorts lines into errors and the rest, so
// tests can compare the exact messages. Tests that need UI effects call AddUI() first and then
// Init(), which looks for the UI manager.
class ParticleManagerTest : public ::testing::Test {
 protected:
  ParticleManagerTest() {
    logToken = Log::AddSink([this](LogLevel level, std::string_view line) {
      (level == LogLevel::Error ? errors : infos).emplace_back(line);
    });
    manager = tw.Spawn<ParticleManager>("Managers");
    // Two world effects and three UI effects, so 2 and 3 are the first indices out of range. The
    // order matters, as tests tell effects apart by index.
    manager->particleEffects = {TemplateRef("prefabs/Effects/SparkImpact"), TemplateRef("prefabs/Effects/HitBurst")};
    manager->UIParticleEffects = {TemplateRef("prefabs/Effects/UI/ConfettiBurst"),
                                  TemplateRef("prefabs/Effects/UI/SparkleRing"),
                                  TemplateRef("prefabs/Effects/UI/CoinBurst")};
  }
  // The sink captures this and writes to the vectors, so it is removed here, before the members
  // are destroyed.
  ~ParticleManagerTest() override { Log::RemoveSink(logToken); }

  // A full-screen canvas with the UI space the UI manager hands out.
  void AddUI() {
    GameObject* canvas = tw.world().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* space = tw.world().CreateObject("UISpace", &canvas->transform());
    uiSpace = space->AddComponent<RectTransform>();
    uiSpace->anchorMin = {0, 0};
    uiSpace->anchorMax = {1, 1};
    uiSpace->sizeDelta = {0, 0};
    uiSpace->Sync();
    tw.Spawn<UIManager>("UI")->UISpacePanel = uiSpace;
  }

  test::TestWorld tw;
  ParticleManager* manager = nullptr;
  RectTransform* uiSpace = nullptr;
  std::vector<std::string> infos, errors;
  int logToken = 0;
};

TEST_F(ParticleManagerTest, AnIndexOutsideEitherListIsLoggedAndGivesNothing) {
  AddUI();
  manager->Init();
  const struct {
    bool ui;
    int index;
  } cases[] = {{false, 99}, {false, 2}, {false, -1}, {true, 3}, {true, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + (c.ui ? " (UI)" : ""));
    // Drops what the previous case logged, so that exactly one line per call can be demanded.
    errors.clear();
    GameObject* effect = c.ui ? manager->LaunchUI(c.index, {}, 1, true) : manager->Launch(c.index, {}, 1);
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"Particle Manager: Effect index is out of range"});
  }
}

TEST_F(ParticleManagerTest, AWorldEffectIsPlacedUnderTheManagerScaledAndGoesOnceItHasPlayed) {
  manager->transform().SetPosition({5, 0, 0});
  // Init() has not been called: world effects work without it.
  GameObject* effect = manager->Launch(1, {1, 2, 30}, 1.5f);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().parent(), &manager->transform());
  ExpectNear(effect->transform().position(), {1, 2, 30});
  ExpectNear(effect->transform().localScale(), {1.5f, 1.5f, 1.5f});
  // A plain pointer could not tell a copy that was switched off from one that was destroyed; the
  // reference can.
  Ref<GameObject> kept(effect);
  tw.Seconds(2);
  ASSERT_TRUE(kept) << "a played copy is kept for the next launch";
  EXPECT_FALSE(effect->activeSelf()) << "and is off, as gone as a removed one";
  EXPECT_TRUE(effect->GetComponent<ParticleSystem>()->particles().empty());

  // The next launch of the same effect plays that copy again, placed and scaled afresh;
  // another effect makes its own copy.
  EXPECT_EQ(manager->Launch(1, {-3, 0, 8}, 0.5f), effect);
  EXPECT_TRUE(effect->activeSelf());
  ExpectNear(effect->transform().position(), {-3, 0, 8});
  ExpectNear(effect->transform().localScale(), {0.5f, 0.5f, 0.5f});
  tw.Frames(1);
  EXPECT_FALSE(effect->GetComponent<ParticleSystem>()->particles().empty()) << "it plays from the start";
  GameObject* other = manager->Launch(0, {}, 1);
  EXPECT_NE(other, effect);
  // A copy still playing, or taken away by its caller, is not reused.
  EXPECT_NE(manager->Launch(1, {}, 1), effect);
  tw.Seconds(2);
  GameObject* moved = manager->Launch(1, {}, 1);
  // Detached from the manager, the copy belongs to its caller, even after it has finished playing.
  moved->transform().SetParent(nullptr, true);
  tw.Seconds(2);
  // Only two copies of effect 1 exist so far, and one of them is the detached one. Three launches
  // in a row use up the other, so the detached copy would turn up here if it could still be
  // reused.
  for (int i = 0; i < 3; ++i) EXPECT_NE(manager->Launch(1, {}, 1), moved);
}

TEST_F(ParticleManagerTest, AUIEffectGoesUnderTheUISpaceAtTwiceItsScaleAndGoesAfterItsDuration) {
  AddUI();
  manager->Init();
  const Vector3 at{300, 700, 0};
  GameObject* effect = manager->LaunchUI(1, at, 2, true);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->name(), "SparkleRing");
  EXPECT_EQ(effect->transform().parent(), &uiSpace->transform());
  ExpectNear(effect->transform().position(), at);
  ExpectNear(effect->transform().localScale(), {2, 2, 2});
  const float duration = effect->GetComponent<ParticleSystem>()->duration;
  Ref<GameObject> alive(effect);
  // Stops 0.1 s short of the duration; the next step ends 0.05 s past it. Here the reference turns
  // false, as a UI effect is not kept.
  tw.Seconds(duration - 0.1f);
  EXPECT_TRUE(alive);
  tw.Seconds(0.15f);
  EXPECT_FALSE(alive);
}

TEST_F(ParticleManagerTest, DeveloperKeyKLaunchesUIEffectOneAndLogsItsName) {
  AddUI();
  manager->Init();
  tw.driver().input().Press(Key::K);
  tw.Frames(1);
  ASSERT_EQ(uiSpace->transform().childCount(), 1);
  GameObject& effect = uiSpace->transform().GetChild(0)->gameObject();
  EXPECT_EQ(effect.name(), "SparkleRing");
  ExpectNear(effect.transform().position(), uiSpace->transform().position());
  // The list is not cleared first, so this also shows that setup logs nothing but errors, if
  // anything.
  EXPECT_EQ(infos, std::vector<std::string>{"SparkleRing"});
  tw.Frames(1);  // a key counts in the frame it was pressed only
  EXPECT_EQ(uiSpace->transform().childCount(), 1);
}

TEST_F(ParticleManagerTest, WithoutAUIManagerInitSaysSoAndUIEffectsGiveNothing) {
  manager->Init();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no UIManager"), std::string::npos) << errors[0];
  errors.clear();
  // Index 0 is within the list, so the null comes from the missing UI space and not from the range
  // check.
  EXPECT_EQ(manager->LaunchUI(0, {}, 1, true), nullptr);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_NE(manager->Launch(0, {}, 1), nullptr);  // world effects do not need it
}

}  // namespace
