/*
 * Starts alpha fades on a canvas group and switches its input.
 */
#include "presentation/GroupFade.h"

#include "platform/core/Object.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace rs {

Tween GroupFade::To(CanvasGroup& group, float alpha, float seconds) {
  // Stops every tween that targets the group, so two fades never write the same alpha.
  Tweens::Kill(&group);
  Ref<CanvasGroup> g(&group);
  // The Ref is tested on each access, since the group may go before the fade ends.
  return Tweens::FloatTo(
      &group, [g] { return g ? g->alpha : 0.0f; },
      [g](float a) {
        if (g) g->alpha = a;
      },
      alpha, seconds);
}

void GroupFade::SetInput(CanvasGroup* group, bool on) {
  if (!group) return;
  group->interactable = on;
  group->blocksRaycasts = on;
}

}  // namespace rs
