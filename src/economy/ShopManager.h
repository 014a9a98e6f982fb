#pragma once
// The shop scene's manager: the weapon rows, the stored weapon selection they show
// and change, and the two action buttons of the variant being inspected (the video
// that unlocks a skin, the equip button). Every inspection, equip and unlock
// rewrites the stored record whole ("WeaponSelectionData").
#include <vector>

#include "economy/WeaponSelectionData.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class GameObject;
class SkinSelector;

/// Which action button the inspected variant shows.
enum class ButtonType : int32_t {
  Unlock = 0,  ///< a locked skin: the video button
  Equip = 1,   ///< a usable variant that is not equipped: the equip button
  None = 2,    ///< the equipped variant: neither
};

class ShopManager : public MonoSingleton<ShopManager> {
 public:
  static void DeclareFields(FieldList<ShopManager>& f);

  /// The scene the back button returns to.
  static constexpr const char* kGameScene = "Game";

  /// The rows, in gun order.
  std::vector<Ref<SkinSelector>> skinSelectors;
  /// The record the rows were read from (rewritten at every save).
  WeaponSelectionData selectionData;
  /// The video button of a locked skin, and the equip button.
  Ref<GameObject> claimRVButton, equipButton;
  /// The row and variant being inspected.
  Ref<SkinSelector> currentSkinSelector;
  int currentButtonIndex = 0;
  /// What the action buttons show.
  ButtonType buttonType = ButtonType::None;

  /// Collects the rows, reads the record into them, shows the first weapon and
  /// locks the rows the weapon-unlock bar has not reached.
  void Start() override;
  /// Locks the rows beyond the stored "FillableCurrentWeaponIndex", sets each row up.
  void Init();
  /// Reads the stored record into the rows (a missing record leaves them as they are).
  void LoadSelectedGunObjects();
  /// Writes the rows' choice as the stored record.
  void SaveSelectedGuns();
  /// `selector`'s variant (`isSkin`) is inspected: the action buttons follow it.
  void InspectSelectedGun(SkinSelector& selector, bool isSkin);
  /// The equip button: the inspected variant becomes the row's equipped one.
  void EquipSelectedGun();
  /// The video button: the inspected row's skin video.
  void UnlockLockedGun();
  /// The action buttons show `type`.
  void SetButtonType(ButtonType type);
  /// The back button: to the game scene.
  void BackToGame();
};

}  // namespace rs
