// Cost of the tween step: many running tweens, and steady creation and completion.
#include <benchmark/benchmark.h>

#include <vector>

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

}  // namespace
