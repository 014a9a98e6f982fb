// Loading a scene of 1,000 objects: reading and checking the file, building the
// objects and waking them. Goal: under 20 ms for the whole load.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchScope.h"
#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/world/World.h"

namespace rs {
namespace {

// A track object with the kinds of fields level data holds.
class BenchTrackObject : public Component {
 public:
  static void DeclareFields(FieldList<BenchTrackObject>& f) {
    f.Add("hitPoints", &BenchTrackObject::hitPoints)
        .Add("speed", &BenchTrackObject::speed)
        .Add("breakable", &BenchTrackObject::breakable)
        .Add("label", &BenchTrackObject::label)
        .Add("offset", &BenchTrackObject::offset)
        .Add("tint", &BenchTrackObject::tint)
        .Add("rewards", &BenchTrackObject::rewards)
        .Add("next", &BenchTrackObject::next);
  }
  int hitPoints = 0;
  float speed = 0;
  bool breakable = false;
  std::string label;
  Vector3 offset;
  Color tint;
  std::vector<int> rewards;
  Ref<GameObject> next;
};
RS_REGISTER_COMPONENT(BenchTrackObject);

constexpr int kSections = 10;
constexpr int kPerSection = 99;  // plus the section itself: 1,000 objects

// Writes scenes/Big.json under a fresh temporary asset directory.
std::string WriteScene() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("runshot-bench-assets-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  Json objects = Json::array();
  for (int s = 0; s < kSections; ++s) {
    const std::string section = "Section " + std::to_string(s);
    Json children = Json::array();
    for (int i = 0; i < kPerSection; ++i) {
      Json fields = {{"hitPoints", 10 + i},
                     {"speed", 1.5},
                     {"breakable", i % 2 == 0},
                     {"label", "target " + std::to_string(i)},
                     {"offset", {0.5, 0, i * 2.0}},
                     {"tint", "#FF8800"},
                     {"rewards", {1, 2, 3}},
                     {"next", i + 1 < kPerSection ? section + "/Object " + std::to_string(i + 1) : section}};
      children.push_back({{"name", "Object " + std::to_string(i)},
                          {"position", {0, 0, i * 3.0}},
                          {"components", {{{"type", "BenchTrackObject"}, {"fields", fields}}}}});
    }
    objects.push_back({{"name", section}, {"position", {0, 0, s * 300.0}}, {"children", std::move(children)}});
  }
  std::ofstream(dir / "scenes" / "Big.json") << Json{{"objects", objects}}.dump(1);
  return dir.string();
}

// The scene file, written once for the program's run.
struct BenchAssets {
  BenchAssets() : dir(WriteScene()) {}
  ~BenchAssets() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
};

const std::string& BenchAssetDir() {
  static BenchAssets assets;
  return assets.dir;
}

// What each benchmark here changes while it runs: the asset tree is the bench
// tree, and the log keeps quiet.
struct AssetsScope {
  bench::ScopedAssetDir assets{BenchAssetDir()};
  bench::ScopedLogEcho quiet{false};
};

// The whole load: read, parse, check, build, wake.
void BM_LoadScene1000(benchmark::State& state) {
  const AssetsScope scope;
  World world;
  for (auto _ : state) {
    Assets::ClearCache();
    std::string error;
    auto scene = Assets::LoadSceneFile("Big", error);
    if (!scene || !Assets::Build(world, *scene, nullptr, true, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    world.DestroySceneObjects();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (kSections * (kPerSection + 1)));
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond);

// Reading, parsing and checking only (the part a background load does on its thread).
void BM_CompileScene1000(benchmark::State& state) {
  const AssetsScope scope;
  for (auto _ : state) {
    Assets::ClearCache();
    std::string error;
    benchmark::DoNotOptimize(Assets::LoadSceneFile("Big", error));
  }
}
BENCHMARK(BM_CompileScene1000)->Unit(benchmark::kMillisecond);

// Building and waking from the cached file (what every later load of the scene costs).
void BM_BuildScene1000(benchmark::State& state) {
  const AssetsScope scope;
  World world;
  Assets::ClearCache();
  std::string error;
  auto scene = Assets::LoadSceneFile("Big", error);
  for (auto _ : state) {
    Assets::Build(world, *scene, nullptr, true, error);
    state.PauseTiming();
    world.DestroySceneObjects();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildScene1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rs
