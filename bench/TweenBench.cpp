// Cost of the tween step: many running tweens, and steady creation and completion;
// and the step alone in a real level, with the tweens a run leaves going.
#include <benchmark/benchmark.h>

#include <vector>

#include "GameSession.h"
#include "core/SceneController.h"
#include "platform/assets/SceneManager.h"
#include "platform/tween/Tween.h"
#include "platform/world/World.h"

namespace {

// range(0) running tweens, looping forever: a third moves, a third scales, a third
// drives a float through a setter (the common UI case).
void BM_TweenStep(benchmark::State& state) {
  rs::World world;
  const int count = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<size_t>(count), 0.0f);
  rs::GameObject* parent = world.CreateObject("parent");
  for (int i = 0; i < count; ++i) {
    rs::Transform& t = world.CreateObject("piece", i % 2 ? &parent->transform() : nullptr)->transform();
    const float d = 0.5f + static_cast<float>(i % 7) * 0.25f;
    switch (i % 3) {
      case 0: rs::Tweens::LocalMove(t, {1, 2, static_cast<float>(i)}, d).SetLoops(-1, rs::LoopType::Yoyo); break;
      case 1: rs::Tweens::Scale(t, 1.5f, d).SetEase(rs::Ease::InOutSine).SetLoops(-1, rs::LoopType::Yoyo); break;
      default: {
        float* v = &values[static_cast<size_t>(i)];
        rs::Tweens::FloatTo(
            parent, [v] { return *v; }, [v](float x) { *v = x; }, 1, d)
            .SetEase(rs::Ease::OutBack)
            .SetLoops(-1, rs::LoopType::Restart);
      }
    }
  }
  rs::TweenManager& tweens = world.tweens();
  for (auto _ : state) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
  state.counters["tweens"] = tweens.Count();
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Steady churn: every frame 50 short punches start and as many end (pool reuse).
void BM_TweenChurn(benchmark::State& state) {
  rs::World world;
  std::vector<rs::Transform*> objects;
  for (int i = 0; i < 500; ++i) objects.push_back(&world.CreateObject("o")->transform());
  rs::TweenManager& tweens = world.tweens();
  size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) {
      rs::Transform& t = *objects[next++ % objects.size()];
      rs::Tweens::Complete(t);
      rs::Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.3f, 10, 1);
    }
    tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
  }
  state.counters["tweens"] = tweens.Count();
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

// The game scene of level range(0), 3 s into the run (the coins' and pickups' floats
// along the whole track, the rotators, the gun's tweens), then the tween step alone,
// the rest of the world held still.
void BM_TweenStepLevel(benchmark::State& state) {
  bench::GameSession game("runshot-bench-tween-level");
  rs::SceneController::StoreReachedLevel(static_cast<int>(state.range(0)));
  if (!game.StartRun("Game", 180)) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  rs::TweenManager& tweens = game.world.tweens();
  for (auto _ : state) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
  state.counters["tweens"] = tweens.Count();
}
BENCHMARK(BM_TweenStepLevel)->ArgName("level")->Arg(35)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
