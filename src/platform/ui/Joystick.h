#pragma once
// A fixed on-screen stick. The object carries the base ring (a RectTransform and an
// Image that catches the pointer); `handle` is a child image anchored at the base's
// centre. Pressing or dragging on the base pulls the handle toward the finger, kept
// inside the ring; lifting the finger drops it back to the centre.
//
//   Direction() is the handle's pull: each component in [-1, 1], length at most 1,
//   (0, 0) at rest and while the pull is within deadZone of the centre.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace rs {

class Joystick : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
 public:
  static void DeclareFields(FieldList<Joystick>& f);

  Ref<RectTransform> handle;  ///< the knob, a child anchored at the base's centre
  float handleRange = 1.0f;   ///< how far the knob may travel, as a fraction of the base radius
  float deadZone = 0.0f;      ///< pulls shorter than this (0..1 of the radius) read as none

  /// The pull, length at most 1.
  Vector2 Direction() const { return input_; }
  /// The pull's x, -1 (left) .. 1 (right).
  float Horizontal() const { return input_.x; }
  /// The pull's y, -1 (down) .. 1 (up).
  float Vertical() const { return input_.y; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  /// A stick switched off mid-drag gets no release: it lets go here.
  void OnDisable() override;

 private:
  void Follow(Vector2 screen);
  void SetInput(Vector2 input);
  Vector2 input_;
};

}  // namespace rs
