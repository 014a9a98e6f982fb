#pragma once
// A column of pads the player is lifted up: every pad passed lights up in the next
// colour and raises the money multiplier to 1 + 0.1 × its place in the column;
// when the lift ends the level is won. The level's author wires what starts it.
#include <vector>

#include "levelend/IMultiplier.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class Transform;

class VerticalAscendMultiplier : public Component, public IMultiplier {
 public:
  static void DeclareFields(FieldList<VerticalAscendMultiplier>& f);

  /// Colours given to the pads as they are passed, in turn.
  std::vector<Color> multiplierColors;
  /// The pads of the column, lowest first.
  std::vector<Ref<Transform>> multipliers;
  /// Seconds of the lift.
  float ascendTime = 2.0f;
  /// The next pad to pass.
  int currentMultiplierIndex = 0;
  /// Units of the lift.
  float ascendHeight = 5.0f;
  /// The player's transform, taken when the lift starts.
  Ref<Transform> playerTransform;

  /// Lifts the player; the level is won when the lift ends.
  void ActivateMultiplier() override;
  /// Triggers every pad the player has risen above, in order.
  void CheckMultipliers();
  /// Pad `index` pulses, takes its colour and sets the money multiplier.
  void TriggerMultiplier(int index);
};

}  // namespace rs
