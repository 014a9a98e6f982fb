// Level counters across loads of the game scene, the level created for them,
// variants, bonus detours, the move to the next level and missing level assets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "SpineFixture.h"
#include "core/EnvironmentManager.h"
#include "platform/backends/local/LocalAttribution.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "support/ScratchDir.h"

namespace rs::test {
namespace {

using ::testing::ElementsAre;

// Seeds the stored counters, loads the Game scene and checks which level asset is created and what
// the counters hold afterwards. Three stored numbers are told apart: LevelNo picks the asset and
// wraps after level 80, while LevelNoText and LevelDisplayNo go on counting. LevelFlowTest drives
// the loaded SceneController through retries and moves to the next level, and reads results from
// both the store and the live objects. MissingLevelTest swaps in a small asset tree with gaps and
// starts the managers by hand. The store outlives a scene load, so loops that reuse one world must
// overwrite or delete the keys before they load again.
class LevelFlowTest : public SpineFixture {
 protected:
  // Moves on from the loaded level and waits for the next load.
  void MoveOn(float delay = 0) {
    Scenes()->NextScene(delay);
    // A failed ASSERT returns only from this helper, not from the test that called it, so the
    // checks after a timed-out wait still run and may fail as well.
    ASSERT_TRUE(RunUntilReloaded(120));
  }
  void Retry() {
    Scenes()->RetryScene();
    ASSERT_TRUE(RunUntilReloaded(2));
  }
  // The word "none" means there is no level manager. With a manager present the path is returned
  // as it stands, whether or not a level was created.
  std::string Asset() { return Levels() ? Levels()->levelAssetPath : "none"; }
};

TEST_F(LevelFlowTest, FreshInstallPlaysTheFirstLevel) {
  // The flag is true by default and would move the counters to 5, so a test about plain
  // first-level numbers has to switch it off.
  Remote("skip_to_shotgun", "false");
  LoadGame();
  EXPECT_EQ(Scenes()->levelNo, 1);
  EXPECT_EQ(Scenes()->levelNoText, 1);
  EXPECT_EQ(Scenes()->LevelDisplayNo(), 1);
  EXPECT_EQ(Asset(), "Levels/1");
  EXPECT_EQ(Levels()->GetCurrentLevelIndex(), 0);
  EXPECT_FALSE(tw.store().HasKey("LevelDisplayNo")) << "nothing to repair on a fresh install";
}

// The flag is left at its default, true. The jump changes LevelNo and LevelNoText to 5 but not the
// asset of this first load, and the display number stays at 1 because the player has seen only one
// level.
TEST_F(LevelFlowTest, SkipToShotgunJumpsTheCountersAtBoot) {
  LoadGame();
  EXPECT_EQ(Asset(), "Levels/1") << "the first level is still asset 1";
  EXPECT_EQ(Scenes()->levelNo, 5);
  EXPECT_EQ(Scenes()->levelNoText, 5);
  EXPECT_EQ(tw.store().GetInt("LevelNo"), 5);
  EXPECT_EQ(tw.store().GetInt("LevelNoText"), 5);
  EXPECT_EQ(Scenes()->LevelDisplayNo(), 1);

  Retry();
  EXPECT_EQ(Asset(), "Levels/5") << "a retry loads what the counters name now";
  EXPECT_EQ(Scenes()->levelNo, 5) << "no second jump";
  EXPECT_EQ(Scenes()->LevelDisplayNo(), 1) << "the jumped counters are no old save to repair";

  // Moving on counts from the jumped number, 5 + 1 = 6, while the display number goes from 1 to 2.
  // The two therefore stay four apart from here on.
  MoveOn();
  EXPECT_EQ(Asset(), "Levels/6");
  EXPECT_EQ(Scenes()->levelNoText, 6);
  EXPECT_EQ(Scenes()->LevelDisplayNo(), 2);

  // Moving on straight from the first level.
  tw.store().DeleteAll();
  // This run has no retry in between, so the scene still shows asset 1 while LevelNo is 5. The
  // next asset is 6, not 2: the move counts from the counter, not from the asset on screen.
  LoadGame();
  MoveOn();
  EXPECT_EQ(Asset(), "Levels/6");
  EXPECT_EQ(Scenes()->levelNoText, 6);
  EXPECT_EQ(Scenes()->LevelDisplayNo(), 2);
}

TEST_F(LevelFlowTest, AfterTheLastLevelTheLastSixRepeatWhileTheOtherNumbersCountOn) {
  // Level 80 is the last one, and the repeating stretch is 75 to 80. From 80 the next is 75, and
  // from 75 it goes on to 76 like any other step.
  const struct {
    int stored;
    int next;
  } cases[] = {{74, 75}, {79, 80}, {80, 75}, {75, 76}};
  for (const auto& c : cases) {
    tw.store().SetInt("LevelNo", c.stored);
    // Both other numbers start at 80 whatever LevelNo is, so the expected 81 shows that they are
    // counted on their own and not derived from the wrapped asset number.
    tw.store().SetInt("LevelNoText", 80);
    tw.store().SetInt("LevelDisplayNo", 80);
    LoadGame();
    ASSERT_EQ(Asset(), "Levels/" + std::to_string(c.stored));
    MoveOn();
    EXPECT_EQ(Asset(), "Levels/" + std::to_string(c.next)) << "after " << c.stored;
    EXPECT_EQ(tw.store().GetInt("LevelNo"), c.next);
    EXPECT_EQ(Scenes()->levelNoText, 81);
    EXPECT_EQ(Scenes()->LevelDisplayNo(), 81);
  }
}

TEST_F(LevelFlowTest, AnOldSaveStartsTheDisplayNumberFromTheAnalyticsNumber) {
  // The presence of the key decides, not its value. With LevelNoText 12 and no display key the
  // display number becomes 12, but a stored 1 is kept as 1.
  const struct {
    int levelNoText;
    int storedDisplay;  // -1: no key
    int display;
  } cases[] = {{12, -1, 12}, {12, 1, 1}, {12, 3, 3}, {1, -1, 1}};
  for (const auto& c : cases) {
    tw.store().DeleteAll();
    tw.store().SetInt("LevelNo", 12);
    tw.store().SetInt("LevelNoText", c.levelNoText);
    if (c.storedDisplay >= 0) tw.store().SetInt("LevelDisplayNo", c.storedDisplay);
    LoadGame();
    EXPECT_EQ(Scenes()->LevelDisplayNo(), c.display) << "LevelNoText " << c.levelNoText;
    // The key is expected to be missing in one case only: LevelNoText 1 with no display key, where
    // the number is 1 anyway and nothing is written. In the row {12, -1, 12} the repaired 12 must
    // be in the store.
    EXPECT_EQ(tw.store().GetInt("LevelDisplayNo", -1), c.storedDisplay >= 0 || c.display != 1 ? c.display : -1);
  }
}

TEST_F(LevelFlowTest, AVariantedLevelShowsTheVariantTheRemoteFlagPicks) {
  const struct {
    const char* isShort;
    bool shortActive;
  } cases[] = {{nullptr, false}, {"true", true}, {"false", false}, {"True", true}};
  for (const auto& c : cases) {
    // Remote values last from one case to the next, so they are cleared first. Otherwise the
    // default case would depend on its place in the table.
    analytics().ClearRemoteValues();
    if (c.isShort) Remote("is_short_level_enabled", c.isShort);
    tw.store().SetInt("LevelNo", 7);
    LoadGame();
    ASSERT_EQ(Asset(), "Levels/7");
    Level* level = Levels()->currentLevel.Get();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->isVarianted);
    // Both references are checked before they are followed below, so a variant missing from the
    // asset fails the test instead of crashing it.
    ASSERT_TRUE(level->variants[0] && level->variants[1]);
    EXPECT_EQ(level->variants[0]->activeSelf(), c.shortActive) << (c.isShort ? c.isShort : "default");
    // Exactly one variant may be active: index 0 is the short one and index 1 the normal one.
    EXPECT_EQ(level->variants[1]->activeSelf(), !c.shortActive);
  }
}

TEST_F(LevelFlowTest, ABonusLevelIsAOneShotDetour) {
  // The recording manager has to exist before the load, since its Init and the bonus offer are
  // expected in calls, in that order.
  Survivor<RecordingPopUpManager>("PopUps");
  tw.store().SetInt("LevelNo", 8);
  tw.store().SetInt("LevelNoText", 8);
  tw.store().SetInt("IsBonusLevel", 1);
  tw.store().SetInt("BonusLevelIndex", 2);
  LoadGame();
  EXPECT_EQ(Asset(), "Levels/Bonus_2");
  EXPECT_TRUE(Levels()->isBonusLevel);
  EXPECT_EQ(Levels()->bonusLevelIndex, 2);
  // Loading the bonus level resets the stored flag to 0. This makes the detour a single one: the
  // retry below finds no flag and loads the main level. The -1 default tells a stored 0 from a
  // missing key.
  EXPECT_EQ(tw.store().GetInt("IsBonusLevel", -1), 0);
  EXPECT_THAT(calls, ElementsAre("PopUpManager.Init", "HandleLevelPopUpOffer bonus"));

  Retry();
  EXPECT_EQ(Asset(), "Levels/8") << "a retry replays the main level";
  EXPECT_FALSE(Levels()->isBonusLevel);

  // NextScene does not tell a bonus level from a main one.
  tw.store().SetInt("IsBonusLevel", 1);
  // With the flag set again this retry loads the bonus level, as BonusLevelIndex is still stored.
  // Moving on from it then raises LevelNo from 8 to 9, just as finishing level 8 would.
  Retry();
  MoveOn();
  EXPECT_EQ(Asset(), "Levels/9");
  EXPECT_EQ(Scenes()->levelNoText, 9);
}

TEST_F(LevelFlowTest, AMissingBonusLevelPlaysTheMainLevel) {
  tw.store().SetInt("LevelNo", 8);
  tw.store().SetInt("IsBonusLevel", 1);
  tw.store().SetInt("BonusLevelIndex", 99);
  LoadGame();
  EXPECT_EQ(Asset(), "Levels/8");
  EXPECT_FALSE(Levels()->isBonusLevel);
  // The flag is used up even though the bonus asset could not be loaded, so the next load does not
  // try the missing level again.
  EXPECT_EQ(tw.store().GetInt("IsBonusLevel", -1), 0);
  EXPECT_EQ(Count(errors, "Levels/Bonus_99"), 1);
}

TEST_F(LevelFlowTest, NextSceneWritesTheDisplayNumberAtOnceAndLoadsAfterTheCover) {
  AddUI();
  tw.store().SetInt("LevelNo", 10);
  tw.store().SetInt("LevelNoText", 10);
  tw.store().SetInt("LevelDisplayNo", 10);
  LoadGame();
  // Calls made while the first scene started are dropped, so the first entry from here on marks
  // the moment the cover begins.
  calls.clear();
  const double start = Time::timeAsDouble();
  double coveredAt = -1, loadedAt = -1;
  auto loaded = SceneManager::sceneLoaded().Add([&](const std::string&) { loadedAt = Time::timeAsDouble(); });

  Scenes()->NextScene(0.5f);
  EXPECT_EQ(tw.store().GetInt("LevelDisplayNo"), 11) << "written at once";
  // The other numbers wait for the load: LevelNoText is still 10 here and reads 11 only after the
  // scene has changed.
  EXPECT_EQ(tw.store().GetInt("LevelNoText"), 10);
  tw.driver().RunUntil(
      [&] {
        // The time is taken once, in the first check that finds a recorded call, so it can be
        // about a frame late. The tolerances below allow for that.
        if (coveredAt < 0 && !calls.empty()) coveredAt = Time::timeAsDouble();
        return loadedAt >= 0;
      },
      120);
  // The handler refers to loadedAt on this stack frame, so it is removed before the test returns.
  SceneManager::sceneLoaded().Remove(loaded);

  EXPECT_THAT(calls, ElementsAre("FadeInLevelTransitionPanel", "UIManager.Init"));
  // The tolerance of 1.5 / 60 is 0.025 seconds, one and a half frames at 60 per second. The delay
  // of 0.5 runs before the cover, and the load follows 0.25 seconds after it.
  EXPECT_NEAR(coveredAt - start, 0.5, 1.5 / 60);
  EXPECT_NEAR(loadedAt - coveredAt, 0.25, 1.5 / 60);
  EXPECT_EQ(tw.store().GetInt("LevelNo"), 11);
  EXPECT_EQ(tw.store().GetInt("LevelNoText"), 11);
  EXPECT_EQ(Asset(), "Levels/11");
}

TEST_F(LevelFlowTest, TheFirstMoveOnOrRetryOfALevelWinsAndLaterOnesAreIgnored) {
  // The enumerator Retry hides the fixture's Retry() inside this test, so the calls go straight to
  // the controller. The values also index names below, so both must keep the same order.
  enum Op { Next, Retry };
  const struct {
    Op first, second;
    // The gap of 0.4 is shorter than the 0.5 delay given to NextScene, so the second call arrives
    // while the first move is still waiting.
    float gap;  // seconds between the two calls (a retry loads at the end of its frame)
    int asset, display;
  } cases[] = {
      {Next, Next, 0.0f, 11, 11},  {Next, Next, 0.4f, 11, 11},   // a double tap on continue
      {Next, Retry, 0.0f, 11, 11}, {Next, Retry, 0.4f, 11, 11},  // continue, then retry
      {Retry, Next, 0.0f, 10, 10}, {Retry, Retry, 0.0f, 10, 10},
  };
  const char* names[] = {"NextScene", "RetryScene"};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(names[c.first]) + " then " + names[c.second] + " after " + std::to_string(c.gap));
    tw.store().DeleteAll();
    tw.store().SetInt("LevelNo", 10);
    tw.store().SetInt("LevelNoText", 10);
    tw.store().SetInt("LevelDisplayNo", 10);
    LoadGame();
    infos.clear();
    auto call = [&](Op op) { op == Next ? Scenes()->NextScene(0.5f) : Scenes()->RetryScene(); };
    call(c.first);
    // With a gap of 0 no time passes at all, and both calls fall between the same two frames.
    if (c.gap > 0) tw.Seconds(c.gap);
    call(c.second);
    ASSERT_TRUE(RunUntilReloaded(120));
    tw.Seconds(1.0f);  // nothing of the ignored call follows the load
    EXPECT_EQ(Asset(), "Levels/" + std::to_string(c.asset));
    EXPECT_EQ(tw.store().GetInt("LevelNo"), c.asset);
    EXPECT_EQ(tw.store().GetInt("LevelNoText"), c.asset);
    EXPECT_EQ(Scenes()->LevelDisplayNo(), c.display);
    // The log names both calls, for example "RetryScene ignored: NextScene was called first".
    // Exactly one such line shows that the second call was refused and not merely without effect.
    EXPECT_EQ(Count(infos, std::string(names[c.second]) + " ignored: " + names[c.first] + " was called first"), 1);
  }
  // The next level's controller takes a move on again.
  infos.clear();
  // The last case was a retry, so level 10 is loaded and the expected number is 11. An accepted
  // move must also log nothing as ignored.
  MoveOn();
  EXPECT_EQ(Asset(), "Levels/11");
  EXPECT_EQ(Scenes()->LevelDisplayNo(), 11);
  EXPECT_EQ(Count(infos, "ignored"), 0);
}

