// One frame of the runner on a level-sized track: the controller's step under a
// dragging finger, then the physics step delivering the player's contacts to 500
// track objects through their Interractable.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "BenchScope.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/store/MemoryStore.h"
#include "platform/world/World.h"
#include "player/Interractable.h"
#include "player/LinearCharacterController.h"
#include "player/Player.h"

namespace {

constexpr int kVolumes = 500;

// A track object that counts what reaches it.
class Counted : public rs::Interractable {
 public:
  static inline long calls = 0;
  void Interract(rs::Transform&) override { ++calls; }
  void InterractStay(rs::Transform&) override { ++calls; }
  void InterractExit(rs::Transform&) override { ++calls; }
};

struct RunnerTrack {
  rs::MemoryStore store;
  bench::ScopedStore prefs{store};
  bench::ScopedLogEcho quiet{false};  // the runner logs each touch that begins
  rs::World world;
  rs::ScriptedInput input;
  rs::LinearCharacterController* runner = nullptr;
  float fingerX = 200, fingerStep = 9;

  RunnerTrack() {
    world.SetInputSource(&input);
    for (int i = 0; i < kVolumes; ++i) {
      rs::GameObject* go = world.CreateObject("volume");
      go->transform().SetPosition({static_cast<float>(i % 3 - 1) * 1.5f, 0.5f, static_cast<float>(i)});
      go->SetLayer(9);
      go->AddComponent<Counted>();
      auto* box = go->AddComponent<rs::BoxCollider>();
      box->SetSize({1, 1, 0.5f});
      box->SetIsTrigger(true);
    }
    rs::GameObject* root = world.CreateObject("Runner");
    runner = root->AddComponent<rs::LinearCharacterController>();
    rs::GameObject* carrier = world.CreateObject("Player");
    carrier->SetLayer(8);
    carrier->transform().SetParent(&root->transform(), false);
    carrier->AddComponent<rs::Player>();
    auto* capsule = carrier->AddComponent<rs::CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetCenter({0, 1, 0});
    runner->player = carrier;
    runner->playerModel = carrier;
    runner->movementSpeed = 10;
    runner->maxHorizontalSpeed = 12;
    runner->dragMultiplier = 6;
    runner->bounds = {-3, 3};
    runner->rotateOnMovement = true;
    input.Down({fingerX, 400});
    world.Frame(1.0f / 60);
  }

  void Frame() {
    // The finger sweeps from side to side; the runner starts over at the track's end.
    fingerX += fingerStep;
    if (fingerX < 100 || fingerX > 980) fingerStep = -fingerStep;
    input.Move({fingerX, 400});
    world.Frame(1.0f / 60);
    rs::Transform& t = runner->transform();
    if (t.position().z > kVolumes) t.SetPosition({0, 0, 0});
  }
};

void BM_RunnerFrame(benchmark::State& state) {
  RunnerTrack track;
  const long calls = Counted::calls;
  const long allocations = bench::AllocationCount();
  for (auto _ : state) track.Frame();
  state.counters["contacts/frame"] =
      benchmark::Counter(static_cast<double>(Counted::calls - calls), benchmark::Counter::kAvgIterations);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocations),
                                                      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
