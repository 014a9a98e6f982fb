#pragma once
// A horizontal slider: a value between two limits shown by a fill rectangle
// and a handle, dragged by the pointer when interactable.
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/Signal.h"

namespace rs {

class Slider : public Component {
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

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<RectTransform> fillRect;    ///< stretched from the left to the value
  Ref<RectTransform> handleRect;  ///< placed at the value
  Signal<float> onValueChanged;

 private:
  float Clamp(float v) const;
  float value_ = 0.0f;
};

}  // namespace rs
