// The weapon-unlock bar: its position replayed from the level number, the stored
// keys, the fill and its percentage, the skin offers, the unlock reveal, bad lists,
// and the shipped bar's weapons against the gun ladder and the sprite atlas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "economy/UIFillable.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "ui/PopUpManager.h"
#include "support/RepoJson.h"

namespace rs::test {
namespace {

// Offer popups that only note what they were asked.
class RecordingPopUps : public PopUpManager {
 public:
  void HandleSkinPopUps(bool isNewSkinUnlocked) override { asked.push_back(isNewSkinUnlocked); }
  std::vector<bool> asked;
};

class UIFillableTest : public ::testing::Test {
 protected:
  UIFillableTest() {
    game = tw.Spawn<GameManager>("Game");
    token = Log::AddSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~UIFillableTest() override { Log::RemoveSink(token); }

  // The shipped bar with weapons needing `counts` won levels, started at analytics level `levelNo`.
  UIFillable* Bar(const std::vector<int>& counts, int levelNo) {
    Prefs::SetInt("LevelNoText", levelNo);
    GameObject* go = tw.Instantiate("prefabs/UI/UnlockBar");
    EXPECT_NE(go, nullptr);
    if (!go) return nullptr;
    UIFillable* bar = go->GetComponent<UIFillable>();
    bar->fillableDatas.clear();
    for (size_t i = 0; i < counts.size(); ++i)
      bar->fillableDatas.push_back({i % 2 ? "WeaponUzi" : "WeaponShotgun", counts[i], "Gun " + std::to_string(i)});
    bar->Init();
    return bar;
  }
  static std::string Percentage(UIFillable* bar) { return bar->percentageText->text(); }
  static float Fill(UIFillable* bar) { return bar->fillableImage->fillAmount; }
  static float Scale(const Transform& t) { return t.localScale().x; }

  TestWorld tw;
  GameManager* game = nullptr;
  int token = 0;
  std::vector<std::string> errors;
};

TEST_F(UIFillableTest, ThePositionIsReplayedFromTheLevelNumber) {
  const struct {
    std::vector<int> counts;
    int levelNo;
    int index, progress;
    const char* shown;
  } cases[] = {
      {{3, 5, 5}, 1, 0, 0, "0%"},   // nothing won yet
      {{3, 5, 5}, 0, 0, 0, "0%"},
      {{3, 5, 5}, 3, 0, 2, "67%"},  // 66.7 rounds up
      {{3, 5, 5}, 4, 1, 0, "0%"},   // the first weapon filled on the third won level
      {{3, 5, 5}, 6, 1, 2, "40%"},
      {{3, 5}, 8, 1, 4, "80%"},     // one short of everything
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.levelNo));
    UIFillable* bar = Bar(c.counts, c.levelNo);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->currentFillableDataIndex, c.index);
    EXPECT_EQ(bar->progressionCount, c.progress);
    EXPECT_FALSE(bar->skipUIFillable);
    EXPECT_EQ(Percentage(bar), c.shown);
    EXPECT_FLOAT_EQ(Fill(bar), float(c.progress) / float(c.counts[size_t(c.index)]));
    const std::string& sprite = bar->fillableDatas[size_t(c.index)].fillableImage;
    EXPECT_EQ(bar->blackPreviewImage->sprite, sprite);
    EXPECT_EQ(bar->fillableImage->sprite, sprite);
    EXPECT_EQ(bar->blackPreviewImage->color, (Color{0, 0, 0, 1}));
    EXPECT_TRUE(bar->enabled());
    EXPECT_EQ(Prefs::GetInt(UIFillable::kCurrentWeaponIndexKey, -1), c.index);
    EXPECT_EQ(Prefs::GetInt(UIFillable::kAllWeaponsUnlockedKey, -1), 0);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(UIFillableTest, OnceEveryWeaponIsUnlockedTheBarHidesForGood) {
  for (int levelNo : {9, 10, 40}) {
    SCOPED_TRACE(levelNo);
    UIFillable* bar = Bar({3, 5}, levelNo);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->skipUIFillable);
    EXPECT_EQ(bar->currentFillableDataIndex, 2) << "the list size";
    EXPECT_EQ(bar->progressionCount, 0);
    EXPECT_EQ(Scale(bar->transform()), 0.0f);
    EXPECT_FALSE(bar->enabled());
    EXPECT_EQ(Prefs::GetInt(UIFillable::kCurrentWeaponIndexKey, -1), 2);
    EXPECT_EQ(Prefs::GetInt(UIFillable::kAllWeaponsUnlockedKey, -1), 1);
  }
}

TEST_F(UIFillableTest, AFullBarRevealsItsWeaponAfterTheFill) {
  UIFillable* bar = Bar({3, 5, 5}, 3);  // weapon 0 at 2 of 3
  ASSERT_NE(bar, nullptr);
  std::vector<int> completed;
  game->OnUIFillableCompleted.Add([&](int index) { completed.push_back(index); });
  bar->AddProgression(1);
  EXPECT_EQ(bar->progressionCount, 3) << "counted at once";
  tw.Seconds(0.3f);
  EXPECT_GT(Fill(bar), 2.0f / 3.0f);
  EXPECT_LT(Fill(bar), 1.0f);
  tw.Seconds(0.35f);
  EXPECT_FLOAT_EQ(Fill(bar), 1.0f);
  EXPECT_EQ(Percentage(bar), "100%");
  EXPECT_TRUE(completed.empty()) << "the unlock waits 0.6 s after the fill";
  EXPECT_FALSE(bar->completeBlastEffect->activeSelf());
  tw.Seconds(0.6f);
  EXPECT_EQ(completed, std::vector<int>{0});
  EXPECT_EQ(bar->weponNameText->text(), "") << "the name comes with the reveal";
  tw.Seconds(0.45f);  // the pictures' pop
  EXPECT_NEAR(Scale(bar->fillableImage->transform()), 1.2f, 1e-4f);
  EXPECT_NEAR(Scale(bar->blackPreviewImage->transform()), 1.2f, 1e-4f);
  EXPECT_TRUE(bar->completeBlastEffect->activeSelf());
  EXPECT_EQ(bar->weponNameText->text(), "Gun 0");
  tw.Seconds(0.35f);
  EXPECT_NEAR(Scale(bar->weponNameLayer->transform()), 1.0f, 1e-4f);
  EXPECT_NEAR(Scale(bar->percentageArea->transform()), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(bar->unlockedText->GetCharacterColor(0).b, 1.0f) << "the caption ripples to white";
  EXPECT_EQ(completed.size(), 1u);
}

TEST_F(UIFillableTest, ABoostPastTheEndReadsAbove100Percent) {
  UIFillable* bar = Bar({3, 5, 5}, 3);
  ASSERT_NE(bar, nullptr);
  std::vector<int> completed;
  game->OnUIFillableCompleted.Add([&](int index) { completed.push_back(index); });
  bar->AddProgression(3);
  tw.Seconds(0.65f);
  EXPECT_EQ(Percentage(bar), "167%");
  tw.Seconds(0.65f);
  EXPECT_EQ(completed, std::vector<int>{0});
}

TEST_F(UIFillableTest, ASecondStepWhileTheFirstFillsUnlocksOnce) {
  UIFillable* bar = Bar({3, 5, 5}, 2);  // 1 of 3
  ASSERT_NE(bar, nullptr);
  std::vector<int> completed;
  game->OnUIFillableCompleted.Add([&](int index) { completed.push_back(index); });
  bar->AddProgression(1);  // the level's step
  tw.Seconds(0.3f);
  bar->AddProgression(1);  // the boost reports while it fills
  tw.Seconds(2.0f);
  EXPECT_FLOAT_EQ(bar->fillableImage->fillAmount, 1.0f);
  EXPECT_EQ(completed, std::vector<int>{0}) << "one unlock";
  bar->CompleteFillable(0);  // asked again: nothing
  tw.Seconds(1.0f);
  EXPECT_EQ(completed, std::vector<int>{0});
}

TEST_F(UIFillableTest, TheFillAsksForTheRightSkinOffer) {
  const struct {
    int levelNo;
    std::vector<bool> asked;
  } cases[] = {
      {4, {true}},   // first step on weapon 1: the skin of the weapon just unlocked
      {1, {false}},  // first step on weapon 0: a random offer, there is no weapon before it
      {2, {false}},  // part way
      {3, {}},       // the step that fills it: the unlock instead
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.levelNo));
    auto* popups = tw.Spawn<RecordingPopUps>("PopUps");
    ASSERT_EQ(PopUpManager::Instance(), popups) << "found as the scene's offer popups";
    UIFillable* bar = Bar({3, 5, 5}, c.levelNo);
    ASSERT_NE(bar, nullptr);
    bar->AddProgression(1);
    tw.Seconds(0.5f);
    EXPECT_TRUE(popups->asked.empty()) << "not before the fill ends";
    tw.Seconds(0.15f);
    EXPECT_EQ(popups->asked, c.asked);
    tw.world().DestroyImmediate(&popups->gameObject());
    tw.world().DestroyImmediate(&bar->gameObject());
  }
  // Without offer popups the bar carries on.
  UIFillable* bar = Bar({3, 5, 5}, 4);
  bar->AddProgression(1);
  tw.Seconds(0.7f);
  EXPECT_EQ(Percentage(bar), "20%");
  EXPECT_TRUE(errors.empty());
}

