/*
 * Swaps the engine's global state for a test's own and puts it back afterwards. The constructor
 * sets the data directory and the store before it installs the services and builds the world, so
 * these start on the scratch data. The destructor goes the other way: the world is taken down
 * while its services and store are still in place.
 */
#include "support/TestWorld.h"

#include "platform/assets/Assets.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Paths.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace rs::test {

namespace {
void ResetDisplayQuality() {
  QualitySettings::SetQualityLevel(QualitySettings::kHighest);
  QualitySettings::SetRenderResolution(0, 0);
}
}  // namespace

TestWorld::TestWorld(uint64_t seed) {
  // Display quality is engine-wide and outlives scenes (the resolution reduction of the
  // splash scene lasts the app's run): each test starts from the defaults and leaves them.
  ResetDisplayQuality();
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
  // The driver was built on a reference to the world, so it goes first.
  driver_.reset();
  world_.reset();
  services_.reset();
  Services::Reset();
  Prefs::SetStore(nullptr);
  // Cached assets may come from the other directory, so the cache is dropped when the directory
  // changed and otherwise kept.
  if (Paths::AssetDir() != previousAssets_) {
    Paths::SetAssetDir(previousAssets_);
    Assets::ClearCache();
  }
  Paths::SetDataDir("");
  ResetDisplayQuality();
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
