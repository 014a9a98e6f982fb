/*
 * Compares the first touch's position with a stored start point and turns a long enough difference
 * into direction flags. The flags are cleared before any early return, so a swipe is visible until
 * the next HandleSwipe and no longer.
 */
#include "player/SwipeInputManager.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/input/Input.h"

namespace rs {
namespace {
// A start closer than this to the origin counts as no start at all.
constexpr float kNoStartSqr = 1e-10f;
}  // namespace

void SwipeInputManager::DeclareFields(FieldList<SwipeInputManager>& f) {
  using C = SwipeInputManager;
  f.Add("SwipingLeft", &C::SwipingLeft)
      .Add("SwipingRight", &C::SwipingRight)
      .Add("SwipingUp", &C::SwipingUp)
      .Add("SwipingDown", &C::SwipingDown)
      .Add("swipingDetectSensitivity", &C::swipingDetectSensitivity)
      .Add("swiping", &C::swiping)
      .Add("startInputTouch", &C::startInputTouch)
      .Add("swipingDelta", &C::swipingDelta);
}

RS_REGISTER_COMPONENT(SwipeInputManager);

void SwipeInputManager::Update() { HandleSwipe(); }

void SwipeInputManager::Reset() {
  startInputTouch = Vector2::zero();
  swiping = false;
  swipingDelta = Vector2::zero();
}

void SwipeInputManager::HandleSwipe() {
  SwipingLeft = SwipingRight = SwipingUp = SwipingDown = false;
  // Without a touch there is nothing to measure, whatever a vanished touch left behind.
  if (Input::touchCount() == 0) {
    swipingDelta = Vector2::zero();
    return;
  }
  const Touch touch = Input::GetTouch(0);
  if (touch.phase == TouchPhase::Began) {
    swiping = true;
    startInputTouch = touch.position;
  }
  // Resetting ahead of the measurement leaves swiping false, so whatever the finger travelled in
  // its lifting frame gives a zero delta.
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) Reset();

  swipingDelta = Vector2::zero();
  if (startInputTouch.SqrMagnitude() >= kNoStartSqr && swiping) swipingDelta = touch.position - startInputTouch;
  // The length of the whole travel is tested, not each axis: at sensitivity 100, (80, -70) is
  // about 106 long and sets right and down, while a travel of exactly 100 is still too short.
  if (swipingDelta.Magnitude() <= swipingDetectSensitivity) return;

  startInputTouch = touch.position;
  if (swipingDelta.x < 0) SwipingLeft = true;
  else if (swipingDelta.x > 0) SwipingRight = true;
  if (swipingDelta.y < 0) SwipingDown = true;
  else if (swipingDelta.y > 0) SwipingUp = true;
}

}  // namespace rs
