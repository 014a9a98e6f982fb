#pragma once
// Reads swipes of the first touch: each time the finger has travelled more than
// swipingDetectSensitivity pixels from where the last swipe (or the touch) began,
// the direction flags of that travel are set for one frame and the measurement
// starts again from there, so a long drag swipes repeatedly.
#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class SwipeInputManager : public MonoSingleton<SwipeInputManager> {
 public:
  static void DeclareFields(FieldList<SwipeInputManager>& f);

  /// Forgets the touch being measured.
  void Reset();
  /// The per-frame step: clears the flags and measures the first touch.
  void HandleSwipe();

  void Update() override;

  // The swipe of this frame; a diagonal swipe sets one horizontal and one vertical flag.
  bool SwipingLeft = false;
  bool SwipingRight = false;
  bool SwipingUp = false;
  bool SwipingDown = false;
  float swipingDetectSensitivity = 100;  ///< screen pixels of travel that make a swipe
  bool swiping = false;                  ///< a touch is being measured
  Vector2 startInputTouch;               ///< where the measurement began, pixels ((0, 0): nowhere)
  Vector2 swipingDelta;                  ///< travel since startInputTouch this frame
};

}  // namespace rs
