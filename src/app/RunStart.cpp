/*
 * When the game scene loads, a listener puts a RunStart component into it. Its Update polls the
 * first touch and calls StartRun, which starts the level, triggers the run animation and activates
 * the controller. A successful start switches the object off, so polling ends for that scene.
 */
#include "app/RunStart.h"

#include "core/GameManager.h"
#include "core/StateMachine.h"
#include "platform/Animator.h"
#include "platform/Ascii.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/World.h"
#include "player/LinearCharacterController.h"
#include "player/Player.h"

namespace rs {

void RunStart::AttachOnLoad() {
  static bool attached = false;
  // A second listener would create two RunStart objects per load.
  if (attached) return;
  attached = true;
  SceneManager::sceneLoaded().Add([](const std::string& name) {
    if (!ascii::EqualsIgnoreCase(name, "Game") || !World::HasCurrent()) return;
    World::Current().CreateObject("Run Start")->AddComponent<RunStart>();
  });
}

bool RunStart::StartRun() {
  GameManager* gm = GameManager::Instance();
  // Checked before anything changes, so a refused call touches neither animator nor runner.
  if (!gm || gm->gameState != GameState::Standby) return false;
  gm->StartLevel();
  if (Player* player = Player::Instance())
    if (auto* animator = player->GetComponentInChildren<Animator>()) animator->SetTrigger("Run");
  if (LinearCharacterController* runner = LinearCharacterController::Instance()) {
    // The component flag, not Enable(): the controller has not taken its speed yet.
    runner->SetEnabled(true);
    runner->ActivateController();
  }
  return true;
}

void RunStart::Update() {
  if (Input::touchCount() == 0 || Input::GetTouch(0).phase != TouchPhase::Began) return;
  if (EventSystem::IsPointerOverWidget()) return;
  // After a refused start the object stays active and a later touch tries again.
  if (StartRun()) gameObject().SetActive(false);
}

}  // namespace rs
