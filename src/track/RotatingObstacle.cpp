/*
 * Waits for the GameManager's level-start signal and then enables the referenced rotator.
 */
#include "track/RotatingObstacle.h"

#include "core/GameManager.h"
#include "platform/assets/ComponentRegistry.h"

namespace rs {

void RotatingObstacle::DeclareFields(FieldList<RotatingObstacle>& f) { f.Add("rotator", &RotatingObstacle::rotator); }

RS_REGISTER_COMPONENT(RotatingObstacle);

// Without a GameManager at this moment nothing is subscribed, and the rotator keeps its authored
// state.
void RotatingObstacle::Awake() {
  if (GameManager* game = GameManager::Instance()) game->OnLevelStarted.Add(this, &RotatingObstacle::StartTurning);
}

void RotatingObstacle::StartTurning(int) {
  if (Rotator* r = rotator.Get()) r->SetEnabled(true);
}

}  // namespace rs