TEST_F(UIFillableTest, ABadListIsReportedAndNothingBreaks) {
  UIFillable* empty = Bar({}, 5);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->skipUIFillable) << "nothing to unlock";
  EXPECT_EQ(empty->currentFillableDataIndex, 0);
  EXPECT_EQ(Prefs::GetInt(UIFillable::kAllWeaponsUnlockedKey, -1), 1);
  EXPECT_EQ(errors.size(), 1u);
  empty->AddProgression(1);
  tw.Seconds(1.5f);
  EXPECT_EQ(errors.size(), 2u) << "a step with no weapon left is reported";

  // A weapon that needs no won level counts as one that needs one.
  errors.clear();
  UIFillable* bar = Bar({0, -2, 4}, 1);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(Percentage(bar), "0%");
  EXPECT_EQ(Fill(bar), 0.0f);
  bar = Bar({0, -2, 4}, 3);
  EXPECT_EQ(bar->currentFillableDataIndex, 2);
  EXPECT_EQ(bar->progressionCount, 0);
  bar = Bar({0, -2, 4}, 2);
  EXPECT_EQ(bar->currentFillableDataIndex, 1);
  bar->AddProgression(1);
  tw.Seconds(0.65f);
  EXPECT_EQ(Percentage(bar), "100%");
}

