/*
 * Hooks the derived object's actions to the level's events; without a GameManager at Start,
 * nothing is subscribed.
 */
#include "track/TimeSensitiveActionObject.h"

#include "core/GameManager.h"

namespace rs {

void TimeSensitiveActionObject::Start() {
  if (GameManager* game = GameManager::Instance()) {
    game->OnLevelStarted.Add(this, &TimeSensitiveActionObject::StartAction);
    game->OnLevelFinished.Add(this, &TimeSensitiveActionObject::StopAction);
  }
}

}  // namespace rs
