#pragma once
// Turns the character by dragging and walks it forward: a drag of one screen width
// turns it by dragMultiplier degrees from its heading when the finger went down, and
// it walks along its own forward axis, all the time or only while the finger is down.
#include "platform/assets/Fields.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class RotationalCharacterController : public MonoSingleton<RotationalCharacterController> {
 public:
  static void DeclareFields(FieldList<RotationalCharacterController>& f);

  /// Takes the heading and the pointer's place to measure the first drag from.
  void Init();
  /// The per-frame step: heading from the drag, then forward travel.
  void HandLeMovement();

  void Start() override;
  void Update() override;

  float movementSpeed = 3;        ///< units per second along the own forward axis
  float dragMultiplier = 90;      ///< degrees of turn per screen width of finger travel
  bool stopMovementOnRelease = false;  ///< walk only while the pointer is down
  float mouseStartPos = 0;        ///< pointer x at the press, fraction of the screen width
  float mouseCurrentPos = 0;      ///< pointer x now, fraction of the screen width
  float playerCurrentRot = 0;     ///< own yaw at the press, degrees in [0, 360)
};

}  // namespace rs
