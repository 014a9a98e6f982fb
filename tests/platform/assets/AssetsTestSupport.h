#pragma once
// Fixture of the asset tests: a headless world, the test asset tree
// (tests/data/assets) as the asset directory, and the error lines logged.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/assets/AssetsTestTypes.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "support/TestWorld.h"

namespace rs::test {

class AssetsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UseAssets(std::string(RUNSHOT_TEST_DATA_DIR) + "/assets");
    SceneManager::Reset();
    AssetEvents().clear();
    sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::RemoveSink(sink_);  // the TestWorld puts the asset directory back
  }

  /// Switches to another asset tree and forgets what was loaded from the last one.
  void UseAssets(const std::string& dir) { tw.UseAssets(dir); }
  /// Writes a file under `dir`, making its folders.
  static void Write(const std::string& dir, const std::string& relative, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(dir) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  World& world() { return tw.world(); }
  /// Runs frames until a background load is done (the worker gets up to 10 s of real time).
  bool RunUntilDone(const SceneLoadOperation& op) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!op.isDone() && std::chrono::steady_clock::now() < until) {
      tw.Frames(1);
      if (!op.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return op.isDone();
  }
  /// The object at "Root/Child/..." among the world's roots, active or not.
  GameObject* Obj(std::string_view path) {
    size_t slash = path.find('/');
    for (GameObject* r : world().roots()) {
      if (r->name() != path.substr(0, slash)) continue;
      if (slash == std::string_view::npos) return r;
      Transform* t = r->transform().Find(path.substr(slash + 1));
      return t ? &t->gameObject() : nullptr;
    }
    return nullptr;
  }
  /// The first component of type T on the object at `path`.
  template <class T>
  T* On(std::string_view path) {
    GameObject* go = Obj(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  TestWorld tw;
  std::vector<std::string> errors;

 private:
  int sink_ = 0;
};

}  // namespace rs::test
