/*
 * Times building one matrix from translation, rotation and scale.
 */
#include <benchmark/benchmark.h>

#include "platform/Math.h"

static void BM_TrsMatrix(benchmark::State& state) {
  rs::Quaternion q = rs::Quaternion::Euler(10, 20, 30);
  for (auto _ : state) {
    // Without DoNotOptimize the compiler could drop the unused result.
    benchmark::DoNotOptimize(rs::Matrix4x4::TRS({1, 2, 3}, q, {1, 1, 1}));
  }
}
BENCHMARK(BM_TrsMatrix);
