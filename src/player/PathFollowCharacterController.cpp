/*
 * Steers a carrier sideways while a SplineFollower on the same object carries it along a path.
 * This class never moves its own object: forward travel is controlled through the follower's
 * speed, direction and path. Init has to find the follower first, since SetFollowSpeed does
 * nothing without one. After that, each Update reads the pointer, moves the carrier inside bounds
 * and turns the model, while bounces and window changes run as tweens on the fields that this step
 * reads.
 */
#include "player/PathFollowCharacterController.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/motion/SplinePath.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "player/RunnerYaw.h"

namespace rs {
void PathFollowCharacterController::DeclareFields(FieldList<PathFollowCharacterController>& f) {
  using C = PathFollowCharacterController;
  f.Add("CCSettings", &C::CCSettings)
      .Add("_useGlobalCCSettings", &C::_useGlobalCCSettings)
      .Add("player", &C::player)
      .Add("playerModel", &C::playerModel)
      .Add("movementSpeed", &C::movementSpeed)
      .Add("maxHorizontalSpeed", &C::maxHorizontalSpeed)
      .Add("dragMultiplier", &C::dragMultiplier)
      .Add("bounds", &C::bounds)
      .Add("stopMovementOnRelease", &C::stopMovementOnRelease)
      .Add("rotateOnMovement", &C::rotateOnMovement)
      .Add("rotationAmount", &C::rotationAmount)
      .Add("maxRotationDelta", &C::maxRotationDelta)
      .Add("rotationBounds", &C::rotationBounds)
      .Add("mouseStartPos", &C::mouseStartPos)
      .Add("xOffset", &C::xOffset)
      .Add("mouseCurrentPos", &C::mouseCurrentPos)
      .Add("playerCurrentPos", &C::playerCurrentPos)
      .Add("previousXPos", &C::previousXPos)
      .Add("playerHeight", &C::playerHeight)
      .Add("initialMovementSpeed", &C::initialMovementSpeed)
      .Add("isBouncingBack", &C::isBouncingBack)
      .Add("splineFollower", &C::splineFollower);
}

Transform* PathFollowCharacterController::Carrier() const { return player ? &player->transform() : nullptr; }

void PathFollowCharacterController::SetFollowSpeed(float speed) {
  if (splineFollower) splineFollower->followSpeed = speed;
}

void PathFollowCharacterController::Start() { Init(); }

void PathFollowCharacterController::Update() { HandLeMovement(); }

void PathFollowCharacterController::Init() {
  // Replaces whatever the declared field held, and comes before SetFollowSpeed so that the speed
  // reaches the follower.
  splineFollower = GetComponent<SplineFollower>();
  if (Transform* carrier = Carrier()) {
    playerCurrentPos = carrier->localPosition().x;
    playerHeight = carrier->localPosition().y;
  }
  mouseStartPos = 0.5f;
  // The follower and the speed to come back to take the controller's own value,
  // before the shared settings land.
  SetFollowSpeed(movementSpeed);
  initialMovementSpeed = movementSpeed;
  if (_useGlobalCCSettings && CCSettings) CCSettings->CopyTo(*this);
}

void PathFollowCharacterController::HandLeMovement() {
  Transform* carrier = Carrier();
  if (!carrier) return;
  const float dt = Time::deltaTime();

  // The press sets both anchors before the target is computed, so in its first frame the finger
  // has travelled nothing and the carrier does not jump.
  if (Input::GetMouseButtonDown(0)) {
    if (stopMovementOnRelease) StartMovement();
    playerCurrentPos = carrier->localPosition().x;
    mouseStartPos = Screen::FractionOfWidth(Input::mousePosition().x);
  }
  float target;
  if (Input::GetMouseButton(0)) {
    // Steering by displacement, counted from where the carrier was at the press.
    mouseCurrentPos = Screen::FractionOfWidth(Input::mousePosition().x);
    // With dragMultiplier 2, a finger that moved from 0.5 to 0.75 puts the target half a unit to
    // the right of where the carrier stood at the press.
    target = xOffset + playerCurrentPos + (mouseCurrentPos - mouseStartPos) * dragMultiplier;
  } else {
    // Without a finger the carrier is only kept inside the window.
    target = carrier->localPosition().x;
  }
  // The clamp holds without a finger too: if the window shrinks to ±2 around a carrier at 2.5, the
  // carrier is drawn back to 2 at the limited speed.
  target = Mathf::Clamp(target, bounds.x, bounds.y);
  // One speed limit for the lateral, vertical and depth corrections together.
  carrier->SetLocalPosition(
      Vector3::MoveTowards(carrier->localPosition(), {target, playerHeight, 0}, maxHorizontalSpeed * dt));
  // Pairs with the StartMovement at the press: in this mode the follower travels only while the
  // pointer is held.
  if (Input::GetMouseButtonUp(0) && stopMovementOnRelease) StopMovement();
  HandleRotation(dt);
}

void PathFollowCharacterController::HandleRotation(float dt) {
  if (!rotateOnMovement) return;
  // Relies on the carrier check in HandLeMovement, so any other caller must make sure that a
  // carrier exists.
  const float x = Carrier()->localPosition().x;
  if (playerModel) {
    const float yaw = RunnerYaw::Target(x - previousXPos, rotationAmount, dt, rotationBounds);
    Transform& model = playerModel->transform();
    // Only the yaw is steered: whatever pitch and roll the model has stay.
    const Vector3 euler = model.localEulerAngles();
    model.SetLocalRotation(Quaternion::RotateTowards(model.localRotation(), Quaternion::Euler(euler.x, yaw, euler.z),
                                                     maxRotationDelta * dt));
  }
  // Kept up to date without a model as well, so that one set later does not start from an old
  // displacement.
  previousXPos = x;
}

void PathFollowCharacterController::StartMovement() { SetFollowSpeed(movementSpeed); }

// Leaves movementSpeed alone, which is what lets StartMovement bring the travel back.
void PathFollowCharacterController::StopMovement() { SetFollowSpeed(0); }

void PathFollowCharacterController::SetMovementSpeed(float speed) { SetFollowSpeed(speed); }

float PathFollowCharacterController::GetXPos() const {
  Transform* carrier = Carrier();
  return carrier ? carrier->localPosition().x : 0.0f;
}

void PathFollowCharacterController::BounceBack(float bounceLenght, float bounceHeight, float bounceTime) {
  // A bounce during a bounce would save the backward speed and a half-raised height as the values
  // to restore, so it is dropped.
  if (isBouncingBack) return;
  const float heightBefore = playerHeight;
  const float speedBefore = movementSpeed;
  isBouncingBack = true;
  if (splineFollower) splineFollower->direction = SplineDirection::Backward;
  // Backward at the speed that covers the length in the bounce's time.
  movementSpeed = bounceLenght / bounceTime;
  SetFollowSpeed(movementSpeed);

  // The hop changes playerHeight rather than the carrier itself, since HandLeMovement pulls the
  // carrier back to that height every frame.
  auto getHeight = [this] { return playerHeight; };
  auto setHeight = [this](float v) { playerHeight = v; };
  const float half = bounceTime * 0.5f;
  // The tweens and the sequence belong to this controller: they die with it, so the
  // callbacks never outlive it.
  Tweens::NewSequence()
      .Append(Tweens::FloatTo(this, getHeight, setHeight, bounceHeight, half).SetEase(Ease::OutSine))
      .Append(Tweens::FloatTo(this, getHeight, setHeight, heightBefore, half).SetEase(Ease::InSine))
      .SetTarget(this)
      .OnComplete([this, speedBefore] {
        // Undoes the changes made at the start. The old speed was captured by value, because the
        // local variable is gone by the time the sequence ends.
        if (splineFollower) splineFollower->direction = SplineDirection::Forward;
        movementSpeed = speedBefore;
        SetFollowSpeed(speedBefore);
        isBouncingBack = false;
      });
}

void PathFollowCharacterController::ChangeBounds(Vector2 boundsNew, float changeTime) {
  // Only the window moves here, and the object stays under the follower's control. The bounds may
  // therefore lie unevenly around zero, and xOffset is not touched.
  Tweens::Vector2To(
      this, [this] { return bounds; }, [this](Vector2 v) { bounds = v; }, boundsNew, changeTime);
}

void PathFollowCharacterController::ChangeFollowPath(SplinePath* newPath) {
  if (newPath) Log::Info(newPath->gameObject().name());
  if (!splineFollower) return;
  // The path is set before the distance, so that the zero applies to the new path and the runner
  // begins at its start. A null path skips only the log and is still passed on.
  splineFollower->SetSpline(newPath);
  splineFollower->SetDistance(0);
}

void PathFollowCharacterController::Disable() {
  movementSpeed = 0;
  // The follower is a component of its own and keeps its followSpeed, so turning off just this
  // controller would leave the object travelling.
  if (splineFollower) splineFollower->SetEnabled(false);
  SetEnabled(false);
}

RS_REGISTER_COMPONENT(PathFollowCharacterController);

}  // namespace rs
