/*
 * Turns a pointer click into onClick, dropping it while the button is not interactable.
 */
#include "platform/Button.h"

#include "platform/ComponentRegistry.h"

namespace rs {

void Button::DeclareFields(FieldList<Button>& f) { f.Inherit<Selectable>(); }

RS_REGISTER_COMPONENT(Button);

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace rs