TEST_F(LevelFlowTest, AStoredLevelOutsideTheLevelsIsFoldedAndStoredAtBoot) {
  // Some cases end on level 1, where the jump to level 5 would disturb the result.
  Remote("skip_to_shotgun", "false");
  const struct {
    int stored, levelNo;
  } cases[] = {{81, 75}, {86, 80}, {93, 75}, {0, 1}, {-4, 1}, {INT_MAX, 79}, {80, 80}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    tw.store().DeleteAll();
    tw.store().SetInt("LevelNo", c.stored);
    tw.store().SetInt("LevelNoText", 90);
    errors.clear();
    LoadGame();
    EXPECT_EQ(Asset(), "Levels/" + std::to_string(c.levelNo));
    EXPECT_EQ(Scenes()->levelNo, c.levelNo);
    EXPECT_EQ(Levels()->GetCurrentLevelIndex(), c.levelNo - 1) << "the counter the offers read";
    EXPECT_EQ(tw.store().GetInt("LevelNo"), c.levelNo) << "written back";
    EXPECT_EQ(tw.store().GetInt("LevelNoText"), 90) << "the analytics number never wraps";
    // The error names the stored number, not the folded one, and is expected once. In-range values
    // such as 80 and 1 must not log it.
    EXPECT_EQ(Count(errors, "there is no level " + std::to_string(c.stored)), c.stored == c.levelNo ? 0 : 1);
  }
}

