// A frame of the real game scene during a run: the level, the runner steered by a
// sweeping finger, cameras, the start screen's widgets gone by, the feedback
// managers idle, plus the CPU side of drawing it (the 3-D queue and the widget pass).
// The same frame with a weapon full of stickmen firing at a row of targets that stand
// in front of the stopped runner: the top weapon and the other heavy ones (pellets,
// grenades and rockets with their area damage).
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include "AllocationCount.h"
#include "GameSession.h"
#include "core/GameManager.h"
#include "core/SceneController.h"
#include "gun/Gun.h"
#include "gun/GunManager.h"
#include "gun/PoolController.h"
#include "platform/assets/SceneManager.h"
#include "platform/assets/TemplateRef.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/Player.h"
#include "track/BreakableObstacle.h"

namespace {

struct RunningGame : bench::GameSession {
  float fingerX = 300, fingerStep = 6;
  bool loaded = false;

  /// `reachedLevel` > 0: the save's level counters as if the player had reached it.
  explicit RunningGame(int reachedLevel = 0) : GameSession("runshot-bench-game") {
    if (reachedLevel > 0) rs::SceneController::StoreReachedLevel(reachedLevel);
    Start();
  }

  /// Loads the level and starts the run under the finger.
  void Start() {
    driver.Release();
    loaded = StartRun("Game", 120);  // past the camera blend
  }

  /// Still on the track (the level's end comes after some 20 s of running).
  bool Running() const {
    const rs::GameManager* game = rs::GameManager::Instance();
    return game && game->gameState == rs::GameState::Playing;
  }

