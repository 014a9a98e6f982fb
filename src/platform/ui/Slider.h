#pragma once
// A horizontal slider: a value between two limits shown by a fill rectangle
// and a handle, dragged by the pointer when interactable. The fill and the
// handle move inside their parent (the slide area): the fill stretches from
// its left edge to the value, the handle's anchors sit at the value. Calls bound
// in its file ("onValueChanged") run before the listeners of the signal, with the
// new value, whenever the value changes (SetValue from code too).
#include "platform/assets/Fields.h"
#include "platform/assets/SceneEvent.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace rs {

class Slider : public Selectable, public IDragHandler {
 public:
  static void DeclareFields(FieldList<Slider>& f);

  /// The current value, kept within [minValue, maxValue] (whole when wholeNumbers).
  float value() const { return value_; }
  /// Sets the value (clamped); raises onValueChanged when it changes.
  void SetValue(float v);
  /// Sets the value without raising onValueChanged.
  void SetValueWithoutNotify(float v);
  /// value mapped to 0..1 between the limits.
  float normalizedValue() const;
  /// Sets the value from 0..1 between the limits.
  void SetNormalizedValue(float t);

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;    ///< stretched from the left to the value
  Ref<RectTransform> handleRect;  ///< placed at the value
  Signal<float> onValueChanged;
  /// The calls its file binds to a change (field "onValueChanged"), run before onValueChanged's listeners.
  SceneEvent<float> onValueChangedCalls;

  void Awake() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  float Clamp(float v) const;
  RectTransform* SlideArea();
  void SetFromPointer(Vector2 screen);
  void UpdateVisuals();
  float value_ = 0.0f;
  float dragOffset_ = 0.0f;  // pointer to handle centre, so a grabbed handle does not jump
};

}  // namespace rs
