/*
 * Funnels the changes other than the reset to Standby through Set, and the questions through Is.
 * The GameManager is looked up on every call, so nothing is cached across scene loads. No order is
 * enforced: any state can follow any other.
 */
#include "core/StateMachine.h"

#include "core/GameManager.h"

namespace rs {

bool StateMachine::Is(GameState state) {
  GameManager* gm = GameManager::Instance();
  return gm && gm->gameState == state;
}

void StateMachine::Set(GameState state) {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState != state) gm->gameState = state;
}

bool StateMachine::isGamePlaying() { return Is(GameState::Playing); }
bool StateMachine::isGameSucceed() { return Is(GameState::Success); }
bool StateMachine::isGameFailed() { return Is(GameState::Fail); }

void StateMachine::Initialize() {
  if (GameManager* gm = GameManager::Instance()) gm->gameState = GameState::Standby;
}
void StateMachine::StartGame() { Set(GameState::Playing); }
void StateMachine::EnterLevelEnd() { Set(GameState::LevelEnd); }
void StateMachine::SuccessGame() { Set(GameState::Success); }
void StateMachine::FailGame() { Set(GameState::Fail); }

}  // namespace rs
