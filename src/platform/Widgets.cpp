// Field declarations of the basic widget components.
#include <algorithm>
#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransform.h"
#include "platform/Slider.h"
#include "platform/Text.h"

namespace rs {

void RectTransform::DeclareFields(FieldList<RectTransform>& f) {
  f.Add("anchorMin", &RectTransform::anchorMin)
      .Add("anchorMax", &RectTransform::anchorMax)
      .Add("pivot", &RectTransform::pivot)
      .Add("anchoredPosition", &RectTransform::anchoredPosition)
      .Add("sizeDelta", &RectTransform::sizeDelta);
}

void Graphic::DeclareFields(FieldList<Graphic>& f) {
  f.Add("color", &Graphic::color).Add("raycastTarget", &Graphic::raycastTarget);
}

// Lists color and raycastTarget itself, because this list does not call Graphic::DeclareFields.
void Image::DeclareFields(FieldList<Image>& f) {
  f.Add("color", &Image::color)
      .Add("raycastTarget", &Image::raycastTarget)
      .Add("sprite", &Image::sprite)
      .Add("type", &Image::type)
      .Add("fillMethod", &Image::fillMethod)
      .Add("fillOrigin", &Image::fillOrigin)
      .Add("fillClockwise", &Image::fillClockwise)
      .Add("fillAmount", &Image::fillAmount)
      .Add("preserveAspect", &Image::preserveAspect);
}

void Text::DeclareFields(FieldList<Text>& f) {
  f.Add("color", &Text::color)
      .Add("raycastTarget", &Text::raycastTarget)
      .Add("text", &Text::text_)
      .Add("fontSize", &Text::fontSize)
      .Add("alignment", &Text::alignment)
      .Add("richText", &Text::richText)
      .Add("bold", &Text::bold);
}

void Text::SetText(std::string value) { text_ = std::move(value); }

// "value" is bound straight to value_ and not through SetValue, so filling the field raises no
// onValueChanged.
void Slider::DeclareFields(FieldList<Slider>& f) {
  f.Add("minValue", &Slider::minValue)
      .Add("maxValue", &Slider::maxValue)
      .Add("wholeNumbers", &Slider::wholeNumbers)
      .Add("value", &Slider::value_)
      .Add("interactable", &Slider::interactable)
      .Add("fillRect", &Slider::fillRect)
      .Add("handleRect", &Slider::handleRect);
}

float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

// The comparison follows the clamping, so pushing past a limit raises nothing: at value 1 with
// limits 0 and 1, SetValue(5) clamps to 1 and returns. value_ is stored before Invoke, so a
// listener that reads value() sees the new value.
void Slider::SetValue(float v) {
  v = Clamp(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

// Equal limits give 0 instead of a division by zero. Limits 10 and 20 with value 15 give 0.5;
// reversed limits 10 and 0 with value 2.5 give -7.5 / -10 = 0.75.
float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void MeshRenderer::DeclareFields(FieldList<MeshRenderer>& f) {
  f.Add("mesh", &MeshRenderer::mesh).Add("color", &MeshRenderer::color).Add("castShadows", &MeshRenderer::castShadows);
}

RS_REGISTER_COMPONENT(RectTransform);
RS_REGISTER_COMPONENT(Image);
RS_REGISTER_COMPONENT(Text);
RS_REGISTER_COMPONENT(Slider);
RS_REGISTER_COMPONENT(MeshRenderer);

}  // namespace rs