TEST_F(LevelFlowTest, AReachedLevelStoresTheCountersTheLevelFlowWouldHave) {
  const struct {
    int reached, levelNo;
  } cases[] = {{1, 1}, {80, 80}, {81, 75}, {86, 80}, {87, 75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reached);
    // The function is static and writes to the store without a scene. Only LevelNo is folded: a
    // reached level of 87 stores 75 as LevelNo and 87 in the two other keys.
    SceneController::StoreReachedLevel(c.reached);
    EXPECT_EQ(tw.store().GetInt("LevelNo"), c.levelNo);
    EXPECT_EQ(tw.store().GetInt("LevelNoText"), c.reached);
    EXPECT_EQ(tw.store().GetInt("LevelDisplayNo"), c.reached);
  }
  // The keys of the last case, 87, are still stored, so this load shows that the written counters
  // are accepted as they are.
  LoadGame();
  EXPECT_EQ(Asset(), "Levels/75");
  EXPECT_EQ(Scenes()->LevelDisplayNo(), 87);
}

TEST_F(LevelFlowTest, MovingOnFromAMilestoneLevelSendsItsAttributionEvent) {
  const struct {
    int level;
    const char* token;  // nullptr: none
  } cases[] = {{10, "qofa31"}, {11, nullptr}, {20, "k2wuvb"}, {50, "dak4yw"}, {60, nullptr}};
  for (const auto& c : cases) {
    // A new world for each case starts with no tracked events, so the size check below counts only
    // what this move sent.
    TestWorld fresh;
    // LevelNo is 30 in every case while LevelNoText varies, which shows that the milestone is
    // chosen by LevelNoText. The row for 60 shows that not every multiple of ten is a milestone.
    fresh.store().SetInt("LevelNo", 30);
    fresh.store().SetInt("LevelNoText", c.level);
    ASSERT_TRUE(fresh.LoadScene("Game"));
    SceneController::Instance()->NextScene(0);
    fresh.Seconds(0.5f);
    const auto& events = fresh.services().attribution.TrackedEvents();
    if (!c.token) {
      EXPECT_TRUE(events.empty()) << c.level;
      // This case ends here, because there is no first event for the checks below to look at.
      continue;
    }
    ASSERT_EQ(events.size(), 1u) << c.level;
    EXPECT_EQ(events[0].token, c.token);
    EXPECT_THAT(events[0].callbackParameters,
                ElementsAre(std::pair<std::string, std::string>("Level", std::to_string(c.level))));
  }
}

