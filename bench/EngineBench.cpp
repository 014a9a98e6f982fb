// Frame overhead of the engine itself: 2,000 objects of which 200 run an update.
#include <benchmark/benchmark.h>

#include "BenchScope.h"
#include "platform/store/MemoryStore.h"
#include "platform/world/HeadlessDriver.h"
#include "platform/world/World.h"

namespace {

class Spinner : public rs::Component {
 public:
  float angle = 0;
  void Update() override {
    // At the 1/60 s step this adds 1.5 degrees a frame, so each update writes a new rotation.
    angle += 90.0f * rs::Time::deltaTime();
    transform().SetLocalRotation(rs::Quaternion::Euler(0, angle, 0));
  }
};

class Marker : public rs::Component {};  // no per-frame work

void BM_EngineFrame(benchmark::State& state) {
  rs::MemoryStore store;
  // Declared after the store and before the world, so the world goes first, then the previous
  // store is put back while this one still exists.
  const bench::ScopedStore prefs(store);
  rs::World world;
  const int objects = static_cast<int>(state.range(0));
  const int updating = static_cast<int>(state.range(1));
  // A track-like tree: sections of 20 objects each.
  rs::GameObject* section = nullptr;
  for (int i = 0; i < objects; ++i) {
    // True at i = 0, so a section exists before its first piece; 2,000 pieces add 100 sections.
    if (i % 20 == 0) section = world.CreateObject("section");
    rs::GameObject* go = world.CreateObject("piece", &section->transform());
    go->transform().SetLocalPosition({static_cast<float>(i % 5), 0, static_cast<float>(i)});
    // 2000 / 200 puts a Spinner on every tenth piece; 2000 / 1 only on the first. `updating` must
    // be between 1 and `objects`, or a divisor is zero.
    if (i % (objects / updating) == 0) go->AddComponent<Spinner>();
    else go->AddComponent<Marker>();
  }
  world.Frame(1.0f / 60.0f);  // run the Starts
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_EngineFrame)->Args({2000, 200})->Args({2000, 1})->Unit(benchmark::kMicrosecond);

// A frame in which timed sequences wait: 1,000 sequences waiting on game time.
class Waiter : public rs::Component {
 public:
  rs::Coroutine Loop() {
    // Never finishes: each sequence wakes about every 30 frames and waits again.
    for (;;) co_await rs::Seconds(0.5f);
  }
  void Start() override { StartCoroutine(Loop()); }
};

void BM_WaitingSequences(benchmark::State& state) {
  rs::MemoryStore store;
  const bench::ScopedStore prefs(store);
  rs::World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("w")->AddComponent<Waiter>();
  // Starts the sequences untimed and together, so their waits fall due together.
  world.Frame(1.0f / 60.0f);
  for (auto _ : state) world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_WaitingSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
