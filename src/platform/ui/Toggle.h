#pragma once
// An on/off switch flipped by a tap. Its graphic (a check mark, a knob) is shown
// only while it is on. Calls bound in its file ("onValueChanged") run before the
// listeners of the signal, with the new state.
#include "platform/assets/SceneEvent.h"
#include "platform/core/Signal.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace rs {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  static void DeclareFields(FieldList<Toggle>& f);

  /// The state.
  bool isOn() const { return isOn_; }
  /// Sets the state; raises onValueChanged when it changes.
  void SetIsOn(bool on);
  /// Sets the state without raising onValueChanged.
  void SetIsOnWithoutNotify(bool on);

  Ref<Graphic> graphic;        ///< shown while on
  Signal<bool> onValueChanged;
  /// The calls its file binds to a change (field "onValueChanged"), run before onValueChanged's listeners.
  SceneEvent<bool> onValueChangedCalls;

  void Awake() override;
  void OnPointerClick(const PointerEventData& e) override;

 private:
  void ShowState();
  bool isOn_ = true;
};

}  // namespace rs
