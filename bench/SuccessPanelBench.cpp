// A frame of the success panel's first section: the level won, the arrow sweeping
// over the multiplier zones (applying a zone each time it crosses a bound), the money
// button pulsing and the readout's count-up done, with the level behind it still
// drawn.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "GameSession.h"
#include "core/GameManager.h"
#include "core/SceneController.h"
#include "platform/assets/SceneManager.h"
#include "ui/UIManager.h"

namespace {

struct WonLevel : bench::GameSession {
  const char* fault = nullptr;

  WonLevel() : GameSession("runshot-bench-success-panel") {
    rs::SceneController::StoreReachedLevel(2);
    if (!StartRun("Game", 2)) {
      fault = "the game scene did not load";
      return;
    }
    driver.Release();
    rs::GameManager* game = rs::GameManager::Instance();
    if (!game || !rs::UIManager::Instance()) {
      fault = "the game scene has no GameManager or UIManager";
      return;
    }
    game->SuccessLevel(0);
    driver.RunFrames(120);  // the entrance and the count-up are over
    if (!rs::UIManager::Instance()->sequence.IsActive()) fault = "the arrow does not sweep";
  }
};

// draw:0 the game's frame alone; draw:1 with the 3-D queue and the widget pass built too.
void BM_SuccessPanelFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  WonLevel level;
  if (level.fault) {
    state.SkipWithError(level.fault);
    return;
  }
  rs::UIManager& ui = *rs::UIManager::Instance();
  const long before = bench::AllocationCount();
  int zoneChanges = 0, last = ui.lastMultiplierBoundIndex;
  long quietAllocs = 0;  // in frames where the arrow stays in its zone
  for (auto _ : state) {
    const long allocs = bench::AllocationCount();
    level.driver.RunFrames(1);
    if (draw) level.BuildDraw();
    if (ui.lastMultiplierBoundIndex != last) {
      ++zoneChanges;
      last = ui.lastMultiplierBoundIndex;
    } else {
      quietAllocs += bench::AllocationCount() - allocs;
    }
  }
  if (zoneChanges == 0) state.SkipWithError("the arrow crossed no bound");
  const double frames = double(state.iterations());
  state.counters["allocs/frame"] = benchmark::Counter(double(bench::AllocationCount() - before) / frames);
  state.counters["zone changes"] = zoneChanges;
  state.counters["allocs/quiet frame"] = double(quietAllocs) / (frames - zoneChanges);
}
BENCHMARK(BM_SuccessPanelFrame)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