TEST_F(LevelFlowTest, TheEnvironmentOfTheLevelDressesTheScene) {
  tw.store().SetInt("LevelNo", 9);  // environment 2
  LoadGame();
  EnvironmentManager* env = EnvironmentManager::Instance();
  ASSERT_NE(env, nullptr);
  ASSERT_EQ(Levels()->currentLevel->environmentIndex, 2);
  const EnvironmentData& chosen = env->environmentDatas.at(2);
  ASSERT_TRUE(chosen.environmentObject);
  // This asks for the whole chain of parents to be active, which is what makes the object visible.
  // For the environment not chosen, its own switch being off is enough.
  EXPECT_TRUE(chosen.environmentObject->activeInHierarchy());
  EXPECT_FALSE(env->environmentDatas.at(0).environmentObject->activeSelf());
  EXPECT_EQ(RenderSettings::fogColor, chosen.backgroundColor);
  ASSERT_NE(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::Main()->backgroundColor, chosen.backgroundColor);

  // An index outside the list must end in one logged error instead of reading past the end.
  env->SelectEnvironment(99);
  EXPECT_EQ(Count(errors, "no environment 99"), 1);
}

// Missing and broken level assets, on a small asset tree of its own.
class MissingLevelTest : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    // Levels 1 to 6 and 9 are valid, 8 has no file, and 7 below can be read but names an unknown
    // component type. These are the two ways a level can fail here.
    for (int n : {1, 2, 3, 4, 5, 6, 9})
      Write(dir.Path(), "Levels/" + std::to_string(n) + ".json",
            R"({"name": "Level )" + std::to_string(n) + R"(", "components": [{"type": "Level"}]})");
    Write(dir.Path(), "Levels/7.json", R"({"name": "Level 7", "components": [{"type": "Levle"}]})");
    tw.UseAssets(dir.Path());
    Remote("skip_to_shotgun", "false");
  }
  // Boots the two managers the level choice needs and returns the created asset.
  std::string PlayedFor(int storedLevelNo) {
    tw.store().SetInt("LevelNo", storedLevelNo);
    GameObject* go = world().CreateObject("Managers");
    SceneController* sc = go->AddComponent<SceneController>();
    LevelManager* lm = go->AddComponent<LevelManager>();
    // The inits are called by hand, with the controller that holds the level counter first and the
    // manager that creates the level second.
    sc->Init();
    lm->Init();
    // The path is copied out now because the manager is destroyed with its object two lines below.
    // The level is a separate object, and its reference is tested again before it is destroyed.
    std::string played = lm->currentLevel ? lm->levelAssetPath : "none";
    Ref<GameObject> level = lm->levelObject;
    world().DestroyImmediate(go);
    if (level) world().DestroyImmediate(level.Get());
    return played;
  }
  ScratchDir dir;
};

