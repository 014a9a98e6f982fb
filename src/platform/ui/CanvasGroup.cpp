/*
 * Works out the opacity and input flags that canvas groups give an object. Resolve climbs from the
 * object to the root and folds each group into one State: alphas multiply, flags are ANDed. Apply
 * does a single step the other way, from a parent's State down.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rs {

void CanvasGroup::DeclareFields(FieldList<CanvasGroup>& f) {
  f.Add("alpha", &CanvasGroup::alpha)
      .Add("interactable", &CanvasGroup::interactable)
      .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

RS_REGISTER_COMPONENT(CanvasGroup);

CanvasGroup::State CanvasGroup::Apply(State parents) const {
  State s = ignoreParentGroups ? State{} : parents;
  // A group at 0.5 under parents at 0.5 gives 0.25.
  s.alpha *= Mathf::Clamp01(alpha);
  s.interactable = s.interactable && interactable;
  s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
  return s;
}

bool CanvasGroup::Fold(State& s) const {
  // Returning true means keep climbing, so a dead or disabled group changes nothing, and its
  // ignoreParentGroups has no effect.
  if (!IsAlive() || !enabled()) return true;
  s.alpha *= Mathf::Clamp01(alpha);
  s.interactable = s.interactable && interactable;
  s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
  return !ignoreParentGroups;
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
  // Nearest first; a group that ignores its parents ends the walk.
  State s;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      const CanvasGroup* g = GameObject::As<CanvasGroup>(c.get());
      // Stops at once, so later groups on the same object are skipped as well as the parents.
      if (g && !g->Fold(s)) return s;
    }
  }
  return s;
}

}  // namespace rs
