#pragma once
// A game world for the benchmarks of play: a data directory of its own under the
// temporary directory, an in-memory store, a quiet log, the local services, the world
// with its headless driver, and the buffers the CPU side of drawing fills. Everything
// it sets is put back when it goes (the guards go last).
#include <filesystem>
#include <string>

#include "BenchScope.h"
#include "gun/Gun.h"
#include "gun/GunManager.h"
#include "platform/assets/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderQueue.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiDrawList.h"
#include "platform/world/HeadlessDriver.h"
#include "platform/world/World.h"

namespace bench {

class GameSession {
 public:
  /// `name`: the data directory's name under the temporary directory.
  explicit GameSession(const std::string& name) : dataDir(MakeDir(name)), data{dataDir}, services{dataDir} {}

  /// The CPU side of drawing the frame: the 3-D queue from the main camera and the widget pass.
  void BuildDraw() {
    if (const rs::Camera* camera = rs::Camera::Main()) queue.Build(world, *camera, true, 1024);
    rs::UiBuilder::Build(world, 1080, 1920, ui);
  }

  /// Loads `scene`, lets it settle two frames and presses the start area; then
  /// `framesAfter` frames run with the finger down. False when the scene did not load.
  bool StartRun(const char* scene, int framesAfter) {
    if (!rs::SceneManager::LoadSceneNow(scene)) return false;
    driver.RunFrames(2);
    driver.Touch({540, 400});  // the start area: the run begins and this finger steers
    driver.RunFrames(framesAfter);
    return true;
  }

  /// The group moved to weapon tier `tier` and filled: null, or what went wrong.
  static const char* FillTier(int tier) {
    rs::GunManager* guns = rs::GunManager::Instance();
    if (!guns || !guns->currentGun) return "the scene has no gun";
    guns->MoveToTier(tier);
    const rs::Gun* gun = guns->currentGun.Get();
    if (guns->currentGunIndex != tier || gun->count() != gun->capacity()) return "the tier could not be filled";
    return nullptr;
  }

  std::string dataDir;
  rs::MemoryStore store;
  ScopedLogEcho quiet{false};
  ScopedDataDir data;
  ScopedStore prefs{store};
  ScopedLocalServices services;
  rs::World world;
  rs::HeadlessDriver driver{world};
  rs::RenderQueue queue;
  rs::UiDrawList ui;

 private:
  static std::string MakeDir(const std::string& name) {
    const std::string dir = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::create_directories(dir);
    return dir;
  }
};

}  // namespace bench
