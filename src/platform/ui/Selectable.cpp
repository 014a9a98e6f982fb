#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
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
  return interactable && IsAlive() && isActiveAndEnabled() && GroupsInteractable();
}

bool Selectable::GroupsInteractable() const {
  // Controls ask every frame (for their tint): the groups above are found again only
  // when some object got a new parent or a group came or went; their fields are read
  // fresh each time, since code writes them straight.
  if (!groupsFound_ || groupsParentChanges_ != Transform::parentChangeCount() ||
      groupsCensus_ != CanvasGroup::census()) {
    groupsFound_ = true;
    groupsParentChanges_ = Transform::parentChangeCount();
    groupsCensus_ = CanvasGroup::census();
    groupCount_ = 0;
    for (const Transform* t = &transform(); t && groupCount_ >= 0; t = t->parent())
      for (const auto& c : t->gameObject().components())
        if (const CanvasGroup* g = GameObject::As<CanvasGroup>(c.get())) {
          if (groupCount_ == kKeptGroups) {
            groupCount_ = -1;  // too many to keep: walked up each time
            break;
          }
          groups_[groupCount_++] = g;
        }
  }
  if (groupCount_ < 0) return CanvasGroup::Resolve(gameObject()).interactable;
  CanvasGroup::State s;
  for (int i = 0; i < groupCount_; ++i)
    if (!groups_[i]->Fold(s)) break;
  return s.interactable;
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
