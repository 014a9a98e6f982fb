#include "support/TestWorld.h"

#include "platform/Assets.h"
#include "platform/Paths.h"
#include "platform/SceneManager.h"
#include "platform/Prefs.h"
#include "platform/Services.h"

namespace rs::test {

TestWorld::TestWorld(uint64_t seed) {
  Paths::SetDataDir(data_.Path());
  Prefs::SetStore(&store_);
  Services::Reset();
  services_ = std::make_unique<LocalServiceSet>(Services::InstallLocal(data_.Path()));
  previousAssets_ = Paths::AssetDir();
  world_ = std::make_unique<World>();
  world_->random().Seed(seed);
  driver_ = std::make_unique<HeadlessDriver>(*world_);
}

TestWorld::~TestWorld() {
  driver_.reset();
  world_.reset();
  services_.reset();
  Services::Reset();
  Prefs::SetStore(nullptr);
  if (Paths::AssetDir() != previousAssets_) {
    Paths::SetAssetDir(previousAssets_);
    Assets::ClearCache();
  }
  Paths::SetDataDir("");
}

void TestWorld::UseAssets(const std::string& dir) {
  Paths::SetAssetDir(dir);
  Assets::ClearCache();
}

bool TestWorld::LoadScene(const std::string& name) { return SceneManager::LoadSceneNow(name); }

GameObject* TestWorld::Instantiate(const std::string& templatePath, Transform* parent) {
  auto t = Assets::LoadTemplate(templatePath);
  return t ? Assets::Instantiate(*world_, *t, parent) : nullptr;
}

}  // namespace rs::test
