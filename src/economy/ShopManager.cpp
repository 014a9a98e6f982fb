/*
 * Connects the stored weapon selection to the shop's rows and runs the inspect, equip and unlock
 * actions on them. Start finds the rows, fills them from the record, shows the first weapon and
 * then locks or activates each row. After that the rows hold the live state: a tap on a variant
 * comes in through InspectSelectedGun, the action buttons work on the row remembered there, and
 * each save rebuilds the record from all rows.
 */
#include "economy/ShopManager.h"

#include <string>

#include "economy/GunSelector.h"
#include "economy/SkinSelector.h"
#include "economy/UIFillable.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"

namespace rs {

void ShopManager::DeclareFields(FieldList<ShopManager>& f) {
  using S = ShopManager;
  f.Add("claimRVButton", &S::claimRVButton)
      .Add("equipButton", &S::equipButton)
      .Method("EquipSelectedGun", &S::EquipSelectedGun)
      .Method("UnlockLockedGun", &S::UnlockLockedGun)
      .Method("BackToGame", &S::BackToGame);
}

void ShopManager::Start() {
  // The rows sit two levels down: the shop's panel, then its list.
  skinSelectors.clear();
  Transform* panel = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  Transform* list = panel && panel->childCount() > 0 ? panel->GetChild(0) : nullptr;
  if (list)
    for (SkinSelector* row : list->gameObject().GetComponentsInChildren<SkinSelector>(true)) skinSelectors.emplace_back(row);
  if (skinSelectors.empty()) Log::Error("ShopManager: no weapon rows under the shop's first child's first child");

  SetButtonType(ButtonType::None);
  // The record must be in the rows before SelectGun runs below, because SelectGun saves the rows:
  // otherwise the scene's own values would overwrite the player's stored choice.
  LoadSelectedGunObjects();
  if (!skinSelectors.empty())
    if (GunSelector* preview = GunSelector::Instance())
      preview->SelectGun(skinSelectors[0]->ModelIndex(skinSelectors[0]->selectedSkinIndex));
  // Comes after loading, since an active row marks the variant held in selectedSkinIndex and the
  // video mark depends on isSkinUnlocked.
  Init();
}

void ShopManager::LoadSelectedGunObjects() {
  const std::string stored(Prefs::GetString(WeaponSelectionData::kKey, WeaponSelectionData::kMissing));
  Log::Info("ShopManager: " + std::string(WeaponSelectionData::kKey) + " " + stored);
  WeaponSelectionData::Found found = WeaponSelectionData::Found::Missing;
  const WeaponSelectionData record =
      WeaponSelectionData::Parse(stored, skinSelectors.size(), "ShopManager", &found);
  // In play the game scene has written the record before the shop can open; without
  // one the rows keep what the scene gives them.
  if (found == WeaponSelectionData::Found::Missing) return;
  selectionData = record;
  // Both lists are indexed by row, so they need an entry for every row; Parse is given the row
  // count for that.
  for (size_t i = 0; i < skinSelectors.size(); ++i) {
    if (!skinSelectors[i]) continue;
    skinSelectors[i]->selectedSkinIndex = record.weaponFlags[i];
    skinSelectors[i]->isSkinUnlocked = record.isSkinUnlockedFlags[i];
  }
}

void ShopManager::Init() {
  // The stored value is the index of the last weapon reached, not a count: with 2, rows 0 to 2 are
  // active and row 3 onward is locked. Without a stored value only row 0 is active.
  const int reached = Prefs::GetInt(UIFillable::kCurrentWeaponIndexKey, 0);
  Log::Info("ShopManager: weapons reached " + std::to_string(reached + 1));
  for (size_t i = 0; i < skinSelectors.size(); ++i) {
    SkinSelector* row = skinSelectors[i].Get();
    if (!row) continue;
    const bool locked = static_cast<int>(i) > reached;
    Log::Info("ShopManager: row " + std::to_string(i) + (locked ? " locked" : " active"));
    row->Init(locked ? SkinSelectorState::Locked : SkinSelectorState::Active);
  }
}

void ShopManager::SaveSelectedGuns() {
  selectionData.weaponFlags.clear();
  selectionData.isSkinUnlockedFlags.clear();
  // A row that is gone still writes a 0 in both lists, so the entries after it keep their
  // positions.
  for (const Ref<SkinSelector>& row : skinSelectors) {
    selectionData.weaponFlags.push_back(row ? row->selectedSkinIndex : 0);
    selectionData.isSkinUnlockedFlags.push_back(row ? row->isSkinUnlocked : 0);
  }
  Log::Info("ShopManager: " + std::to_string(skinSelectors.size()) + " weapons");
  selectionData.Save();
  Log::Info("Weapon Data Saved.");
}

void ShopManager::InspectSelectedGun(SkinSelector& selector, bool isSkin) {
  const int index = isSkin ? 1 : 0;
  ButtonType type = ButtonType::None;
  // With the base equipped, tapping the base offers nothing, and tapping the skin offers Equip if
  // it is unlocked or Unlock if not. With the skin equipped, tapping the base offers Equip.
  if (index != selector.selectedSkinIndex) type = !isSkin || selector.isSkinUnlocked == 1 ? ButtonType::Equip : ButtonType::Unlock;
  // EquipSelectedGun and UnlockLockedGun act on this row, so they do nothing until a variant has
  // been inspected.
  currentSkinSelector = &selector;
  currentButtonIndex = index;
  SetButtonType(type);
}

void ShopManager::EquipSelectedGun() {
  SkinSelector* row = currentSkinSelector.Get();
  if (!row) return;
  row->Equip(currentButtonIndex);
  SetButtonType(ButtonType::None);
  SaveSelectedGuns();
}

void ShopManager::UnlockLockedGun() {
  if (SkinSelector* row = currentSkinSelector.Get()) row->OpenRewardedVideoSkin();
}

void ShopManager::SetButtonType(ButtonType type) {
  buttonType = type;
  // Each button compares with its own type, so at most one of them shows and None hides both.
  if (GameObject* video = claimRVButton.Get()) video->SetActive(type == ButtonType::Unlock);
  if (GameObject* equip = equipButton.Get()) equip->SetActive(type == ButtonType::Equip);
}

void ShopManager::BackToGame() { SceneManager::LoadScene(kGameScene); }

RS_REGISTER_COMPONENT(ShopManager);

}  // namespace rs