TEST_F(MissingLevelTest, TheNearestLevelThatLoadsIsPlayedAndTheReasonLogged) {
  const struct {
    int stored;
    const char* played;
    const char* folded;  // part of the counter's error line at boot; nullptr: in range
    const char* why;     // part of the level's error line; nullptr: the level loaded
  } cases[] = {
      {3, "Levels/3", nullptr, nullptr},
      {7, "Levels/6", nullptr, "unknown component type \"Levle\""},
      {8, "Levels/9", nullptr, "cannot read the file"},
      {0, "Levels/1", "there is no level 0", nullptr},
      {-4, "Levels/1", "there is no level -4", nullptr},
      {INT_MAX, "Levels/9", "there is no level 2147483647", "level 79 cannot be played"},  // folds to 79, missing here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    errors.clear();
    EXPECT_EQ(PlayedFor(c.stored), c.played);
    // The total is checked too, so levels passed over in the search may not add lines of their
    // own. INT_MAX expects two errors, one for the fold and one for the missing level 79.
    EXPECT_EQ(errors.size(), size_t(c.folded != nullptr) + size_t(c.why != nullptr));
    if (c.folded) {
      EXPECT_EQ(Count(errors, c.folded), 1);
    }
    if (c.why) {
      EXPECT_EQ(Count(errors, c.why), 1);
      EXPECT_EQ(Count(errors, std::string("playing ") + c.played + " instead"), 1);
    }
  }
}

