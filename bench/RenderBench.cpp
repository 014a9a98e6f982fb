// The renderer's CPU side for a crowd: posing 300 stickmen, skinning and
// batching them (with 60 props and a shadow-casting light), particle
// simulation, and the camera brain; a long track of static pieces drawn as they
// are and merged. The GPU side is timed by `runshot --bench-frames`.
#include <benchmark/benchmark.h>

#include "BenchScope.h"
#include "AllocationCount.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/DrawDeferred.h"
#include "platform/render/Light.h"
#include "platform/render/MeshMerger.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StickmanRig.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Transform.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"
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

// drawn:1 brings the poses to the bones every frame, as a renderer about to draw
// does; drawn:0 is a frame nothing draws (the clocks run, no bone is written).
void BM_PoseAndAnimate300Stickmen(benchmark::State& state) {
  CrowdScene scene(300);
  const bool drawn = state.range(0) != 0;
  for (auto _ : state) {
    scene.world.Frame(1.0f / 60.0f);
    if (drawn) rs::DrawDeferred::PrepareForDraw(scene.world);
  }
}
BENCHMARK(BM_PoseAndAnimate300Stickmen)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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

// A level's track of static pieces seen from its start: 150 sections of road
// (two shades), two side rails, two lane dashes and, on every other section, a
// crate or a barrel: 900 renderers in five colours and two meshes.
struct TrackScene {
  TrackScene() {
    world.input().SetScreenSize(540, 960);
    rs::GameObject* cam = world.CreateObject("Camera");
    cam->transform().SetPositionAndRotation({0, 6, -8}, rs::Quaternion::Euler(22, 0, 0));
    camera = cam->AddComponent<rs::Camera>();
    camera->farClipPlane = 400;
    rs::GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetRotation(rs::Quaternion::Euler(48, -28, 0));
    sun->AddComponent<rs::Light>();
    track = world.CreateObject("Track");
    auto piece = [&](rs::PrimitiveMesh mesh, rs::Vector3 at, rs::Vector3 scale, rs::Color color, bool shadows) {
      rs::GameObject* go = world.CreateObject("Piece", &track->transform());
      go->transform().SetLocalPosition(at);
      go->transform().SetLocalScale(scale);
      auto* r = go->AddComponent<rs::MeshRenderer>();
      r->mesh = mesh;
      r->color = color;
      r->castShadows = shadows;
      ++pieces;
    };
    for (int i = 0; i < 150; ++i) {
      const float z = float(i) * 2.0f;
      piece(rs::PrimitiveMesh::Box, {0, -0.1f, z}, {7, 0.2f, 2}, i % 2 ? rs::Color(0.86f, 0.87f, 0.89f)
                                                                         : rs::Color(0.8f, 0.82f, 0.84f), false);
      for (float x : {-3.6f, 3.6f}) piece(rs::PrimitiveMesh::Box, {x, 0.15f, z}, {0.35f, 0.5f, 2}, {0.55f, 0.6f, 0.65f}, true);
      for (float x : {-1.2f, 1.2f}) piece(rs::PrimitiveMesh::Box, {x, 0.01f, z}, {0.14f, 0.02f, 1}, rs::Color::white(), false);
      if (i % 2 == 0)
        piece(i % 4 ? rs::PrimitiveMesh::Cylinder : rs::PrimitiveMesh::Box, {i % 8 < 4 ? -2.0f : 2.0f, 0.6f, z},
              {1, 0.6f, 1}, {1, 0.55f, 0.5f}, true);
    }
    world.Frame(1.0f / 60.0f);
  }
  rs::MemoryStore store;
  bench::ScopedStore prefs{store};  // put back when the scene goes, after the world
  rs::World world;
  rs::Camera* camera = nullptr;
  rs::GameObject* track = nullptr;
  int pieces = 0;
};

// Laying out a frame of the track with shadows, as it is (0) and merged (1):
// the draw calls of both 3-D passes and the objects culled and written.
void BM_TrackFrameMerged(benchmark::State& state) {
  TrackScene scene;
  if (state.range(0) != 0) rs::MeshMerger::MergeChildren(*scene.track);
  rs::RenderQueue queue;
  queue.Build(scene.world, *scene.camera, true, 1024);  // the queue's vectors take their size
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    queue.Build(scene.world, *scene.camera, true, 1024);
    benchmark::DoNotOptimize(queue.visibleCount());
  }
  state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(state.iterations());
  const rs::DrawCalls draws = queue.drawCalls();
  state.counters["pieces"] = double(scene.pieces);
  state.counters["objects"] = double(queue.visibleCount());
  state.counters["draws"] = double(draws.total());
  state.counters["mainDraws"] = double(draws.main);
  state.counters["shadowDraws"] = double(draws.shadow);
}
BENCHMARK(BM_TrackFrameMerged)->ArgName("merged")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 500 world sprites over that track (coins in rows, every tenth one turned flat
// as a road decal), laid out with the track merged.
void BM_WorldSprites(benchmark::State& state) {
  TrackScene scene;
  rs::MeshMerger::MergeChildren(*scene.track);
  for (int i = 0; i < 500; ++i) {
    rs::GameObject* go = scene.world.CreateObject("Coin");
    go->transform().SetPosition({float(i % 5) - 2.0f, 1.0f, 2.0f + float(i / 5) * 2.5f});
    if (i % 10 == 0) go->transform().SetRotation(rs::Quaternion::Euler(90, 0, 90));
    go->AddComponent<rs::SpriteRenderer>()->SetSprite(i % 10 ? "Money" : "Arrow");
  }
  rs::RenderQueue queue;
  queue.Build(scene.world, *scene.camera, true, 1024);
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    queue.Build(scene.world, *scene.camera, true, 1024);
    benchmark::DoNotOptimize(queue.spriteCount());
  }
  state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(state.iterations());
  state.counters["sprites"] = double(queue.spriteCount());
  state.counters["draws"] = double(queue.drawCalls().total());
}
BENCHMARK(BM_WorldSprites)->Unit(benchmark::kMicrosecond);

// Merging that track (done once, when the level loads), and undoing it.
void BM_MergeTrack(benchmark::State& state) {
  TrackScene scene;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rs::MeshMerger::MergeChildren(*scene.track));
    state.PauseTiming();
    rs::MeshMerger::Unmerge(*scene.track);
    state.ResumeTiming();
  }
  state.counters["pieces"] = double(scene.pieces);
}
BENCHMARK(BM_MergeTrack)->Unit(benchmark::kMicrosecond);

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
  // drawn:0 as in the headless program: the particles age without flying.
  const bool nothingDrew = rs::DrawDeferred::nothingDraws();
  rs::DrawDeferred::SetNothingDraws(state.range(0) == 0);
  for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);  // fill up to the steady count
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  rs::DrawDeferred::SetNothingDraws(nothingDrew);
}
BENCHMARK(BM_Particles)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
