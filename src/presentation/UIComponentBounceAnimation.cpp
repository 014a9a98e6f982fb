/*
 * Turns two settings chosen in the scene into numbers and hands them to one looping scale tween.
 * The work happens once, in Start: it fills the numeric fields from the two lookup functions and
 * then starts the tween, which repeats without any per-frame code here.
 */
#include "presentation/UIComponentBounceAnimation.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace rs {

void UIComponentBounceAnimation::DeclareFields(FieldList<UIComponentBounceAnimation>& f) {
  f.Add("bounceInterval", &UIComponentBounceAnimation::bounceInterval)
      .Add("bounceSizeValue", &UIComponentBounceAnimation::bounceSizeValue)
      .Add("bounceSpeed", &UIComponentBounceAnimation::bounceSpeed)
      .Add("bounceSize", &UIComponentBounceAnimation::bounceSize);
}

float UIComponentBounceAnimation::IntervalFor(BounceSpeed speed) {
  switch (speed) {
    case BounceSpeed::Fast: return 0.35f;
    case BounceSpeed::Normal: return 0.75f;
    case BounceSpeed::Slow: return 1.2f;
  }
  // Reached only by a value outside the enum; it falls back to the Slow pace.
  return 1.2f;
}

float UIComponentBounceAnimation::SizeFor(BounceSize size) {
  switch (size) {
    case BounceSize::Narrow: return 0.1f;
    case BounceSize::Normal: return 0.25f;
    case BounceSize::Wide: return 0.4f;
  }
  return 0.1f;
}

void UIComponentBounceAnimation::Start() {
  // Whatever the scene stored in the two numeric fields is overwritten. Fast with Wide gives a
  // punch of 0.4 on each axis, 0.35 s long.
  bounceInterval = IntervalFor(bounceSpeed);
  bounceSizeValue = SizeFor(bounceSize);
  // No vibration and no elasticity: one swell out and back per loop.
  Tweens::PunchScale(transform(), Vector3::one() * bounceSizeValue, bounceInterval, 0, 0).SetLoops(-1);
}

RS_REGISTER_COMPONENT(UIComponentBounceAnimation);

}  // namespace rs
