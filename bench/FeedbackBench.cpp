// Feedback in a busy frame: twenty pops played and given back through the
// source pool (steady play must allocate nothing on that path), and the same
// with a few effects launched as well (a launch beyond the manager's kept copies
// builds an object tree).
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "BenchScope.h"
#include "platform/audio/AudioListener.h"
#include "platform/store/MemoryStore.h"
#include "platform/world/World.h"
#include "presentation/AudioManager.h"
#include "presentation/ParticleManager.h"

namespace {

constexpr int kSoundsPerFrame = 20;
constexpr const char* kPops[] = {"Pop", "Pop_2", "Pop_3", "Pop_5"};

struct FeedbackScene {
  rs::MemoryStore store;
  bench::ScopedStore prefs{store};
  bench::ScopedLogEcho quiet{false};  // the scene has no UI space: ParticleManager says so once per run
  rs::World world;
  rs::AudioManager* audio = nullptr;
  rs::ParticleManager* particles = nullptr;
  int frame = 0;

  FeedbackScene() {
    world.CreateObject("Main Camera")->AddComponent<rs::AudioListener>();
    rs::GameObject* managers = world.CreateObject("Managers");
    audio = managers->AddComponent<rs::AudioManager>();
    for (const char* name : kPops) audio->audios.push_back(rs::AudioClipRef::Find(name));
    audio->_audioSrc = rs::TemplateRef("prefabs/AudioSource");
    // Twenty a frame for ~0.1 s each keeps about 140 sources out at once.
    audio->_defaultPoolSize = 160;
    audio->_maxPoolSize = 160;
    audio->Init();
    particles = managers->AddComponent<rs::ParticleManager>();
    for (const char* e : {"prefabs/Effects/SparkImpact", "prefabs/Effects/HitBurst", "prefabs/Effects/SpentCasing"})
      particles->particleEffects.emplace_back(e);
    particles->Init();
  }
  void Frame(int effects) {
    for (int i = 0; i < kSoundsPerFrame; ++i)
      audio->Play(kPops[i % 4], 0, 1, 0.9f + 0.01f * static_cast<float>(i));
    for (int i = 0; i < effects; ++i)
      particles->Launch(i % 3, {static_cast<float>(i), 1, static_cast<float>(frame % 50)}, 1);
    world.Frame(1.0f / 60);
    ++frame;
  }
};

void BM_FeedbackFrame(benchmark::State& state) {
  const int effects = static_cast<int>(state.range(0));
  FeedbackScene scene;
  for (int i = 0; i < 120; ++i) scene.Frame(effects);  // the pool and the lists reach their steady size
  const long allocations = bench::AllocationCount();
  for (auto _ : state) scene.Frame(effects);
  state.counters["sources"] = static_cast<double>(scene.audio->_sourcePool->countAll());
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocations),
                                                      benchmark::Counter::kAvgIterations);
}
// 0 effects: the sound pool path alone; 4: a frame of heavy firing.
BENCHMARK(BM_FeedbackFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
