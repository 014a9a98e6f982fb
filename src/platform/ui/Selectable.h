#pragma once
// The base of the controls (button, toggle, slider, input field): whether it
// reacts, and the tint its target graphic shows while normal, pressed or disabled.
// A control reacts when it is interactable, enabled, and every group above it is
// interactable.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  static void DeclareFields(FieldList<Selectable>& f);

  bool interactable = true;
  /// The graphic tinted by the control's state (default: the first graphic on this object).
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.80f, 0.80f, 0.80f, 1.0f};
  Color disabledColor{0.75f, 0.75f, 0.75f, 0.6f};

  /// Interactable, enabled and not in a non-interactable group.
  bool IsInteractable() const;
  /// The pointer went down on it and has not come up yet.
  bool isPressed() const { return pressed_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 protected:
  /// Sets the target graphic's tint for the current state.
  void ApplyTint();

 private:
  bool pressed_ = false;
};

}  // namespace rs
