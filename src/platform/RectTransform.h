#pragma once
// The layout box of a screen widget, in canvas units (the canvas's reference
// pixels): anchors inside the parent's rectangle, a pivot, a position relative
// to the anchors and a size added to the anchors' span. Sits beside the object's
// Transform, whose scale and rotation still apply to the widget.
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace rs {

class RectTransform : public Component {
 public:
  static void DeclareFields(FieldList<RectTransform>& f);

  Vector2 anchorMin{0.5f, 0.5f};  ///< 0..1 of the parent rectangle, bottom-left origin
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};      ///< 0..1 of this rectangle
  Vector2 anchoredPosition;       ///< pivot relative to the anchors' reference point
  Vector2 sizeDelta{100.0f, 100.0f};  ///< size beyond the anchors' span
};

}  // namespace rs
