#pragma once
// What track objects and services may ask of whichever controller runs the player:
// the runner on a straight track or the one that follows a path.
#include "platform/math/Math.h"

namespace rs {

class ICharacterController {
 public:
  virtual ~ICharacterController() = default;
  /// Forward speed becomes 0; steering goes on.
  virtual void StopMovement() = 0;
  /// Forward speed returns to the controller's initial speed.
  virtual void StartMovement() = 0;
  /// One jump back by `bounceLenght` units (negative: forward), `bounceHeight` high,
  /// lasting `bounceTime` seconds; forward travel pauses for the jump.
  virtual void BounceBack(float bounceLenght, float bounceHeight, float bounceTime) = 0;
  /// Moves the lateral window to `newBounds` (lowest, highest) over `changeTime` seconds.
  virtual void ChangeBounds(Vector2 newBounds, float changeTime) = 0;
  /// The carrier's local lateral coordinate.
  virtual float GetXPos() const = 0;
  /// Forward speed becomes 0 and the controller stops running.
  virtual void Disable() = 0;
};

}  // namespace rs
