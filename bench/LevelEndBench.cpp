// A frame of the level-end road: the top weapon full of stickmen runs down the last
// level's road and breaks wall after wall in its line of fire, the walls' money
// flying into the player and booked, the broken walls' pieces blowing apart, the
// blocks registering nothing (nothing is touched) while the counter and the sign
// stand by.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "GameSession.h"
#include "core/GameManager.h"
#include "core/SceneController.h"
#include "economy/CurrencyManager.h"
#include "gun/Gun.h"
#include "gun/GunManager.h"
#include "levelend/BreakableLevelEnd.h"
#include "levelend/Finish.h"
#include "platform/assets/SceneManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/LinearCharacterController.h"
#include "track/BreakableObstacle.h"

namespace {

// The last level ends on a road of 17 blocks and allows the top tier, the minigun:
// the fastest fire of the ladder.
constexpr int kRoadLevel = 80;
constexpr int kTopTier = 14;
// Hit points that the minigun takes away in three shots, so each wall in its line of
// fire breaks before the runner reaches it and the run goes on down the road.
constexpr int kWallHealth = 55;
// 10 s of the road: the runner covers 10 of its blocks.
constexpr int kFrames = 600;

struct RoadRun : bench::GameSession {
  rs::Gun* gun = nullptr;
  const char* fault = nullptr;

  RoadRun() : GameSession("runshot-bench-level-end") {
    rs::SceneController::StoreReachedLevel(kRoadLevel);
    if (!StartRun("Game", 2)) {
      fault = "the game scene did not load";
      return;
    }
    driver.Release();  // the runner keeps to the middle of the road
    rs::GunManager* guns = rs::GunManager::Instance();
    rs::BreakableLevelEnd* road = rs::BreakableLevelEnd::Instance();
    rs::Finish* finish = rs::Finish::Instance.Get();
    rs::LinearCharacterController* runner = rs::LinearCharacterController::Instance();
    if (!guns || !guns->currentGun || !road || !finish || !runner) {
      fault = "the last level has no road, runner or gun";
      return;
    }
    if ((fault = FillTier(kTopTier))) return;
    gun = guns->currentGun.Get();
    for (size_t b = 0; b + 1 < road->endRoads.size(); ++b)  // the end wall stays as it is
      for (rs::Transform* wall : road->endRoads[b]->breakableObstaclesTransform->children())
        if (auto* obstacle = wall->gameObject().GetComponent<rs::BreakableObstacle>()) obstacle->health = kWallHealth;
    runner->transform().SetPosition({0, 0, finish->transform().position().z - 9});
    driver.RunUntil([finish] { return finish->crossed; }, 240);
    if (rs::GameManager::Instance()->gameState != rs::GameState::LevelEnd) fault = "the runner did not reach the road";
  }

  void Frame(bool draw) {
    driver.RunFrames(1);
    if (draw) BuildDraw();
  }
};

// draw:0 the game's frame alone; draw:1 with the 3-D queue and the widget pass built too.
void BM_LevelEndRoadFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  RoadRun run;
  if (run.fault) {
    state.SkipWithError(run.fault);
    return;
  }
  for (int i = 0; i < 30; ++i) run.Frame(draw);  // the first wall goes
  const int64_t brokenBefore = rs::Breakable::BrokenCount();
  const long before = bench::AllocationCount();
  // Frames in which no wall breaks and no money lands: the road's steady play.
  long quietAllocs = 0, quietFrames = 0;
  const rs::CurrencyManager* money = rs::CurrencyManager::Instance();
  for (auto _ : state) {
    const long allocs = bench::AllocationCount();
    const int64_t broken = rs::Breakable::BrokenCount();
    const int32_t balance = money ? money->currencyCount : 0;
    run.Frame(draw);
    if (rs::Breakable::BrokenCount() == broken && (money ? money->currencyCount : 0) == balance) {
      quietAllocs += bench::AllocationCount() - allocs;
      ++quietFrames;
    }
  }
  const double frames = double(state.iterations());
  const double broken = double(rs::Breakable::BrokenCount() - brokenBefore);
  if (broken < 5) state.SkipWithError("the walls did not break: the road is not in the line of fire");
  if (run.gun->count() != run.gun->capacity()) state.SkipWithError("the runner ran into a wall");
  state.counters["allocs/frame"] = benchmark::Counter(double(bench::AllocationCount() - before) / frames);
  state.counters["walls"] = broken;
  state.counters["allocs/wall"] = benchmark::Counter(double(bench::AllocationCount() - before) / broken);
  state.counters["stickmen"] = run.gun->count();
  state.counters["quiet frames"] = double(quietFrames);
  state.counters["allocs/quiet frame"] = double(quietAllocs) / double(quietFrames > 0 ? quietFrames : 1);
}
BENCHMARK(BM_LevelEndRoadFrame)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
