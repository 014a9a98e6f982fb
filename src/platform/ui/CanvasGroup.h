#pragma once
// A group over a widget subtree: its alpha multiplies everything below, and its
// two flags switch the subtree's input off. Groups combine with the groups above
// them (alpha multiplied, flags all required) up to a group that ignores its
// parents. A group that is not interactable leaves its widgets visible and still
// catching the pointer, but buttons, sliders and toggles in it do nothing; one
// that does not block raycasts lets the pointer through to what lies below.
#include <cstdint>

#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

namespace rs {

class GameObject;

class CanvasGroup final : public Component {
 public:
  static void DeclareFields(FieldList<CanvasGroup>& f);

  float alpha = 1.0f;              ///< 0..1, multiplies the subtree's colours
  bool interactable = true;        ///< buttons and other controls below react
  bool blocksRaycasts = true;      ///< the subtree's widgets catch the pointer
  bool ignoreParentGroups = false; ///< groups above this one do not apply

  /// What the groups on and above an object add up to.
  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  /// Combines the enabled groups of `object` and its parents (inactive objects count too).
  static State Resolve(const GameObject& object);
  /// Applies this group to the state of its parents.
  State Apply(State parents) const;
  /// Adds this group (if alive and enabled) to `s`, the groups below it added up,
  /// nearest first; false when the groups above it no longer count.
  bool Fold(State& s) const;

  CanvasGroup() { ++census_; }
  ~CanvasGroup() override { ++census_; }
  /// Changes whenever a group is made or destroyed: while it and
  /// Transform::parentChangeCount() stay the same, the groups above any object are
  /// the same objects (lets controls keep the list instead of walking up each frame).
  static uint64_t census() { return census_; }

 private:
  static inline uint64_t census_ = 0;
};

}  // namespace rs
