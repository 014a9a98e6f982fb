/*
 * Turns touch 0 into the sideways place of the carrier while the controller's own object travels
 * along +z. Each Update goes through HandLeMovement, which anchors a new touch, moves the carrier
 * toward a clamped target, advances the object and then turns the model. The other methods mostly
 * steer this step by changing the fields it reads (movementSpeed, bounds, xOffset, playerHeight),
 * at once or through tweens. Start must fit the window and run Init before the first step, because
 * the target is built from the carrier's starting place.
 */
#include "player/LinearCharacterController.h"

#include <algorithm>

#include "core/Level.h"
#include "core/LevelManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "player/RunnerYaw.h"

namespace rs {
namespace {
constexpr Vector3 kForward{0, 0, 1};
constexpr Vector3 kBack{0, 0, -1};
}  // namespace

void LinearCharacterController::DeclareFields(FieldList<LinearCharacterController>& f) {
  using C = LinearCharacterController;
  f.Add("CCSettings", &C::CCSettings)
      .Add("_useGlobalCCSettings", &C::_useGlobalCCSettings)
      .Add("player", &C::player)
      .Add("playerModel", &C::playerModel)
      .Add("movementSpeed", &C::movementSpeed)
      .Add("maxHorizontalSpeed", &C::maxHorizontalSpeed)
      .Add("dragMultiplier", &C::dragMultiplier)
      .Add("stopMovementOnRelease", &C::stopMovementOnRelease)
      .Add("bounds", &C::bounds)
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
      .Add("isPressedOnScreen", &C::isPressedOnScreen)
      .Add("isBouncingBack", &C::isBouncingBack);
}

// Null while no player is set; callers check for it, so a controller without a carrier skips its
// movement step.
Transform* LinearCharacterController::Carrier() const { return player ? &player->transform() : nullptr; }

void LinearCharacterController::Start() {
  FitBoundsToRoad();
  Init();
}

Vector2 LinearCharacterController::BoundsOnRoad(float roadWidth) {
  // A road narrower than twice the clearance gives a window of zero width at the centre. Without
  // the max, the lowest bound would end up above the highest.
  const float half = std::max(0.0f, roadWidth * 0.5f - kRoadEdgeClearance);
  return {-half, half};
}

void LinearCharacterController::FitBoundsToRoad() {
  LevelManager* levels = LevelManager::Instance();
  const Level* level = levels ? levels->currentLevel.Get() : nullptr;
  if (level && level->roadWidth > 0) bounds = BoundsOnRoad(level->roadWidth);
}

void LinearCharacterController::Update() { HandLeMovement(); }

void LinearCharacterController::Init() {
  if (Transform* carrier = Carrier()) {
    playerCurrentPos = carrier->localPosition().x;
    playerHeight = carrier->localPosition().y;
  }
  // The controller's own speed, taken before the shared settings land: starting and
  // enabling later come back to it.
  initialMovementSpeed = movementSpeed;
  // The copy replaces movementSpeed but not initialMovementSpeed. With an own speed of 5 and a
  // shared one of 8, the run begins at 8 and StartMovement later sets 5.
  if (_useGlobalCCSettings && CCSettings) CCSettings->CopyTo(*this);
}

void LinearCharacterController::HandLeMovement() {
  Transform* carrier = Carrier();
  if (!carrier) return;
  const float dt = Time::deltaTime();
  Transform& self = transform();

  if (Input::touchCount() > 0) {
    const Touch touch = Input::GetTouch(0);
    // A touch that goes down on a widget (a button, an open dialog) is the widget's and
    // never steers; the start area's touch is handed over by ActivateController.
    if (touch.phase == TouchPhase::Began && !EventSystem::TouchBeganOnWidget()) {
      Log::Info("Began");
      // The press is remembered across frames, so a touch refused here stays ignored for as long
      // as it is held, unless ActivateController takes it over.
      isPressedOnScreen = true;
      mouseStartPos = Screen::FractionOfWidth(touch.position.x);
      playerCurrentPos = carrier->localPosition().x;
    }
    if (isPressedOnScreen) {
      // With dragMultiplier 2, a finger going from 0.4 to 0.65 sends a carrier that stood at 1
      // toward 1.5. The value stays after the finger lifts, so the carrier still glides on to its
      // last target.
      mouseCurrentPos = Screen::FractionOfWidth(touch.position.x);
      if (stopMovementOnRelease) self.SetPosition(self.position() + kForward * (movementSpeed * dt));
    }
    // Cleared only after the position was read, so the last movement of the finger still counts.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) isPressedOnScreen = false;
  }

  // Steering by displacement: a screen width of finger travel is dragMultiplier units,
  // counted from where the carrier was when the touch began.
  const float target = Mathf::Clamp(xOffset + playerCurrentPos + (mouseCurrentPos - mouseStartPos) * dragMultiplier,
                                    bounds.x, bounds.y);
  // One speed limit for the lateral, vertical and depth corrections together.
  carrier->SetLocalPosition(
      Vector3::MoveTowards(carrier->localPosition(), {target, playerHeight, 0}, maxHorizontalSpeed * dt));

  // Counterpart of the step in the touch branch: stopMovementOnRelease picks one of the two, so
  // the object never advances twice in a frame.
  if (!stopMovementOnRelease) self.SetPosition(self.position() + kForward * (movementSpeed * dt));
  // Runs after the carrier has moved, so the yaw answers to this frame's slide.
  HandleRotation();
}

void LinearCharacterController::HandleRotation() {
  if (!rotateOnMovement) return;
  Transform* carrier = Carrier();
  if (!carrier) return;
  const float x = carrier->localPosition().x;
  const float dt = Time::deltaTime();
  if (playerModel) {
    // The yaw is worked out from the distance slid since the last call, not from the place in the
    // window. RotateTowards then limits the turn: at maxRotationDelta 200 and 60 frames per
    // second, about 3.3 degrees a frame.
    const float yaw = RunnerYaw::Target(x - previousXPos, rotationAmount, dt, rotationBounds);
    Transform& model = playerModel->transform();
    model.SetLocalRotation(
        Quaternion::RotateTowards(model.localRotation(), Quaternion::Euler(0, yaw, 0), maxRotationDelta * dt));
  }
  // Stored even without a model, so the next difference spans one call.
  previousXPos = x;
}

void LinearCharacterController::StopMovement() { movementSpeed = 0; }

void LinearCharacterController::StartMovement() { movementSpeed = initialMovementSpeed; }

void LinearCharacterController::Disable() {
  movementSpeed = 0;
  SetEnabled(false);
}

void LinearCharacterController::Enable() {
  movementSpeed = initialMovementSpeed;
  SetEnabled(true);
}

void LinearCharacterController::ActivateController() {
  if (Input::touchCount() == 0) return;
  const Touch touch = Input::GetTouch(0);
  // Sets the same anchors as a touch that begins in HandLeMovement, because the Began phase of
  // this one may already be over. The next HandLeMovement reads the finger's current place, so the
  // carrier starts from where it stands instead of jumping.
  isPressedOnScreen = true;
  mouseStartPos = Screen::FractionOfWidth(touch.position.x);
  if (Transform* carrier = Carrier()) playerCurrentPos = carrier->localPosition().x;
}

float LinearCharacterController::GetXPos() const {
  Transform* carrier = Carrier();
  return carrier ? carrier->localPosition().x : 0.0f;
}

void LinearCharacterController::BounceBack(float bounceLenght, float bounceHeight, float bounceTime) {
  Bounce(bounceLenght, bounceHeight, bounceTime, Ease::Linear);
}

void LinearCharacterController::BounceBack(float bounceLenght, float bounceHeight, float bounceTime,
                                           const AnimationCurve&) {
  Bounce(bounceLenght, bounceHeight, bounceTime, Ease::OutSine);
}

void LinearCharacterController::Bounce(float bounceLenght, float bounceHeight, float bounceTime, Ease ease) {
  // A second bounce during the first is ignored; it would save the paused speed of 0 as the one to
  // return to.
  if (isBouncingBack) return;
  isBouncingBack = true;
  speedBeforeBounce_ = movementSpeed;
  movementSpeed = 0;
  // The landing point is fixed now: from z = 20, a bounceLenght of 5 lands at 15 and one of -5 at
  // 25. HandLeMovement keeps running meanwhile, but with a speed of 0 its forward step adds
  // nothing to the tweened position.
  Transform& self = transform();
  // The tween dies with this object, so the callback never outlives the controller.
  Tweens::Jump(self, self.position() + kBack * bounceLenght, bounceHeight, 1, bounceTime)
      .SetEase(ease)
      .OnComplete([this] {
        isBouncingBack = false;
        movementSpeed = speedBeforeBounce_;
      });
}

void LinearCharacterController::ChangeBounds(Vector2 boundsNew, float changeTime) {
  // Splits the window into a centre for the object and a width for the carrier: (-1, 3) becomes
  // centre 1 and length 4, so the object slides to x = 1 and the local window ends at ±2.
  ChangeBounds((boundsNew.x + boundsNew.y) * 0.5f, boundsNew.y - boundsNew.x, changeTime);
}

void LinearCharacterController::ChangeBounds(float center, float lenght, float changeTime) {
  const Vector2 from = bounds;
  // While the object slides sideways the offset holds the carrier's world place.
  Tweens::MoveX(transform(), center, changeTime).OnUpdate([this] { xOffset = -transform().position().x; });
  Tweens::Vector2Value(from, {-lenght * 0.5f, lenght * 0.5f}, changeTime, [this](Vector2 v) { bounds = v; })
      .SetTarget(this);
}

void LinearCharacterController::ChangePlayerHeight(float newHeight, float changeTime) {
  // Only the field is tweened. HandLeMovement pulls the carrier toward it within
  // maxHorizontalSpeed, so a slow limit makes the carrier lag behind the tween.
  Tweens::FloatTo(
      this, [this] { return playerHeight; }, [this](float v) { playerHeight = v; }, newHeight, changeTime)
      .SetEase(Ease::Linear);
}

RS_REGISTER_COMPONENT(LinearCharacterController);

}  // namespace rs
