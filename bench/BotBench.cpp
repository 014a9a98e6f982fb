// The autoplay bot's own work in a frame: bringing its view of the track up to date
// and, every third frame as the bot does, choosing a lane, in the track gallery at three places of a straight run (the
// gate pair ahead; the ramp over the turning saws; the sliding bar), with the world
// held still so that only the bot's step is timed.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "GameSession.h"
#include "app/bot/Autopilot.h"
#include "app/bot/TrackView.h"

namespace {

void BM_BotDecision(benchmark::State& state) {
  bench::GameSession run("runshot-bench-bot");
  rs::bot::TrackView view;
  if (!run.StartRun("TrackGallery", 2)) {
    state.SkipWithError("the gallery scene did not load");
    return;
  }
  view.Build(run.world);
  rs::bot::Autopilot pilot;
  const float horizon = pilot.settings().horizon;
  // The view follows the run from its start (the moving hazards' speeds are read from
  // frame to frame), up to the place measured.
  for (int i = 0; i < static_cast<int>(state.range(0)) * 60; ++i) {
    run.driver.RunFrames(1);
    view.Update(horizon, 1.0f / 60.0f);
  }
  for (int i = 0; i < 100; ++i) {
    view.Update(horizon, 1.0f / 60.0f);
    pilot.Choose(view.situation(), view.ahead());
  }
  const long before = bench::AllocationCount();
  int frame = 0;
  for (auto _ : state) {
    view.Update(horizon, 1.0f / 60.0f);
    if (frame++ % 3 == 0) benchmark::DoNotOptimize(pilot.Choose(view.situation(), view.ahead()));
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(double(bench::AllocationCount() - before) / double(state.iterations()));
  state.counters["ahead"] = double(view.ahead().size());
}
BENCHMARK(BM_BotDecision)->ArgName("seconds")->Arg(1)->Arg(12)->Arg(26)->Unit(benchmark::kNanosecond);

}  // namespace
