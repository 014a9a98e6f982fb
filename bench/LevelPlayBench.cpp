// Whole levels played headless, as runshot-sim plays them: the boot of the game scene
// from a save at the level, the run under a finger held still, the level's end (the
// road or the cross), the success panel; then the tap on continue and the load of the
// next level up to its first frame. Point it at any level with its argument.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocationCount.h"
#include "GameSession.h"
#include "core/GameManager.h"
#include "core/SceneController.h"
#include "gun/GunManager.h"
#include "platform/core/Object.h"
#include "platform/assets/SceneManager.h"
#include "platform/render/DrawDeferred.h"

namespace {

using Clock = std::chrono::steady_clock;

// A run longer than this (game seconds) is taken to be stuck.
constexpr float kMostSeconds = 180.0f;
// The success panel's entrance and count-up, before the player taps on.
constexpr int kPanelFrames = 120;

struct LevelPlay : bench::GameSession {
  // Nothing draws, as in runshot-sim; put back afterwards.
  LevelPlay() : GameSession("runshot-bench-level-play"), nothingDrew(rs::DrawDeferred::nothingDraws()) {
    rs::DrawDeferred::SetNothingDraws(true);
  }
  ~LevelPlay() { rs::DrawDeferred::SetNothingDraws(nothingDrew); }
  const bool nothingDrew;

  /// A fresh save at `level`, the game scene booted. False when it did not load.
  bool Boot(int level) {
    store.DeleteAll();
    rs::SceneController::StoreReachedLevel(level);
    return rs::SceneManager::LoadSceneNow("Game");
  }

  /// From the boot to the success panel: the finger goes down on the start area and
  /// stays; `tier` >= 0 fills that weapon tier first (as `call gun`). Null, or what went wrong.
  const char* Play(int tier) {
    driver.RunFrames(2);
    if (tier >= 0) {
      rs::GunManager* guns = rs::GunManager::Instance();
      if (!guns || !guns->currentGun) return "the scene has no gun";
      guns->MoveToTier(tier);  // a tier beyond the level's ladder stops at its top
    }
    driver.Touch({270, 700});
    const int most = static_cast<int>(kMostSeconds * 60);
    const bool ended = driver.RunUntil(
        [] {
          const rs::GameManager* game = rs::GameManager::Instance();
          return !game || game->gameState == rs::GameState::Success || game->gameState == rs::GameState::Fail;
        },
        most);
    driver.Release();
    if (!ended) return "the level did not end";
    if (rs::GameManager::Instance()->gameState != rs::GameState::Success) return "the level was lost";
    driver.RunFrames(kPanelFrames);
    return nullptr;
  }

  /// The continue tap (what the panel's continue button calls) and the frames up to
  /// the first frame of the next level. False when no new level came.
  bool Continue() {
    rs::SceneController* scenes = rs::SceneController::Instance();
    const rs::Ref<rs::GameManager> before(rs::GameManager::Instance());
    if (!scenes || !before) return false;
    scenes->NextScene(0.0f);
    // The load runs at the end of a frame; the next frame is the new level's first.
    if (!driver.RunUntil([&before] { return !before && rs::GameManager::Instance(); }, 600)) return false;
    driver.RunFrames(1);
    return true;
  }
};

// level: the level reached (the save's counters); tier: -1 the weapon the run gathers,
// else the group moved to that tier at the start (14, the top: as far as the level's
// ladder goes).
void BM_LevelPlay(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0)), tier = static_cast<int>(state.range(1));
  LevelPlay play;
  double gameSeconds = 0, playWall = 0, loadWall = 0, frames = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const double time0 = play.world.clock().time;
    const int frame0 = play.world.clock().frameCount;
    if (!play.Boot(level)) {
      state.SkipWithError("the game scene did not load");
      return;
    }
    if (const char* fault = play.Play(tier)) {
      state.SkipWithError(fault);
      return;
    }
    const auto pressed = Clock::now();
    if (!play.Continue()) {
      state.SkipWithError("continue loaded no new level");
      return;
    }
    const auto end = Clock::now();
    gameSeconds += play.world.clock().time - time0;
    frames += play.world.clock().frameCount - frame0;
    playWall += std::chrono::duration<double>(pressed - start).count();
    loadWall += std::chrono::duration<double>(end - pressed).count();
  }
  const double n = double(state.iterations());
  state.counters["game s"] = gameSeconds / n;
  state.counters["frames"] = frames / n;
  // Wall time per game time, boot to first frame of the next level: 0.0005 is 1/2000.
  state.counters["wall/game"] = (playWall + loadWall) / gameSeconds;
  state.counters["us/frame"] = (playWall + loadWall) * 1e6 / frames;
  // From the tap on continue to the first frame of the next level.
  state.counters["load ms"] = loadWall * 1e3 / n;
}
BENCHMARK(BM_LevelPlay)
    ->ArgNames({"level", "tier"})
    ->Args({1, -1})
    ->Args({2, -1})
    ->Args({3, -1})
    ->Args({4, -1})
    ->Args({5, -1})
    ->Args({3, 14})
    ->Args({66, 14})  // a late level, the top tier held straight through to the road
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// A level's load alone: the game scene loaded again over itself (what continue and a
// retry do: the old scene torn down, the new one built and booted, the level and its
// weapon ladder made) and the first frame. The level's file is read once, before the
// timing, as a level the player has just finished has its next one read.
void BM_LevelLoad(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  LevelPlay play;
  if (!play.Boot(level)) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  play.driver.RunFrames(1);
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    if (!rs::SceneManager::LoadSceneNow("Game")) {
      state.SkipWithError("the game scene did not load");
      return;
    }
    play.driver.RunFrames(1);
  }
  state.counters["objects"] = static_cast<double>(play.world.objectCount());
  state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_LevelLoad)
    ->ArgNames({"level"})
    ->Arg(2)
    ->Arg(66)  // fifteen weapon tiers
    ->Unit(benchmark::kMillisecond);
