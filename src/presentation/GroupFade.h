#pragma once
// How the game's panels show and hide a group: its alpha tweened (a fade still under
// way stops first) and its input switched on or off.
#include "platform/tween/TweenHandle.h"

namespace rs {

class CanvasGroup;

class GroupFade {
 public:
  GroupFade() = delete;

  /// Tweens the group's alpha to `alpha` over `seconds`; the tween belongs to the group.
  static Tween To(CanvasGroup& group, float alpha, float seconds);
  /// The group takes taps and blocks the pointer (`on`), or neither; null does nothing.
  static void SetInput(CanvasGroup* group, bool on);
};

}  // namespace rs
