#pragma once
// A screen health bar: a slider for the hit points left, their number, and a white
// strip that trails the bar as it drops.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class RectTransform;
class Slider;
class Text;

class HealthBar : public Component {
 public:
  static void DeclareFields(FieldList<HealthBar>& f);

  /// The trailing white strip.
  Ref<RectTransform> _whiteFollow;
  /// The bar; found among the children when it first runs.
  Ref<Slider> healthBar;
  /// The number; found among the children when it first runs.
  Ref<Text> healthValueText;
  float _maxHealth = 0.0f;
  float _currentHealth = 0.0f;

  void Start() override;
  /// A full bar of `totalHealth`.
  void InitializeHealthBar(float totalHealth);
  /// Shows `health` (kept within 0..the total); the bar shrinks away at 0.
  void SetHealth(float health);

 private:
  void FindWidgets();
};

}  // namespace rs
