// A frame of the track gallery during play: the runner, stopped among the moving
// props near the end of the track after a straight run through every kind (the
// pile of crates it carries, the line of parts trailing ahead, the turning
// platform, the sliding bar, spinning saws and bobbing coins further back, the
// title's pulse), steered by a sweeping finger; with the CPU side of drawing it.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "GameSession.h"
#include "platform/assets/SceneManager.h"
#include "player/Player.h"
#include "track/ForwardStack.h"
#include "track/VerticalStack.h"

namespace {

// Seconds of the straight run before the runner stops: past the pile, the pad and
// the parts, in sight of the turning platform and the sliding bar.
constexpr float kRunSeconds = 24.0f;

struct GalleryRun : bench::GameSession {
  float fingerX = 500, fingerStep = 3;
  const char* fault = nullptr;

  GalleryRun() : GameSession("runshot-bench-gallery") {
    if (!StartRun("TrackGallery", 12)) {
      fault = "the gallery scene did not load";
      return;
    }
    driver.Release();
    driver.RunSeconds(kRunSeconds);
    rs::Player* player = rs::Player::Instance();
    if (!player || !player->cc) {
      fault = "the gallery has no runner";
      return;
    }
    player->cc->StopMovement();
    driver.Touch({fingerX, 400});
  }

  void Frame(bool draw) {
    fingerX += fingerStep;
    if (fingerX > 620 || fingerX < 460) fingerStep = -fingerStep;
    driver.Drag({fingerX, 400}, 1.0f / 60.0f);
    if (!draw) return;
    BuildDraw();
  }
};

// draw:0 the game's frame alone; draw:1 with the 3-D queue and the widget pass.
void BM_TrackGalleryFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  GalleryRun run;
  if (run.fault) {
    state.SkipWithError(run.fault);
    return;
  }
  for (int i = 0; i < 300; ++i) run.Frame(draw);  // warm: every pool and buffer at its size
  const long before = bench::AllocationCount();
  for (auto _ : state) run.Frame(draw);
  state.counters["allocs/frame"] =
      benchmark::Counter(double(bench::AllocationCount() - before) / double(state.iterations()));
  rs::ForwardStack* line = rs::ForwardStack::Instance();
  state.counters["parts"] = line ? double(line->CollectedStackParts.size()) : 0;
  const std::vector<rs::VerticalStack*> piles = run.world.FindObjectsOfType<rs::VerticalStack>();
  state.counters["pile"] = piles.empty() ? 0 : piles.front()->GetStackCount();
  state.counters["objects"] = double(run.world.objectCount());
  if (draw) state.counters["drawn"] = double(run.queue.visibleCount());
}
BENCHMARK(BM_TrackGalleryFrame)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
