#pragma once
// A tap target: onClick is raised when the pointer goes down and comes up over
// it while it is interactable. Its target graphic darkens while pressed and
// fades while disabled.
#include "platform/Selectable.h"
#include "platform/Signal.h"

namespace rs {

class Button : public Selectable, public IPointerClickHandler {
 public:
  static void DeclareFields(FieldList<Button>& f);

  /// Raised by a tap (down and up over it) while it is interactable.
  Signal<> onClick;

  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace rs
