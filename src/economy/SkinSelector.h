#pragma once
// One weapon's row of the shop: two variant buttons, up the base weapon (button
// index 0) and down its skin (button index 1), with their lock and equipped marks,
// the video mark of a locked skin and the weapon's caption. A row is Active (the
// weapon-unlock bar has reached it) or Locked for the whole visit. Tapping a
// variant inspects it: the preview shows it and the shop offers to equip it, to
// unlock it with a video, or nothing when it is already equipped.
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "services/RewardedRequest.h"

namespace rs {

class Button;
class GameObject;
class Text;

enum class SkinSelectorState : int32_t { Active = 0, Locked = 1 };
RS_ENUM_NAMES(SkinSelectorState, {SkinSelectorState::Active, "Active"}, {SkinSelectorState::Locked, "Locked"})

class SkinSelector : public Component {
 public:
  static void DeclareFields(FieldList<SkinSelector>& f);

  static constexpr const char* kTappedEvent = "rewarded_video_button_weapon_skin_tapped";
  static constexpr const char* kFinishedEvent = "rewarded_video_button_skin_finished_watching";
  static constexpr const char* kFailedEvent = "rewarded_video_button_skin_failed_watching";
  /// The caption of a weapon not reached yet ("not yet known").
  static constexpr const char* kUnknownCaption = "未知";
  /// Upgrade levels a skin unlock grants.
  static constexpr int kUnlockGrant = 2;
  /// Size of the inspected variant's button, and of the other one.
  static constexpr float kSelectedSize = 280.0f;
  static constexpr float kUnselectedSize = 270.0f;
  static constexpr float kSizeSeconds = 0.2f;

  /// The variant buttons: up = base (index 0), down = skin (index 1).
  Ref<Button> upButton, downButton;
  /// Lock marks.
  Ref<GameObject> upButtonLockedImage, downButtonLockedImage;
  /// Content of each button; element 0 is the placeholder shown while locked.
  std::vector<Ref<GameObject>> upButtoncontent, downButtoncontent;
  /// The video mark on a locked skin.
  Ref<GameObject> rewardedVideoVisualContent;
  /// Equipped marks.
  Ref<GameObject> upButtonEquippedObject, downButtonEquippedObject;
  /// The weapon type's caption.
  Ref<Text> gunTypeText;
  /// The virtual camera that shows this weapon.
  int vcamIndex = 0;
  /// Index of the row's base model among the preview's models; the skin's follows it.
  int gunIndex = 0;
  SkinSelectorState skinSelectorState = SkinSelectorState::Active;
  /// The equipped variant, 0 (base) or 1 (skin).
  int selectedSkinIndex = 0;
  /// 1 when the skin is unlocked.
  int isSkinUnlocked = 0;

  /// Sets the row up for the visit: the locked look, or the equipped variant marked.
  void Init(SkinSelectorState state);
  /// A variant button: inspect the base (0) or the skin (1).
  void SelectSkin(int buttonIndex);
  /// Marks variant `index` as equipped (its button grows, only its mark shows).
  void MarkSelected(int index);
  /// Variant `index` (0 base, 1 skin) becomes the equipped one, and is marked so.
  void Equip(int index);
  /// The preview's display model of variant `index`: the base model, or the skin's after it.
  int ModelIndex(int index) const { return index != 0 ? gunIndex + 1 : gunIndex; }
  /// The video for this row's skin.
  void OpenRewardedVideoSkin();
  /// The video was watched: the skin is unlocked and equipped, an upgrade granted.
  void HandleOnSkinRewardedVideoFinishedWatching();
  /// The video failed or was closed early: nothing is unlocked.
  void HandleOnSkinRewardedVideoFailedWatching();

  /// What a weapon's skin brings: the stored upgrade level its unlock raises, and that
  /// upgrade's word in the preview's caption.
  struct SkinUpgrade {
    const char* key;
    const char* caption;
  };
  /// The upgrade of weapon type `weapon`'s skin: in turn income, level-end damage,
  /// level-end range.
  static const SkinUpgrade& UpgradeOf(int weapon);
  /// The stored upgrade level a skin unlock raises, for the row whose base model is
  /// `gunIndex`.
  static const char* GrantedUpgradeKey(int gunIndex) { return UpgradeOf(WeaponIndex(gunIndex)).key; }
  /// The weapon type (its place in the gun order) of display model `modelIndex`.
  static int WeaponIndex(int modelIndex) { return modelIndex / 2; }
  /// The weapon type's index of the row.
  int WeaponIndex() const { return WeaponIndex(gunIndex); }

 private:
  // The inspected button grows, the other shrinks.
  void SizeButtons(int selectedIndex);
  RewardedRequest skinVideo;
};

}  // namespace rs
