#include "levelend/ReviveManager.h"

#include "core/GameManager.h"
#include "gun/GunManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "player/LinearCharacterController.h"
#include "player/Player.h"
#include "presentation/CameraManager.h"

namespace rs {
namespace {
constexpr int kRunCamera = 1;
}  // namespace

RS_REGISTER_COMPONENT(ReviveManager);

void ReviveManager::Start() { Runner(); }

LinearCharacterController* ReviveManager::Runner() {
  if (!_linearCharacterController) _linearCharacterController = LinearCharacterController::Instance();
  return _linearCharacterController.Get();
}

void ReviveManager::Revive(GameState currentState) {
  GunManager* guns = GunManager::Instance();
  // The count disarmed the tier that held the group when the last stickman went; the
  // group may have moved down since, and the refilled group climbs back up, so every
  // tier is armed again, not only the one holding the group now.
  if (guns)
    for (const Ref<Gun>& gun : guns->guns)
      if (gun) gun->isArmed = true;
  LinearCharacterController* runner = Runner();
  const float z = runner ? runner->transform().position().z : 0.0f;
  if (guns)
    for (int i = 0; i < guns->maxCollectableStickmanCount; ++i) guns->AddStickmanToStartGun();

  GameManager* game = GameManager::Instance();
  if (currentState == GameState::LevelEnd) {
    if (runner) Tweens::MoveZ(runner->transform(), z - kStepBack, kStepBackSeconds);
    if (game) game->gameState = GameState::LevelEnd;
    if (CameraManager* cameras = CameraManager::Instance()) cameras->ActivateVirtualCamera(kRunCamera, 0);
  } else if (currentState == GameState::Fail) {
    if (game) game->gameState = GameState::Playing;
  }
  if (runner) runner->Enable();
  StartCoroutine(PlayerBuff());
}

Coroutine ReviveManager::PlayerBuff() {
  Player* player = Player::Instance();
  if (!player) co_return;
  Ref<Player> buffed(player);
  player->DisableCollision();
  co_await Seconds(kBuffSeconds);
  if (Player* p = buffed.Get()) p->EnableCollision();
}

}  // namespace rs
