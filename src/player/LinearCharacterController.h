#pragma once
// The runner: its object travels forward along +z by itself, its child the player
// carrier slides sideways inside a lateral window after the finger's horizontal
// travel, and the visible model yaws a little toward the side it is moving to.
// Track objects make it hop back (or forward) with BounceBack.
#include "platform/assets/DataAsset.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Ease.h"
#include "platform/math/Math.h"
#include "platform/scene/MonoSingleton.h"
#include "player/CCSettings.h"
#include "player/ICharacterController.h"

namespace rs {

class GameObject;
class Transform;

class LinearCharacterController : public MonoSingleton<LinearCharacterController>, public ICharacterController {
 public:
  static void DeclareFields(FieldList<LinearCharacterController>& f);

  /// Takes the carrier's start place and the speed to come back to; copies the shared
  /// settings over the controller's own values when asked to.
  void Init();
  /// The per-frame step: finger, lateral target, carrier, forward travel, yaw.
  void HandLeMovement();
  /// Turns the model toward the side the carrier moves to (when rotateOnMovement).
  void HandleRotation();

  void StopMovement() override;
  void StartMovement() override;
  /// Forward speed becomes 0 and the per-frame step stops.
  void Disable() override;
  /// The per-frame step runs again, at initialMovementSpeed.
  void Enable();
  /// Follows a touch that began while the controller was not yet running (the press
  /// that started the level). With no touch down nothing changes.
  void ActivateController();
  float GetXPos() const override;

  void BounceBack(float bounceLenght, float bounceHeight, float bounceTime) override;
  /// The same jump with an out-sine ease; the curve is not used.
  void BounceBack(float bounceLenght, float bounceHeight, float bounceTime, const AnimationCurve& curve);
  void ChangeBounds(Vector2 boundsNew, float changeTime) override;
  /// Moves the object laterally to `center` over `changeTime` (the carrier keeps its
  /// world place meanwhile) and the window to ±lenght / 2 around it.
  void ChangeBounds(float center, float lenght, float changeTime);
  /// Tweens the carrier's target height to `newHeight` over `changeTime`, linearly.
  void ChangePlayerHeight(float newHeight, float changeTime);

  /// The lateral window on a road `roadWidth` wide centred on x = 0: the carrier keeps
  /// kRoadEdgeClearance from each edge, which gives ±3.3 on the standard road of 8.
  static Vector2 BoundsOnRoad(float roadWidth);
  /// Units between the carrier's centre and the road's edge at the end of the window.
  static constexpr float kRoadEdgeClearance = 0.7f;

  /// Fits the window to the level's road, then Init.
  void Start() override;
  void Update() override;

  // Editor data and run state, in file order.
  DataAssetRef<rs::CCSettings> CCSettings;
  bool _useGlobalCCSettings = false;
  Ref<GameObject> player;       ///< the carrier, a child of this object
  Ref<GameObject> playerModel;  ///< the model that yaws
  float movementSpeed = 1;
  float maxHorizontalSpeed = 0;
  float dragMultiplier = 2;
  bool stopMovementOnRelease = false;
  Vector2 bounds;               ///< lateral window (x lowest, y highest), carrier's local coordinates
  bool rotateOnMovement = false;
  float rotationAmount = 3000;
  float maxRotationDelta = 200;
  Vector2 rotationBounds{-45, 45};
  float mouseStartPos = 0.5f;   ///< finger x at touch start, fraction of the screen width
  float xOffset = 0;
  float mouseCurrentPos = 0.5f;
  float playerCurrentPos = 0;   ///< carrier's lateral coordinate at touch start
  float previousXPos = 0;
  float playerHeight = 0;
  float initialMovementSpeed = 0;
  bool isPressedOnScreen = false;
  bool isBouncingBack = false;

 private:
  void Bounce(float bounceLenght, float bounceHeight, float bounceTime, Ease ease);
  Transform* Carrier() const;
  /// On a level that gives its road width, the window comes from it; elsewhere
  /// (scenes without a level) the window set on the controller stays.
  void FitBoundsToRoad();
  float speedBeforeBounce_ = 0;
};

}  // namespace rs
