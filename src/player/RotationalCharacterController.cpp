#include "player/RotationalCharacterController.h"

#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace rs {
namespace {
// Pointer x as a fraction of the screen width.
float PointerFraction() {
  const int width = Screen::width();
  return width > 0 ? Input::mousePosition().x / float(width) : 0.5f;
}
}  // namespace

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
  mouseStartPos = PointerFraction();
}

void RotationalCharacterController::HandLeMovement() {
  Transform& self = transform();
  const float step = movementSpeed * Time::deltaTime();
  if (Input::GetMouseButtonDown(0)) {
    playerCurrentRot = self.localEulerAngles().y;
    mouseStartPos = PointerFraction();
  }
  if (Input::GetMouseButton(0)) {
    mouseCurrentPos = PointerFraction();
    self.SetLocalRotation(Quaternion::Euler(0, playerCurrentRot + (mouseCurrentPos - mouseStartPos) * dragMultiplier, 0));
    if (stopMovementOnRelease) self.SetPosition(self.position() + self.forward() * step);
  }
  if (!stopMovementOnRelease) self.SetPosition(self.position() + self.forward() * step);
}

}  // namespace rs
