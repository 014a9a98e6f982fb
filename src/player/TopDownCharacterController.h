#pragma once
// Walks a character over the ground after the on-screen joystick: while the finger
// is down the character turns toward the stick's direction and moves along its
// forward axis at the stick's pull times movementSpeed; when it lifts, it stops at
// once. A marker object (directionIndicator) shows where the stick points.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace rs {

class GameObject;
class Joystick;
class Rigidbody;

class TopDownCharacterController : public Component {
 public:
  static void DeclareFields(FieldList<TopDownCharacterController>& f);

  /// Finds the rigid body, the scene's joystick and the own transform.
  void Init();
  /// movementSpeed ← newSpeed.
  void SetSpeed(float newSpeed);
  /// The per-frame step: marker, heading and velocity from the stick.
  void HandleMovement();
  /// Stops the body and this controller.
  void DisableController();

  void Start() override;
  void Update() override;

  Ref<GameObject> directionIndicator;  ///< the marker placed 2 units toward the stick's direction
  float movementSpeed = 3;             ///< units per second at full pull
  Ref<Rigidbody> _rb;                  ///< the own rigid body (found by Init)
  Ref<Joystick> _joystick;             ///< the scene's joystick (found by Init)
  Ref<GameObject> _transform;          ///< the own object, whose transform moves (set by Init)
  Vector3 _targetPos;                  ///< the point the character turns to, eased toward the marker
};

}  // namespace rs
