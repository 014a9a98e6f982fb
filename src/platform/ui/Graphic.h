#pragma once
// What every visible widget has: a colour (with alpha) and whether it catches
// the pointer. Subclasses draw themselves into the frame's draw list.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class RectTransform;
class UiPainter;

class Graphic : public Component {
 public:
  static void DeclareFields(FieldList<Graphic>& f);

  Color color = Color::white();
  bool raycastTarget = true;  ///< takes pointer input (and blocks what lies below)

  /// The widget's layout box (added on Awake when the object has none).
  RectTransform* rectTransform();
  /// Sets only the alpha of color (for fades).
  void SetAlpha(float alpha) { color.a = alpha; }
  /// A colour multiplied in when drawn, set by controls for their pressed and
  /// disabled looks; not saved with the widget.
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color tint) { stateTint_ = tint; }

  /// Draws the widget; the painter already maps its space to the screen and
  /// carries the groups' alpha. Called once a frame, in draw order.
  virtual void Draw(UiPainter& painter) {}
  /// True when a screen point hits this graphic (by default: inside its rectangle).
  virtual bool HitTest(Vector2 screenPoint);

  void Awake() override;

 protected:
  /// color (or another colour) with the state tint applied.
  Color Tinted(Color c) const {
    return {c.r * stateTint_.r, c.g * stateTint_.g, c.b * stateTint_.b, c.a * stateTint_.a};
  }

 private:
  Ref<RectTransform> rect_;
  Color stateTint_ = Color::white();
};

}  // namespace rs
