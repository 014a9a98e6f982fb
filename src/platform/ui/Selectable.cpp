#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace rs {

void Selectable::DeclareFields(FieldList<Selectable>& f) {
  f.Add("interactable", &Selectable::interactable)
      .Add("targetGraphic", &Selectable::targetGraphic)
      .Add("normalColor", &Selectable::normalColor)
      .Add("pressedColor", &Selectable::pressedColor)
      .Add("disabledColor", &Selectable::disabledColor);
}

bool Selectable::IsInteractable() const {
  return interactable && IsAlive() && isActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  const Color tint = !IsInteractable() ? disabledColor : (pressed_ ? pressedColor : normalColor);
  if (!(g->stateTint() == tint)) g->SetStateTint(tint);
}

void Selectable::OnPointerDown(const PointerEventData&) {
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

}  // namespace rs
