// Transform chains as a run makes them: a root that moves every frame with a tree
// below it, whose leaves' world positions and rotations are read each frame (the guns'
// firing points, a billboard turning under a floating coin).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace {

// range(0): depth of the chain below the moving root; 15 leaves at its end (a tier
// each), each with two bones below that are turned every frame and never read.
void BM_TransformChain(benchmark::State& state) {
  rs::SceneGraph graph;
  rs::Transform& root = graph.CreateObject("runner")->transform();
  rs::Transform* at = &root;
  for (int d = 0; d < state.range(0); ++d) {
    at = &graph.CreateObject("link", at)->transform();
    at->SetLocalPose({0.1f, 0.2f, 0.3f}, rs::Quaternion::Euler(0, 5, 0), {1, 1, 1});
  }
  std::vector<rs::Transform*> leaves, bones;
  for (int i = 0; i < 15; ++i) {
    rs::Transform& leaf = graph.CreateObject("tier", at)->transform();
    leaf.SetLocalPosition({static_cast<float>(i % 5) - 2.0f, 0.5f, static_cast<float>(i / 5)});
    leaves.push_back(&leaf);
    rs::Transform* bone = &leaf;
    for (int b = 0; b < 2; ++b) bones.push_back(bone = &graph.CreateObject("bone", bone)->transform());
  }
  float z = 0, angle = 0;
  for (auto _ : state) {
    z += 0.2f;
    angle += 3.0f;
    root.SetLocalPosition({0, 0, z});
    for (rs::Transform* b : bones) b->SetLocalRotation(rs::Quaternion::Euler(angle, 0, 0));
    rs::Vector3 sum;
    for (rs::Transform* leaf : leaves) sum += leaf->position();
    rs::Quaternion q = leaves[0]->rotation();
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_TransformChain)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
