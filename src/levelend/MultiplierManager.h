#pragma once
// The row of multiplier pads of a cross finish. When the throw starts the first
// pads rise into view in a quick ripple; when it ends the pad under the last
// stickman flashes and sets the level's money multiplier: its factor, raised by
// the income upgrade (+10 % a level) and doubled by the money-bonus offer.
#include <vector>

#include "levelend/Muliplier.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class MultiplierManager : public MonoSingleton<MultiplierManager> {
 public:
  static void DeclareFields(FieldList<MultiplierManager>& f);

  /// The pads in road order, nearest first.
  std::vector<Ref<Muliplier>> mulipliers;
  /// The ease of the pads' rise.
  AnimationCurve animationCurve;

  /// Raises the first `count` pads (clamped to the row), each 0.03 s after the one before.
  void ActivateMultipliers(int count);
  /// The pad at `index` flashes and sets the money multiplier.
  void RegisterMultiplier(int index);

  /// The money multiplier pad `pad` gives with the stored income level and the bonus flag.
  static float MoneyMultiplier(const Muliplier& pad);

  static constexpr float kRiseSeconds = 0.65f;
  static constexpr float kGrowSeconds = 0.4f;
  static constexpr float kRippleSeconds = 0.03f;
  static constexpr float kFlashSeconds = 1.0f;
};

}  // namespace rs
