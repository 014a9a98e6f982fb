#pragma once
// Tween sequences: tweens and callbacks on one timeline, played as one tween.
#include <functional>

#include "platform/tween/TweenHandle.h"

namespace rs {

/// Tweens and callbacks on one timeline, played as one tween. Tweens added to a
/// sequence belong to it (they must be new: not yet started, not in another sequence);
/// they may not loop forever, and their settings should be made before they are added
/// (the timeline places them by their length then). Killing or completing the sequence
/// acts on them; Kill/Complete by a target also reach the target's tweens in it one by
/// one (see Tween.h). The timeline runs straight: a sequence's own ease is not used. A
/// sequence can be built until it starts (the step after it was made).
class Sequence final : public TweenSetup<Sequence> {
 public:
  /// Adds at the end of the timeline.
  Sequence Append(const TweenHandle& tween) const;
  /// Adds at the start time of the last added tween (plays alongside it).
  Sequence Join(const TweenHandle& tween) const;
  /// Adds at `time` seconds from the start of the sequence.
  Sequence Insert(float time, const TweenHandle& tween) const;
  /// Adds empty time at the end.
  Sequence AppendInterval(float seconds) const;
  /// Adds empty time at the start, moving everything later.
  Sequence PrependInterval(float seconds) const;
  /// Calls fn when the timeline reaches its current end.
  Sequence AppendCallback(std::function<void()> fn) const;
  /// Calls fn when the timeline reaches `time`.
  Sequence InsertCallback(float time, std::function<void()> fn) const;
};

}  // namespace rs
