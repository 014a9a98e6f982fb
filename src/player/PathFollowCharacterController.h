#pragma once
// The runner for curving tracks: the SplineFollower on the same object carries it
// along a path at the follow speed, its child the player carrier slides sideways
// inside a lateral window after the finger's horizontal travel (across the path,
// since the carrier turns with the object), and the visible model yaws a little
// toward the side it is moving to. Bounces run back along the path while the
// carrier hops up and down.
#include "platform/assets/DataAsset.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/motion/SplineFollower.h"
#include "platform/scene/MonoSingleton.h"
#include "player/CCSettings.h"
#include "player/ICharacterController.h"

namespace rs {

class GameObject;
class SplinePath;
class Transform;

class PathFollowCharacterController : public MonoSingleton<PathFollowCharacterController>,
                                      public ICharacterController {
 public:
  static void DeclareFields(FieldList<PathFollowCharacterController>& f);

  /// Finds the follower, takes the carrier's start place and gives the follower the
  /// controller's speed; then copies the shared settings over its own values when asked to.
  void Init();
  /// The per-frame step: pointer, lateral target, carrier, yaw.
  void HandLeMovement();

  /// Follow speed becomes movementSpeed.
  void StartMovement() override;
  /// Follow speed becomes 0; steering goes on.
  void StopMovement() override;
  /// Follow speed becomes `speed` (movementSpeed keeps its value).
  void SetMovementSpeed(float speed);
  float GetXPos() const override;
  /// Travels `bounceLenght` back along the path in `bounceTime` while the carrier
  /// rises to the height `bounceHeight` and comes down again; ignored during a bounce.
  void BounceBack(float bounceLenght, float bounceHeight, float bounceTime) override;
  /// Tweens the lateral window to `boundsNew` over `changeTime`; the object stays put.
  void ChangeBounds(Vector2 boundsNew, float changeTime) override;
  /// Follows `newPath` from its start, without any end notice.
  void ChangeFollowPath(SplinePath* newPath);
  /// movementSpeed becomes 0 and both the follower and this controller stop running.
  void Disable() override;

  void Start() override;
  void Update() override;

  // Editor data and run state, in file order.
  DataAssetRef<rs::CCSettings> CCSettings;
  bool _useGlobalCCSettings = false;
  Ref<GameObject> player;       ///< the carrier, a child of this object
  Ref<GameObject> playerModel;  ///< the model that yaws
  float movementSpeed = 1;      ///< follow speed along the path, units per second
  float maxHorizontalSpeed = 0;
  float dragMultiplier = 2;
  Vector2 bounds;               ///< lateral window (x lowest, y highest), carrier's local coordinates
  bool stopMovementOnRelease = false;
  bool rotateOnMovement = false;
  float rotationAmount = 3000;
  float maxRotationDelta = 200;
  Vector2 rotationBounds{-45, 45};
  float mouseStartPos = 0;      ///< pointer x at press, fraction of the screen width
  float xOffset = 0;
  float mouseCurrentPos = 0.5f;
  float playerCurrentPos = 0;   ///< carrier's lateral coordinate at press
  float previousXPos = 0;
  float playerHeight = 0;       ///< target local height of the carrier
  float initialMovementSpeed = 0;
  bool isBouncingBack = false;
  Ref<SplineFollower> splineFollower;  ///< the follower on this object, set by Init

 private:
  Transform* Carrier() const;
  void SetFollowSpeed(float speed);
  void HandleRotation(float dt);
};

}  // namespace rs
