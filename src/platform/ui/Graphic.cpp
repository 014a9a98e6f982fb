/*
 * Ties a widget to its rectangle: Awake adds a RectTransform where none exists, and HitTest asks
 * it about the point, through a cached reference that is looked up again when empty.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void Graphic::DeclareFields(FieldList<Graphic>& f) {
  f.Add("color", &Graphic::color).Add("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() {
  if (!rect_) rect_ = GetComponent<RectTransform>();
  return rect_.Get();
}

bool Graphic::HitTest(Vector2 screenPoint) {
  RectTransform* rt = rectTransform();
  return rt && rt->Contains(screenPoint);
}

}  // namespace rs
