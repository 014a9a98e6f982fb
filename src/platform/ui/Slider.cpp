/*
 * Keeps a number between two limits and shows it through the anchors of a fill and a handle.
 * Pointer positions are turned into a fraction of the slide area, then into a value, and pass
 * through SetValue, which clamps, stores, redraws and notifies in that order. A press decides the
 * drag offset that later drag events reuse, so OnPointerDown has to come before OnDrag.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransformUtility.h"

namespace rs {

void Slider::DeclareFields(FieldList<Slider>& f) {
  f.Inherit<Selectable>()
      .Add("minValue", &Slider::minValue)
      .Add("maxValue", &Slider::maxValue)
      .Add("wholeNumbers", &Slider::wholeNumbers)
      .Add("value", &Slider::value_)
      .Add("fillRect", &Slider::fillRect)
      .Add("handleRect", &Slider::handleRect)
      .Add("onValueChanged", &Slider::onValueChangedCalls)
      .Method("SetValue", &Slider::SetValue);
}

RS_REGISTER_COMPONENT(Slider);

// The limits may be given in either order; they are sorted first because std::clamp needs lo <=
// hi.
float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  // An unchanged value ends here, so a listener that sets the same value again does not recurse.
  // Otherwise the value is stored before the calls run, and listeners reading value() see the new
  // one.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  onValueChangedCalls.Invoke(v);
  onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

// Equal limits would divide by zero and give 0 instead. Reversed limits work: from 10 to 0, the
// value 4 gives (4 - 10) / (0 - 10) = 0.6.
float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

void Slider::Awake() {
  Selectable::Awake();
  // The "value" field is bound straight to value_, past SetValue, so a loaded value is clamped
  // here, without notifying.
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // Repeated each frame because the limits are public fields and can change without a setter.
  UpdateVisuals();
}

RectTransform* Slider::SlideArea() {
  for (RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
    if (!part) continue;
    if (Transform* p = part->transform().parent())
      if (auto* area = p->gameObject().GetComponent<RectTransform>()) return area;
  }
  return GetComponent<RectTransform>();
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    if (fill->anchorMin.x != 0.0f || fill->anchorMax.x != t) {
      fill->anchorMin.x = 0.0f;
      fill->anchorMax.x = t;
      fill->Sync();
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    if (handle->anchorMin.x != t || handle->anchorMax.x != t) {
      handle->anchorMin.x = handle->anchorMax.x = t;
      handle->Sync();
    }
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  RectTransform* area = SlideArea();
  if (!area) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screen, nullptr, local)) return;
  const Rect r = area->rect();
  if (r.width <= 0) return;
  // With an area from x = -100 and 200 wide, a pointer at 50 gives (50 + 100) / 200 = 0.75; with a
  // drag offset of 10 it gives 0.7.
  SetNormalizedValue((local.x - dragOffset_ - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  dragOffset_ = 0.0f;
  // Grabbing the handle keeps it under the finger; elsewhere the value jumps to the pointer.
  RectTransform* handle = handleRect.Get();
  RectTransform* area = SlideArea();
  if (handle && area && e.hit && e.hit->transform().IsChildOf(handle->transform())) {
    Vector3 c[4];
    handle->GetWorldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the handle's centre.
    const Vector2 centre = ((c[0] + c[2]) * 0.5f).xy();
    Vector2 pointerLocal, centreLocal;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, nullptr, pointerLocal) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, centre, nullptr, centreLocal))
      dragOffset_ = pointerLocal.x - centreLocal.x;
  }
  SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable() && isPressed()) SetFromPointer(e.position);
}

}  // namespace rs
