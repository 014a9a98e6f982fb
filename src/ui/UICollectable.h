#pragma once
// The money counter of the game screen. It redraws when the balances change (the
// permanent balance alone, or permanent plus the level's money while a level runs)
// with a short pulse. Money picked up in the world flies to it as an icon from the
// point where it was picked up, and is credited to the level's money when the icon
// arrives. When the success panel's money is claimed, a burst of icons flies from
// the panel's readout into the counter (the award itself credits that money).
//
// Icons still on their way when the level finishes arrive at once, so that the
// level's money is complete before the success panel awards it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class Camera;
class GameObject;
class RectTransform;
class Text;
class Transform;

class UICollectable : public MonoSingleton<UICollectable> {
 public:
  static void DeclareFields(FieldList<UICollectable>& f);

  /// The money icon that is spawned and flown.
  TemplateRef gold;
  /// The counter's icon, pulsed when an icon arrives.
  Ref<Transform> goldImage;
  /// The counter's own rectangle (taken when the object first runs).
  Ref<RectTransform> rectTransform;
  /// The counter text.
  Ref<Text> _goldText;
  /// Text put before the number.
  std::string _textPrefix;
  /// The camera of the object tagged "UI Camera".
  Ref<Camera> uiCamera;

  /// Lands the icons still flying when the level finishes.
  void Awake() override;
  /// The text shows the permanent balance; the counter moves to its success-panel
  /// place when that panel opens.
  void Start() override;
  void OnDestroy() override;

  /// Pulse; the text shows the permanent balance.
  virtual void UpdateCurrencyText();
  /// Pulse; the text shows permanent plus collected money.
  virtual void UpdateCurrencyTextTemporary();
  /// Flies one icon from a world point to the counter and adds `collectedAmount`
  /// to the level's money when it arrives.
  virtual void Launch(Vector3 worldPos, int collectedAmount);
  /// The burst of 16 icons from the success readout into the counter; credits nothing.
  void LaunchClaimMoneyAnimation();
  /// Moves the counter to its place on the success panel.
  void RepositionCurrencyCountArea();
  void ChangeTextPrefix(const std::string& newTextPrefix) { _textPrefix = newTextPrefix; }

  /// Every icon still on its way arrives now.
  void LandFlyingIcons();
  /// Icons flying to the counter with money on them.
  int flyingIcons() const;

  static constexpr int kClaimIcons = 16;
  static constexpr float kPulse = 0.15f;
  static constexpr float kPulseSeconds = 0.3f;
  static constexpr float kIconPopScale = 1.35f;
  static constexpr float kIconPopSeconds = 0.2f;
  static constexpr Vector2 kSuccessPanelPlace{-100, -340};
  static constexpr float kRepositionSeconds = 0.33f;

 private:
  // One pickup icon on its way; its tweens' calls carry only its slot and generation.
  struct Flight {
    Ref<GameObject> icon;
    int amount = 0;
    uint32_t generation = 0;
    bool underWay = false;
  };
  void SetText(int32_t amount);
  void Pulse();
  void PopIcon();
  // The icon of flight `slot` reached the counter (or is made to arrive now).
  void Arrive(uint32_t slot, uint32_t generation);
  // Where icons fly to: the counter's world position.
  Vector3 Target();
  // The floating-text layer's rectangle, where pickup icons fly.
  Transform* IconLayer(RectTransform*& rect);
  // A pickup icon's second leg: the swing into the counter.
  void FlyIn(uint32_t slot, uint32_t generation);
  static void Credit(int amount);

  std::vector<Flight> flights_;
};

}  // namespace rs
