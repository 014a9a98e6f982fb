#pragma once
// The level offer popups. Only the entry points the game flow and the success panel
// call are here so far; the offers fill them in.
#include "platform/scene/MonoSingleton.h"

namespace rs {

/// The kinds of offer popup.
enum class PopUpType {
  WeaponSkin = 0,
  BonusLevel = 1,
  LuckySpin = 2,
  Laser = 3,
  StartGun = 4,
  MultiplyBy2 = 5,
  MultiplyBy4 = 6,
  DamageRangeBundle = 7,
  MoneyStart = 8,
};

class PopUpManager : public MonoSingleton<PopUpManager> {
 public:
  /// Boot step. (Filled in by the offers.)
  virtual void Init() {}
  /// Chooses this level's offer once the level is created. (Filled in by the offers.)
  virtual void HandleLevelPopUpOffer(bool isBonusLevel) {}
  /// Opens the offer popup of `type` (the `popUpIndex`-th of its kind). (Filled in by the offers.)
  virtual void OpenPopUp(int popUpIndex, PopUpType type) {}
  /// Asks for a skin offer after the unlock bar moved: the skin of the weapon just
  /// unlocked when `isNewSkinUnlocked`, else maybe a random one. (Filled in by the offers.)
  virtual void HandleSkinPopUps(bool isNewSkinUnlocked) {}
};

}  // namespace rs
