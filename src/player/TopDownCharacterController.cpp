/*
 * Steers a rigid body by the joystick: the marker is placed first, then a target point eases
 * toward it, the figure turns to that point and gets a velocity along its new forward axis. The
 * marker follows the stick even with the pointer up, whereas the target moves only while it is
 * down. With no joystick the direction is zero; with no body the figure can still turn.
 */
#include "player/TopDownCharacterController.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Joystick.h"
#include "platform/world/World.h"

namespace rs {
namespace {
// The marker sits just under the character's origin, on the ground.
constexpr float kIndicatorDistance = 2.0f;
constexpr float kIndicatorDrop = -0.98f;
}  // namespace

void TopDownCharacterController::DeclareFields(FieldList<TopDownCharacterController>& f) {
  using C = TopDownCharacterController;
  f.Add("directionIndicator", &C::directionIndicator)
      .Add("movementSpeed", &C::movementSpeed)
      .Add("_rb", &C::_rb)
      .Add("_joystick", &C::_joystick)
      .Add("_transform", &C::_transform)
      .Add("_targetPos", &C::_targetPos);
}

RS_REGISTER_COMPONENT(TopDownCharacterController);

void TopDownCharacterController::Start() { Init(); }

void TopDownCharacterController::Update() { HandleMovement(); }

void TopDownCharacterController::Init() {
  _rb = GetComponent<Rigidbody>();
  _joystick = World::Current().FindObjectOfType<Joystick>();
  _transform = &gameObject();
}

void TopDownCharacterController::SetSpeed(float newSpeed) { movementSpeed = newSpeed; }

void TopDownCharacterController::HandleMovement() {
  Transform& self = _transform ? _transform->transform() : transform();
  const Joystick* stick = _joystick.Get();
  const Vector2 d = stick ? stick->Direction() : Vector2{};
  const Vector3 here = self.position();
  // The stick's y becomes world z: from (1, 1, 4) a direction of (0.5, 0) puts the marker at (2,
  // 0.02, 4).
  const Vector3 marker = here + Vector3{d.x * kIndicatorDistance, kIndicatorDrop, d.y * kIndicatorDistance};
  if (GameObject* indicator = directionIndicator.Get()) indicator->transform().SetPosition(marker);
  Rigidbody* rb = _rb.Get();
  if (Input::GetMouseButton(0)) {
    // At speed 3 a frame of 1/60 s moves the target at most 0.05 units, so the heading swings
    // round gradually.
    _targetPos = Vector3::MoveTowards(_targetPos, {marker.x, here.y, marker.z}, movementSpeed * Time::deltaTime());
    // Turned about the vertical only: the target starts at height 0 and trails the
    // body, so looking straight at it would lean the figure toward the ground.
    const Vector3 level{_targetPos.x, here.y, _targetPos.z};
    // Closer than 0.0001 units the target gives no usable direction, and the last heading stays.
    if ((level - here).SqrMagnitude() > 1e-8f) self.LookAt(level);
    if (rb) rb->SetVelocity(self.forward() * (d.Magnitude() * movementSpeed));
  } else if (rb) {
    rb->SetVelocity(Vector3::zero());
  }
}

void TopDownCharacterController::DisableController() {
  // Zeroed here because HandleMovement, which otherwise stops the body, no longer runs once the
  // controller is off.
  if (Rigidbody* rb = _rb.Get()) rb->SetVelocity(Vector3::zero());
  SetEnabled(false);
}

}  // namespace rs