TEST_F(MissingLevelTest, NumbersAboveTheLastLevelFoldIntoTheRepeatingOnes) {
  const struct {
    int stored, first;
  } cases[] = {{80, 80}, {81, 75}, {86, 80}, {87, 75}, {93, 75}, {1, 1}, {0, 1}, {-7, 1}};
  // The fold is plain arithmetic and does not look at the assets: 80 stays 80 although this tree
  // ends at level 9.
  for (const auto& c : cases) EXPECT_EQ(LevelManager::PlayableLevelNo(c.stored), c.first) << c.stored;
}

TEST_F(MissingLevelTest, WithNoLevelAtAllTheBootStillFinishes) {
  ScratchDir empty;
  Write(empty.Path(), "scenes/Game.json", R"({"objects": [{"name": "Managers", "components": [
      {"type": "SceneController"}, {"type": "LevelManager"}, {"type": "EnvironmentManager"}, {"type": "GameManager"}]}]})");
  // This replaces the tree from SetUp with one that holds the scene but no level files, so the
  // search for another level finds nothing either.
  tw.UseAssets(empty.Path());
  GameManager* gm = LoadGame();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->gameState, GameState::Standby);
  EXPECT_EQ(Levels()->currentLevel.Get(), nullptr);
  EXPECT_EQ(Count(errors, "no level can be played"), 1);
  EXPECT_EQ(Count(errors, "EnvironmentManager: no level was created"), 1);
  // Starting and finishing must work with no current level, so a missing asset does not stop the
  // state from reaching Success.
  gm->StartLevel();
  gm->SuccessLevel(0);
  EXPECT_EQ(gm->gameState, GameState::Success);
}

}  // namespace
}  // namespace rs::test
