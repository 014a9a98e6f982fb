/*
 * Presses and drags both go through Follow, which turns the screen point into a pull relative to
 * the base ring. SetInput stores that pull for the readers and places the knob to match; release
 * and disabling send it a zero pull.
 */
#include "platform/ui/Joystick.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/math/Rect.h"
#include "platform/ui/RectTransformUtility.h"

namespace rs {

void Joystick::DeclareFields(FieldList<Joystick>& f) {
  f.Add("handle", &Joystick::handle).Add("handleRange", &Joystick::handleRange).Add("deadZone", &Joystick::deadZone);
}

RS_REGISTER_COMPONENT(Joystick);

void Joystick::OnPointerDown(const PointerEventData& e) { Follow(e.position); }

void Joystick::OnDrag(const PointerEventData& e) { Follow(e.position); }

void Joystick::OnPointerUp(const PointerEventData& e) { SetInput({}); }

void Joystick::OnDisable() { SetInput({}); }

void Joystick::Follow(Vector2 screen) {
  auto* base = GetComponent<RectTransform>();
  if (!base) return;
  Vector2 local;
  // When the point cannot be mapped, or the base has no size, the previous pull stays in force.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*base, screen, nullptr, local)) return;
  const Rect r = base->rect();
  const Vector2 radius = r.size() * 0.5f;
  if (radius.x <= 0 || radius.y <= 0) return;
  // Measured from the ring's centre, whatever the base's pivot.
  const Vector2 offset = local - r.center();
  // Each axis is divided by its own radius, so a non-square base acts as an ellipse. On a 200x200
  // base an offset of (200, 0) gives (2, 0), cut to (1, 0) below.
  Vector2 pull{offset.x / radius.x, offset.y / radius.y};
  const float length = pull.Magnitude();
  if (length > 1.0f) pull = pull / length;
  else if (length <= deadZone) pull = {};
  SetInput(pull);
}

void Joystick::SetInput(Vector2 input) {
  // Stored first, so the stick still reads correctly without a knob.
  input_ = input;
  RectTransform* knob = handle.Get();
  auto* base = GetComponent<RectTransform>();
  if (!knob || !base) return;
  const Vector2 radius = base->rect().size() * 0.5f;
  knob->SetAnchoredPosition({input.x * radius.x * handleRange, input.y * radius.y * handleRange});
}

}  // namespace rs
