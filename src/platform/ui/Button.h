#pragma once
// A tap target: onClick is raised when the pointer goes down and comes up over
// it while it is interactable. Its target graphic darkens while pressed and
// fades while disabled. Calls bound in its file ("onClick") run before the
// listeners of the signal.
#include "platform/assets/SceneEvent.h"
#include "platform/core/Signal.h"
#include "platform/ui/Selectable.h"

namespace rs {

class Button : public Selectable, public IPointerClickHandler {
 public:
  static void DeclareFields(FieldList<Button>& f);

  /// Raised by a tap (down and up over it) while it is interactable.
  Signal<> onClick;
  /// The calls its file binds to a tap (field "onClick"), run before onClick's listeners.
  SceneEvent<> onClickCalls;

  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace rs
