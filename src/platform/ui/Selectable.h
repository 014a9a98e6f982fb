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

class CanvasGroup;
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
  /// True when every group above lets controls react (CanvasGroup::Resolve's interactable).
  bool GroupsInteractable() const;

  bool pressed_ = false;
  // The groups on this object and above, nearest first, as last found.
  static constexpr int kKeptGroups = 6;
  mutable const CanvasGroup* groups_[kKeptGroups] = {};
  mutable int groupCount_ = 0;  // -1: too many to keep
  mutable bool groupsFound_ = false;
  mutable uint64_t groupsParentChanges_ = 0;
  mutable uint64_t groupsCensus_ = 0;
};

}  // namespace rs