  /// One frame under the sweeping finger; with `draw`, the CPU side of drawing it too.
  void Frame(bool draw = true) {
    fingerX += fingerStep;
    if (fingerX > 780 || fingerX < 300) fingerStep = -fingerStep;
    driver.Drag({fingerX, 400}, 1.0f / 60.0f);  // runs one frame
    if (!draw) return;
    BuildDraw();
  }
};

void BM_GameSceneFrame(benchmark::State& state) {
  RunningGame game;
  if (!game.loaded) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  for (int i = 0; i < 60; ++i) game.Frame();  // warm: every buffer at its size
  long allocations = 0;
  long before = bench::AllocationCount();
  for (auto _ : state) {
    if (!game.Running()) {  // the run reached the level's end: the level again, untimed
      allocations += bench::AllocationCount() - before;
      state.PauseTiming();
      game.Start();
      for (int i = 0; i < 60; ++i) game.Frame();
      state.ResumeTiming();
      before = bench::AllocationCount();
    }
    game.Frame();
  }
  allocations += bench::AllocationCount() - before;
  state.counters["allocs/frame"] = benchmark::Counter(double(allocations) / double(state.iterations()));
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

// The last level allows the top tier; its track is bare road, so nothing but the row
// stands in the line of fire.
constexpr int kTopTierLevel = 80;
// One target per lane across the road of 10, 10 units ahead of the stopped runner: past
// the reach of its capsule (as long as the weapon, 6), well inside the weapon's range
// (22 from the muzzle); wherever the finger steers, the gun has one in its sights.
constexpr float kRowAhead = 10.0f;
constexpr struct {
  const char* prefab;
  float x;
} kRow[] = {{"prefabs/Targets/Block", -4},  {"prefabs/Targets/TallBlock", -2}, {"prefabs/Targets/Vault", 0},
            {"prefabs/Targets/TallBlock", 2}, {"prefabs/Targets/Block", 4}};
// Hit points no run of the benchmark takes away.
constexpr int kTargetHealth = 2'000'000'000;

struct ShootingGame : RunningGame {
  rs::Gun* gun = nullptr;
  rs::BreakableObstacle* targets[std::size(kRow)] = {};
  const char* fault = nullptr;

  explicit ShootingGame(int tier) : RunningGame(kTopTierLevel) {
    if (!loaded) return;
    rs::Player* player = rs::Player::Instance();
    rs::GunManager* guns = rs::GunManager::Instance();
    if (!player || !player->cc || !guns || !guns->currentGun) {
      fault = "the game scene has no runner with a gun";
      return;
    }
    player->cc->StopMovement();  // steering goes on
    if ((fault = FillTier(tier))) return;
    gun = guns->currentGun.Get();
    const float z = player->transform().position().z + kRowAhead;
    for (size_t i = 0; i < std::size(kRow); ++i) {
      rs::GameObject* made = rs::TemplateRef(kRow[i].prefab).Instantiate({kRow[i].x, 0, z}, rs::Quaternion::identity());
      targets[i] = made ? made->GetComponent<rs::BreakableObstacle>() : nullptr;
      if (!targets[i]) {
        fault = "a target could not be made";
        return;
      }
      targets[i]->health = kTargetHealth;
      targets[i]->Init();
    }
    driver.RunFrames(60);  // the stickmen land in their slots
  }

  int HitPointsTaken() const {
    long taken = 0;
    for (const rs::BreakableObstacle* t : targets) taken += kTargetHealth - t->health;
    return static_cast<int>(taken);
  }
  int BulletsInFlight() const {
    const rs::PoolController* pool = gun->_poolController.Get();
    return pool && pool->bulletPool ? pool->bulletPool->countActive() : 0;
  }
};

// draw:0 the game's frame alone; draw:1 with the 3-D queue (shadows included) and the
// widget pass built as well, as in BM_GameSceneFrame. tier: the weapon (14 Minigun,
// 13 Rocket Launcher, 10 Grenade Launcher, 3 Shotgun).
void BM_ShootingFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  ShootingGame game(static_cast<int>(state.range(1)));
  if (!game.loaded || game.fault) {
    state.SkipWithError(game.loaded ? game.fault : "the game scene did not load");
    return;
  }
  for (int i = 0; i < 120; ++i) game.Frame(draw);  // warm: the pools and buffers at their steady size
  const int takenBefore = game.HitPointsTaken();
  if (takenBefore == 0) {
    state.SkipWithError("the gun never hit: the row is not in its line of fire");
    return;
  }
  long bullets = 0, shots = 0;
  float lastShot = game.gun->lastFireTime;
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    game.Frame(draw);
    bullets += game.BulletsInFlight();
    if (game.gun->lastFireTime != lastShot) ++shots, lastShot = game.gun->lastFireTime;
  }
  if (game.gun->count() != game.gun->capacity()) state.SkipWithError("the gun lost stickmen: the runner touched the row");
  const double frames = double(state.iterations());
  state.counters["allocs/frame"] = benchmark::Counter(double(bench::AllocationCount() - before) / frames);
  state.counters["stickmen"] = game.gun->count();
  state.counters["targets"] = double(std::size(game.targets));
  state.counters["shots/frame"] = double(shots) / frames;
  // Hit points the row lost per shot, over the gun's damage: 1 for one target hit, more
  // for area damage.
  state.counters["hits/shot"] =
      shots ? double(game.HitPointsTaken() - takenBefore) / double(game.gun->damage) / double(shots) : 0.0;
  state.counters["bullets"] = double(bullets) / frames;
  if (draw) {
    // The figures skinned for the last frame, in view and for the shadow map.
    size_t figures = 0, vertices = 0;
    for (const auto& lod : game.queue.stickmen)
      for (const auto& run : lod) figures += run.Count(), vertices += run.vertices.size();
    state.counters["figures"] = double(figures);
    state.counters["skinnedVertices"] = double(vertices);
    state.counters["drawn"] = double(game.queue.visibleCount());
  }
}
BENCHMARK(BM_ShootingFrame)
    ->ArgNames({"draw", "tier"})
    ->Args({0, 14})
    ->Args({1, 14})
    ->Args({0, 13})
    ->Args({0, 10})
    ->Args({0, 3})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
