#pragma once
// The money readout of the success panel: when the panel opens it shakes, shrinks
// a little and counts up from 0 to the level's multiplied money, then pops. It is
// also where the burst of claimed money icons starts from.
#include <cstdint>
#include <string>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class Image;
class Text;

class UISuccessPanelCurrencyCount : public MonoSingleton<UISuccessPanelCurrencyCount> {
 public:
  static void DeclareFields(FieldList<UISuccessPanelCurrencyCount>& f);

  /// The readout.
  Ref<Text> currencyCountText;
  /// Text between the money icon and the number.
  std::string currencyTextPrefix;
  /// The amount the count-up ends on.
  int currencyAmountToDisplay = 0;
  /// Ease of the final pop.
  AnimationCurve currecyScaleCurve;
  /// An optional picture beside the readout.
  Ref<Image> currencyCountImage;

  /// Hears the level finish (the amount) and the success panel opening (the count-up).
  void Start() override;

  /// The amount becomes the level's multiplied money.
  void AssignCurrencyAmountToDisplay();
  void AssignCurrencyAmount(int count) { currencyAmountToDisplay = count; }
  /// Runs the count-up.
  void AssignCurrencyCount();
  /// The picture shows the sprite `sprite`.
  void AssignCurrencyCountTexture(const std::string& sprite);

  /// The readout's text for `amount`: the money icon, the prefix, the short number.
  std::string Label(int amount) const;

  /// The value the count-up shows now.
  int shownValue() const { return shown_; }

  static constexpr float kStartDelay = 0.2f;
  static constexpr float kCountSeconds = 0.8f;
  static constexpr float kPopScale = 1.2f;
  static constexpr float kPopSeconds = 0.4f;

 private:
  Coroutine CountUp();
  void Show(int value);

  int shown_ = 0;
  CoroutineHandle countUp_;
};

}  // namespace rs
