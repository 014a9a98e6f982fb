#pragma once
// Headless world for tests: in-memory store, local services in a scratch data
// directory, fixed 1/60 s frames, scripted touch input.
#include <memory>
#include <string>

#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/world/HeadlessDriver.h"
#include "platform/world/World.h"
#include "support/ScratchDir.h"

namespace rs::test {

class TestWorld {
 public:
  explicit TestWorld(uint64_t seed = 1);
  ~TestWorld();

  World& world() { return *world_; }
  HeadlessDriver& driver() { return *driver_; }
  MemoryStore& store() { return store_; }
  const std::string& dataDir() const { return data_.Path(); }
  /// The local services, under the test's control.
  LocalServiceSet& services() { return *services_; }

  /// Reads assets from `dir` instead of the game's assets/ (restored afterwards).
  void UseAssets(const std::string& dir);
  /// Loads a scene now (not at the end of the frame); false when it cannot be loaded.
  bool LoadScene(const std::string& name);
  /// Creates an object from a template asset ("prefabs/Stickman"); nullptr when it cannot.
  GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);

  /// Creates an active root object with a component of type T.
  template <class T, class... Args>
  T* Spawn(const std::string& name, Args&&... args) {
    return world_->CreateObject(name)->AddComponent<T>(std::forward<Args>(args)...);
  }

  void Frames(int n) { driver_->RunFrames(n); }
  void Seconds(float s) { driver_->RunSeconds(s); }
  void Touch(float x, float y) { driver_->Touch({x, y}); }
  void Drag(float x, float y, float seconds) { driver_->Drag({x, y}, seconds); }
  void Release() { driver_->Release(); }

 private:
  ScratchDir data_;
  MemoryStore store_;
  std::unique_ptr<LocalServiceSet> services_;
  std::string previousAssets_;
  std::unique_ptr<World> world_;
  std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace rs::test
