#pragma once
// Pointer events of the screen widgets. The event system finds the topmost
// widget under touch 0 and hands each event to the nearest object, from the hit
// widget up through its parents, that has a handler for it; every enabled
// handler component on that object receives it.
//
//   class HoldButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
//     void OnPointerDown(const PointerEventData& e) override { held = true; }
//     void OnPointerUp(const PointerEventData& e) override { held = false; }
//   };
#include "platform/math/Math.h"

namespace rs {

class GameObject;

/// One pointer event. Valid only during the call.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       ///< screen pixels now
  Vector2 pressPosition;  ///< where the press began
  Vector2 delta;          ///< movement since the last frame
  GameObject* hit = nullptr;      ///< the object of the widget under the pointer, if any
  GameObject* pressed = nullptr;  ///< the object that took the press, if any
};

/// The pointer went down over this object (or a child without a handler of its own).
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

/// The pointer that went down here came up, wherever it is now.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

/// Down and up both over this object: a tap.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

/// The pointer that went down here moved (every frame it moves, until it comes up).
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace rs
