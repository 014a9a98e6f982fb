#include "presentation/TemporaryUIObject.h"

#include "core/GameManager.h"
#include "gun/GunProgressionSlide.h"
#include "gun/StartStickman.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/LinearCharacterController.h"
#include "presentation/CameraManager.h"

namespace rs {

void TemporaryUIObject::OnPointerDown(const PointerEventData&) {
  if (GameManager* game = GameManager::Instance()) game->StartLevel();
  if (CameraManager* cameras = CameraManager::Instance()) cameras->ActivateVirtualCamera(1, 0);
  if (StartStickman* stickman = StartStickman::Instance())
    if (Animator* animator = stickman->GetComponentInChildren<Animator>()) animator->SetTrigger("Run");
  if (GunProgressionSlide* bar = GunProgressionSlide::Instance()) bar->transform().SetLocalScale(Vector3::one());
  if (LinearCharacterController* runner = LinearCharacterController::Instance()) {
    // The component flag, not Enable(): the runner takes its speed when it first
    // runs, and Enable() before that would restore a speed of 0.
    runner->SetEnabled(true);
    runner->ActivateController();
  }
  // Scaled to nothing, the area no longer catches the pointer.
  transform().SetLocalScale(Vector3::zero());
}

RS_REGISTER_COMPONENT(TemporaryUIObject);

}  // namespace rs
