// The renderer's CPU side for a crowd: posing 300 stickmen, skinning and
// batching them (with 60 props and a shadow-casting light), particle
// simulation, and the camera brain. The GPU side is timed by `runshot --bench-frames`.
#include <benchmark/benchmark.h>

#include "BenchScope.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/StickmanRig.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Transform.h"
#include "platform/store/MemoryStore.h"
#include "platform/world/World.h"

namespace {

// A track seen from behind the runner: a camera, the sun, props and a crowd.
struct CrowdScene {
  explicit CrowdScene(int stickmen) {
    world.input().SetScreenSize(540, 960);
    rs::GameObject* cam = world.CreateObject("Camera");
    cam->transform().SetPositionAndRotation({0, 6, -8}, rs::Quaternion::Euler(18, 0, 0));
    camera = cam->AddComponent<rs::Camera>();
    rs::GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetRotation(rs::Quaternion::Euler(48, -28, 0));
    sun->AddComponent<rs::Light>();
    for (int i = 0; i < 60; ++i) {
      rs::GameObject* prop = world.CreateObject("Prop");
      prop->transform().SetPosition({float(i % 3) * 2.0f - 2.0f, 0.5f, float(i) * 2.5f});
      prop->AddComponent<rs::MeshRenderer>()->mesh = i % 2 ? rs::PrimitiveMesh::Box : rs::PrimitiveMesh::Cylinder;
    }
    const char* states[] = {"Idle", "Run", "Dance"};
    for (int i = 0; i < stickmen; ++i) {
      rs::GameObject* model =
          rs::StickmanRig::CreateModel(nullptr, rs::Color(1, 0.6f, 0.4f), rs::AnimatorController::Stickman);
      model->transform().SetPosition({float(i % 5) * 1.3f - 2.6f, 0, 4.0f + float(i / 5) * 2.0f});
      model->GetComponent<rs::Animator>()->Play(states[i % 3]);
    }
    world.Frame(1.0f / 60.0f);
  }
  rs::MemoryStore store;
  bench::ScopedStore prefs{store};
  rs::World world;
  rs::Camera* camera = nullptr;
};

void BM_PoseAndAnimate300Stickmen(benchmark::State& state) {
  CrowdScene scene(300);
  for (auto _ : state) scene.world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_PoseAndAnimate300Stickmen)->Unit(benchmark::kMicrosecond);

void BM_SkinAndBatch300Stickmen(benchmark::State& state) {
  CrowdScene scene(300);
  rs::RenderQueue queue;
  bool shadows = state.range(0) != 0;
  for (auto _ : state) {
    queue.Build(scene.world, *scene.camera, shadows, 1024);
    benchmark::DoNotOptimize(queue.visibleCount());
  }
  size_t vertices = 0;
  for (const auto& lod : queue.stickmen)
    for (const auto& run : lod) vertices += run.vertices.size();
  state.counters["objects"] = double(queue.visibleCount());
  state.counters["skinnedVertices"] = double(vertices);
}
BENCHMARK(BM_SkinAndBatch300Stickmen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Particles(benchmark::State& state) {
  rs::MemoryStore store;
  const bench::ScopedStore prefs(store);
  rs::World world;
  for (int i = 0; i < 10; ++i) {
    auto* ps = world.CreateObject("Sparks")->AddComponent<rs::ParticleSystem>();
    ps->looping = true;
    ps->startLifetime = 1.0f;
    ps->rateOverTime = 100.0f;
    ps->gravityModifier = 0.5f;
    ps->simulationSpace = i % 2 ? rs::ParticleSpace::World : rs::ParticleSpace::Local;
  }
  for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);  // fill up to the steady count
  for (auto _ : state) world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_Particles)->Unit(benchmark::kMicrosecond);

void BM_CameraBrainBlend(benchmark::State& state) {
  rs::MemoryStore store;
  const bench::ScopedStore prefs(store);
  rs::World world;
  rs::GameObject* runner = world.CreateObject("Runner");
  rs::GameObject* cam = world.CreateObject("Camera");
  cam->AddComponent<rs::Camera>();
  auto* brain = cam->AddComponent<rs::CameraBrain>();
  std::vector<rs::VirtualCamera*> vcams;
  for (int i = 0; i < 3; ++i) {
    auto* v = world.CreateObject("Vcam")->AddComponent<rs::VirtualCamera>();
    v->follow = runner;
    v->lookAt = runner;
    v->body.damping = {0.2f, 0.3f, 0.3f};
    v->noise.amplitudeGain = 0.5f;
    vcams.push_back(v);
  }
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) vcams[size_t(frame / 30) % 3]->priority = 10 + frame;  // a new blend every half second
    runner->transform().SetPosition({0, 0, float(frame) * 0.1f});
    world.Frame(1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(brain->pose());
}
BENCHMARK(BM_CameraBrainBlend)->Unit(benchmark::kMicrosecond);

}  // namespace
