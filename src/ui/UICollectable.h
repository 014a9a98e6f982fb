#pragma once
// The money counter of the game screen. Money picked up in the world flies to it
// as an icon and is credited to the level's money when the icon arrives.
// So far it credits at once and draws nothing; the money display fills it in.
#include "platform/math/Math.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class UICollectable : public MonoSingleton<UICollectable> {
 public:
  /// Redraw with the permanent balance.
  virtual void UpdateCurrencyText() {}
  /// Redraw with permanent plus collected money.
  virtual void UpdateCurrencyTextTemporary() {}
  /// Flies one icon from a world point to the counter and adds `collectedAmount`
  /// to the level's money when it arrives.
  virtual void Launch(Vector3 worldPos, int collectedAmount);
};

}  // namespace rs
