/*
 * Starts one endless tween that swings the object between its starting local position and that
 * position plus an offset.
 */
#include "track/PeriodicMover.h"

#include <cmath>
#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace rs {

void PeriodicMover::DeclareFields(FieldList<PeriodicMover>& f) {
  f.Add("axis", &PeriodicMover::axis).Add("periodSpeed", &PeriodicMover::periodSpeed).Add("ofset", &PeriodicMover::ofset);
}

RS_REGISTER_COMPONENT(PeriodicMover);

void PeriodicMover::Start() {
  // Home is taken at run time and replaces any loaded value; the far end is measured from it.
  ofset = transform().localPosition();
  // The negated test also catches NaN, which a plain <= 0 would let through.
  if (!(periodSpeed > 0) || !std::isfinite(periodSpeed)) {
    // A leg of no end would never move it; it stays home.
    Log::Error("PeriodicMover: " + gameObject().name() + " has periodSpeed " + std::to_string(periodSpeed) +
               "; it needs a speed above 0 and stays where it is");
    return;
  }
  // A periodSpeed of 2 gives legs of 0.5 s, so a full trip out and back takes 1 s.
  Tweens::LocalMove(transform(), ofset + axis, 1.0f / periodSpeed)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace rs
