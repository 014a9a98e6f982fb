/*
 * Works out the yaw from the heading and pointer place stored at the press instead of adding up
 * small turns, so the angle depends only on where the finger is now. Steering comes before
 * walking, so the step already follows the new forward axis.
 */
#include "player/RotationalCharacterController.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace rs {
void RotationalCharacterController::DeclareFields(FieldList<RotationalCharacterController>& f) {
  using C = RotationalCharacterController;
  f.Add("movementSpeed", &C::movementSpeed)
      .Add("dragMultiplier", &C::dragMultiplier)
      .Add("stopMovementOnRelease", &C::stopMovementOnRelease)
      .Add("mouseStartPos", &C::mouseStartPos)
      .Add("mouseCurrentPos", &C::mouseCurrentPos)
      .Add("playerCurrentRot", &C::playerCurrentRot);
}

RS_REGISTER_COMPONENT(RotationalCharacterController);

void RotationalCharacterController::Start() { Init(); }

void RotationalCharacterController::Update() { HandLeMovement(); }

void RotationalCharacterController::Init() {
  playerCurrentRot = transform().localEulerAngles().y;
  mouseStartPos = Screen::FractionOfWidth(Input::mousePosition().x);
}

void RotationalCharacterController::HandLeMovement() {
  Transform& self = transform();
  const float step = movementSpeed * Time::deltaTime();
  // Storing both values again keeps the heading from jumping: in the press frame the drag below
  // measures 0.
  if (Input::GetMouseButtonDown(0)) {
    playerCurrentRot = self.localEulerAngles().y;
    mouseStartPos = Screen::FractionOfWidth(Input::mousePosition().x);
  }
  if (Input::GetMouseButton(0)) {
    mouseCurrentPos = Screen::FractionOfWidth(Input::mousePosition().x);
    // Pressed at yaw 350 and dragged from 0.25 to 0.75 with dragMultiplier 90, this gives 350 +
    // 0.5 × 90 = 395, the same heading as 35.
    self.SetLocalRotation(Quaternion::Euler(0, playerCurrentRot + (mouseCurrentPos - mouseStartPos) * dragMultiplier, 0));
    if (stopMovementOnRelease) self.SetPosition(self.position() + self.forward() * step);
  }
  if (!stopMovementOnRelease) self.SetPosition(self.position() + self.forward() * step);
}

}  // namespace rs
