// A frame of the real game scene during a run: the level, the runner steered by a
// sweeping finger, cameras, the start screen's widgets gone by, the feedback
// managers idle, plus the CPU side of drawing it (the 3-D queue and the widget pass).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocationCount.h"
#include "BenchScope.h"
#include "platform/assets/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderQueue.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiDrawList.h"
#include "platform/world/HeadlessDriver.h"
#include "platform/world/World.h"

namespace {

std::string GameDataDir() {
  const std::string dir = (std::filesystem::temp_directory_path() / "runshot-bench-game").string();
  std::filesystem::create_directories(dir);
  return dir;
}

struct RunningGame {
  // Everything set here for the game is put back when it goes (the guards go last).
  std::string dataDir = GameDataDir();
  rs::MemoryStore store;
  bench::ScopedLogEcho quiet{false};
  bench::ScopedDataDir data{dataDir};
  bench::ScopedStore prefs{store};
  bench::ScopedLocalServices services{dataDir};
  rs::World world;
  rs::HeadlessDriver driver{world};
  rs::RenderQueue queue;
  rs::UiDrawList ui;
  float fingerX = 300, fingerStep = 6;
  bool loaded = false;

  RunningGame() {
    loaded = rs::SceneManager::LoadSceneNow("Game");
    driver.RunFrames(2);
    driver.Touch({540, 400});  // the start area: the run begins and this finger steers
    driver.RunFrames(120);     // past the camera blend
  }

  void Frame() {
    fingerX += fingerStep;
    if (fingerX > 780 || fingerX < 300) fingerStep = -fingerStep;
    driver.Drag({fingerX, 400}, 1.0f / 60.0f);  // runs one frame
    if (const rs::Camera* camera = rs::Camera::Main()) queue.Build(world, *camera, true, 1024);
    rs::UiBuilder::Build(world, 1080, 1920, ui);
  }
};

void BM_GameSceneFrame(benchmark::State& state) {
  RunningGame game;
  if (!game.loaded) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  for (int i = 0; i < 60; ++i) game.Frame();  // warm: every buffer at its size
  const long before = bench::AllocationCount();
  for (auto _ : state) game.Frame();
  state.counters["allocs/frame"] =
      benchmark::Counter(double(bench::AllocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