// The shipped list: the gun ladder after its first weapon, in order, each with its
// picture in the atlas and the name its weapon shows.
TEST_F(UIFillableTest, TheShippedWeaponsFollowTheGunLadder) {
  const std::string assets = RUNSHOT_ASSET_DIR;
  auto read = [&](const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadTextFile(assets + "/" + path + ".json", text)) << path;
    return Json::parse(text, nullptr, false);
  };
  // The ladder: the runner's plain weapon templates.
  std::vector<std::string> ladder;
  const Json runner = read("prefabs/Runner");
  if (const Json* assets = FindMember(runner, "gunAssets"))
    for (const Json& path : *assets) ladder.push_back(path.get<std::string>());
  ASSERT_EQ(ladder.size(), 15u);

  GameObject* go = tw.Instantiate("prefabs/UI/UnlockBar");
  ASSERT_NE(go, nullptr);
  const auto& weapons = go->GetComponent<UIFillable>()->fillableDatas;
  ASSERT_EQ(weapons.size(), ladder.size() - 1);
  for (size_t i = 0; i < weapons.size(); ++i) {
    const std::string& path = ladder[i + 1];
    SCOPED_TRACE(path);
    EXPECT_EQ(weapons[i].fillableImage, "Weapon" + path.substr(path.rfind('/') + 1));
    EXPECT_TRUE(SpriteAtlas::Has(weapons[i].fillableImage));
    const Json weapon = read(path);
    EXPECT_EQ(weapons[i].gunName, weapon["components"][0]["fields"]["gunName"].get<std::string>());
    EXPECT_GE(weapons[i].neededFillCount, 1);
  }
}

}  // namespace
}  // namespace rs::test
