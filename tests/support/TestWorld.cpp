#include "support/TestWorld.h"

#include "platform/Paths.h"
#include "platform/Prefs.h"
#include "platform/Services.h"

namespace rs::test {

TestWorld::TestWorld(uint64_t seed) {
  Paths::SetDataDir(data_.Path());
  Prefs::SetStore(&store_);
  Services::Reset();
  Services::InstallLocal(data_.Path());
  world_ = std::make_unique<World>();
  world_->random().Seed(seed);
  driver_ = std::make_unique<HeadlessDriver>(*world_);
}

TestWorld::~TestWorld() {
  driver_.reset();
  world_.reset();
  Services::Reset();
  Prefs::SetStore(nullptr);
  Paths::SetDataDir("");
}

}  // namespace rs::test
