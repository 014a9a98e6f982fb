// Physics on a level-sized track: 500 trigger volumes along 500 m, one runner capsule
// moving forward at 10 m/s, and the gun's ray casts ahead of it.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchScope.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/MemoryStore.h"
#include "platform/world/World.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kVolumes = 500;
constexpr int kRays = 50;

// What a track object does with a contact: one look-up and a count.
class Touchable : public rs::Component {
 public:
  static inline long events = 0;
  void OnTriggerEnter(rs::Collider&) override { ++events; }
  void OnTriggerStay(rs::Collider&) override { ++events; }
  void OnTriggerExit(rs::Collider&) override { ++events; }
};

struct Track {
  rs::MemoryStore store;
  bench::ScopedStore prefs{store};
  rs::World world;
  rs::GameObject* runner = nullptr;
  float z = 0;

  // groundLayer -1: no ground. On "Ground" (12) the volumes ("Obstacle", 9) sink into it
  // unseen (the shipped matrix ignores that pair); on "Default" (0) each volume touches it.
  explicit Track(int groundLayer) {
    for (int i = 0; i < kVolumes; ++i) {
      rs::GameObject* go = world.CreateObject("volume");
      go->transform().SetPosition({static_cast<float>(i % 3 - 1) * 1.5f, 0.5f, static_cast<float>(i)});
      go->SetLayer(9);
      go->AddComponent<Touchable>();
      auto* box = go->AddComponent<rs::BoxCollider>();
      box->SetSize({1, 1, 0.5f});
      box->SetIsTrigger(true);
    }
    if (groundLayer >= 0) {
      rs::GameObject* g = world.CreateObject("ground");
      g->SetLayer(groundLayer);
      g->transform().SetPosition({0, -0.5f, kVolumes * 0.5f});
      g->AddComponent<rs::BoxCollider>()->SetSize({6, 1.2f, kVolumes + 10.0f});  // the volumes sink into it
    }
    runner = world.CreateObject("runner");
    runner->SetLayer(8);
    runner->AddComponent<Touchable>();
    runner->AddComponent<rs::CapsuleCollider>();
    world.physics()->Step(world, kStep);
  }

  void Run() {
    z += 10 * kStep;
    if (z > kVolumes) z = 0;
    runner->transform().SetPosition({0.4f, 1, z});
  }
  int Rays() {
    int hits = 0;
    rs::RaycastHit hit;
    const rs::Vector3 from = runner->transform().position();
    for (int i = 0; i < kRays; ++i)
      hits += rs::Physics::Raycast(from + rs::Vector3{(i % 5 - 2) * 0.3f, 0, 0}, {0, 0, 1}, 20, 1u << 9, hit);
    return hits;
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Track track(static_cast<int>(state.range(0)));
  long events = Touchable::events;
  for (auto _ : state) {
    track.Run();
    track.world.physics()->Step(track.world, kStep);
  }
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(Touchable::events - events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->ArgName("groundLayer")->Arg(-1)->Arg(12)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRays(benchmark::State& state) {
  Track track(-1);
  int hits = 0;
  for (auto _ : state) {
    track.Run();
    benchmark::DoNotOptimize(hits += track.Rays());
  }
  state.counters["rays"] = kRays;
}
BENCHMARK(BM_PhysicsRays)->Unit(benchmark::kMicrosecond);

// The whole physics work of a frame: the runner moves, the gun casts its rays, one step.
void BM_PhysicsFrame(benchmark::State& state) {
  Track track(-1);
  int hits = 0;
  for (auto _ : state) {
    track.Run();
    benchmark::DoNotOptimize(hits += track.Rays());
    track.world.physics()->Step(track.world, kStep);
  }
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

// A broken obstacle's pieces falling onto the ground beside the 500 volumes.
void BM_PhysicsPieces(benchmark::State& state) {
  Track track(12);
  std::vector<rs::Rigidbody*> pieces;
  for (int i = 0; i < state.range(0); ++i) {
    rs::GameObject* go = track.world.CreateObject("piece");
    go->SetLayer(13);
    go->transform().SetPosition({static_cast<float>(i % 4) * 0.5f - 1, 1.0f + (i / 4) * 0.5f, 20});
    go->AddComponent<rs::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    pieces.push_back(go->AddComponent<rs::Rigidbody>());
  }
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % 120 == 0)  // throw them up again every two seconds
      for (rs::Rigidbody* p : pieces) p->AddExplosionForce(300, {0, 0, 20}, 20);
    track.Run();
    track.world.physics()->Step(track.world, kStep);
  }
}
BENCHMARK(BM_PhysicsPieces)->ArgName("pieces")->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
