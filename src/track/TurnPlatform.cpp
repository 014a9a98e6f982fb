/*
 * Prepares the platform's rewards on creation and enables its rotator when the level-start event
 * fires. The rewards are activated even without a GameManager, but the rotator then gets no start
 * signal from here.
 */
#include "track/TurnPlatform.h"

#include "core/GameManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "track/IBreakeReward.h"

namespace rs {

void TurnPlatform::DeclareFields(FieldList<TurnPlatform>& f) {
  f.Add("rotator", &TurnPlatform::rotator).Add("breakeRewards", &TurnPlatform::breakeRewards);
}

RS_REGISTER_COMPONENT(TurnPlatform);

void TurnPlatform::Awake() {
  IBreakeReward::ActivateAll(breakeRewards);
  if (GameManager* game = GameManager::Instance()) game->OnLevelStarted.Add(this, &TurnPlatform::StartTurning);
}

void TurnPlatform::StartTurning(int) {
  if (Rotator* r = rotator.Get()) r->SetEnabled(true);
}

}  // namespace rs
