/*
 * Collects the Breakables below its object and runs Init on each; the flag Init sets keeps a later
 * Start from setting them up again.
 */
#include "track/BreakableObstacleManager.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace rs {

void BreakableObstacleManager::Init() {
  initialized_ = true;
  std::vector<Breakable*> found;
  gameObject().GetComponentsInChildren(found);
  obstacles.assign(found.begin(), found.end());
  for (Breakable* b : found) b->Init();
}

void BreakableObstacleManager::Start() {
  if (!initialized_) Init();
}

RS_REGISTER_COMPONENT(BreakableObstacleManager);

}  // namespace rs
