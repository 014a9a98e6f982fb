/*
 * Keeps a switch's on/off state and the enabled flag of its graphic in step; taps and SetIsOn
 * share one notifying path, while SetIsOnWithoutNotify stops after the graphic.
 */
#include "platform/ui/Toggle.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace rs {

void Toggle::DeclareFields(FieldList<Toggle>& f) {
  f.Inherit<Selectable>()
      .Add("isOn", &Toggle::isOn_)
      .Add("graphic", &Toggle::graphic)
      .Add("onValueChanged", &Toggle::onValueChangedCalls)
      .Method("SetIsOn", &Toggle::SetIsOn);
}

RS_REGISTER_COMPONENT(Toggle);

void Toggle::Awake() {
  Selectable::Awake();
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // State and graphic are updated before either invocation, so a handler that sets the same value
  // again returns at the check above.
  SetIsOnWithoutNotify(on);
  onValueChangedCalls.Invoke(on);
  onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace rs
