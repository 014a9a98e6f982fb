#pragma once
// Makes a widget pulse forever: its scale punches out and back at a pace and by
// an amount chosen in the scene (the start screen's hand, badges, buttons).
#include "platform/assets/Fields.h"
#include "platform/scene/Component.h"

namespace rs {

/// How often the element pulses.
enum class BounceSpeed { Slow = 0, Normal = 1, Fast = 2 };
RS_ENUM_NAMES(BounceSpeed, {BounceSpeed::Slow, "Slow"}, {BounceSpeed::Normal, "Normal"}, {BounceSpeed::Fast, "Fast"})

/// How far each pulse grows the element.
enum class BounceSize { Narrow = 0, Normal = 1, Wide = 2 };
RS_ENUM_NAMES(BounceSize, {BounceSize::Narrow, "Narrow"}, {BounceSize::Normal, "Normal"}, {BounceSize::Wide, "Wide"})

class UIComponentBounceAnimation : public Component {
 public:
  static void DeclareFields(FieldList<UIComponentBounceAnimation>& f);

  /// Seconds of one pulse; replaced from bounceSpeed at start.
  float bounceInterval = 0.2f;
  /// Scale added at the top of a pulse; replaced from bounceSize at start.
  float bounceSizeValue = 1.1f;
  BounceSpeed bounceSpeed = BounceSpeed::Slow;
  BounceSize bounceSize = BounceSize::Narrow;

  /// Fast 0.35 s, Normal 0.75 s, Slow 1.2 s; Narrow 0.1, Normal 0.25, Wide 0.4.
  static float IntervalFor(BounceSpeed speed);
  static float SizeFor(BounceSize size);

  /// Takes the pace and amount, then starts the endless punch of the scale.
  void Start() override;
};

}  // namespace rs
