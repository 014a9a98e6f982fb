/*
 * Declares Button's fields on top of Selectable's and turns pointer clicks into calls.
 */
#include "platform/ui/Button.h"

#include "platform/assets/ComponentRegistry.h"

namespace rs {

void Button::DeclareFields(FieldList<Button>& f) { f.Inherit<Selectable>().Add("onClick", &Button::onClickCalls); }

RS_REGISTER_COMPONENT(Button);

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  // Interactability was tested once above, so a bound call that turns it off does not hold back
  // onClick's listeners.
  onClickCalls.Invoke();
  onClick.Invoke();
}

}  // namespace rs
