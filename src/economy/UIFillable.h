#pragma once
// The weapon-unlock bar of the success panel: a silhouette of the next weapon fills
// one step per won level; when it is full the weapon is revealed with its name. The
// bar keeps no progress of its own: every scene start derives it from the level
// number, so a boost of the bar is kept by moving the level number on.
//
// Store keys written at every start: "FillableCurrentWeaponIndex" (the weapon being
// filled; the list size once all are unlocked) and "AllWeaponsUnlocked" (1 or 0).
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/AnimationCurve.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class GameObject;
class Image;
class Text;

/// One weapon of the unlock sequence.
struct FillableData {
  std::string fillableImage;  ///< the weapon's picture (sprite name)
  int neededFillCount = 1;    ///< won levels needed to unlock it
  std::string gunName;        ///< name shown when it unlocks
  static void DeclareFields(FieldList<FillableData>& f);
};

class UIFillable : public MonoSingleton<UIFillable> {
 public:
  static void DeclareFields(FieldList<UIFillable>& f);

  static constexpr const char* kCurrentWeaponIndexKey = "FillableCurrentWeaponIndex";
  static constexpr const char* kAllWeaponsUnlockedKey = "AllWeaponsUnlocked";

  /// Boot step, once the level number is final: derive the position, draw the bar.
  void Init();
  /// Derives currentFillableDataIndex, progressionCount and skipUIFillable from the
  /// level number and stores the two keys.
  void InitValues();
  /// Advances the bar by `progression` steps and animates it (1 per won level; the
  /// offered amount after a boost video).
  void AddProgression(int progression);
  /// The unlock reveal, after `delay` seconds.
  void CompleteFillable(float delay);
  /// Nothing to save: the level number is the store.
  void SaveProgression() {}

  /// The unlock sequence, in order.
  std::vector<FillableData> fillableDatas;
  /// Steps collected toward the current weapon.
  int progressionCount = 0;
  /// The weapon being filled; the list size when all are unlocked.
  int currentFillableDataIndex = 0;
  /// Every weapon is unlocked: the bar is hidden and the success panel skips it.
  bool skipUIFillable = false;

  Ref<Image> blackPreviewImage;
  Ref<Image> fillableImage;
  Ref<GameObject> percentageArea;
  Ref<Text> percentageText;
  Ref<GameObject> completeBlastEffect;
  Ref<GameObject> weponNameLayer;
  Ref<Text> weponNameText;
  Ref<Text> unlockedText;
  AnimationCurve textAppearCurve;

  /// Seconds of the fill tween of AddProgression.
  static constexpr float kFillSeconds = 0.6f;
  /// Seconds from a full bar to the unlock reveal.
  static constexpr float kCompleteDelay = 0.6f;

  /// Won levels the weapon at `index` needs; a count below 1 in the data reads as 1
  /// (the data check at start-up reports it).
  int NeededFillCount(int index) const;
  /// True when `index` names a weapon of the list.
  bool HasWeapon(int index) const;

 private:
  /// Logs each weapon of the list whose count cannot be filled; false when the list is empty.
  bool CheckData() const;
  /// Every weapon is unlocked: the bar hides and switches itself off.
  void FinishForGood();
  /// Fill amount and percentage text for `value` steps of the current weapon.
  void ShowProgress(float value);
  /// The end of the fill tween: the skin offers and, when full, the unlock.
  void HandleProgressionShown();
  /// Asks the offer popups for a skin offer (skipped while the scene has none).
  void AskForSkinOffer(bool isNewSkinUnlocked);
  Coroutine CompleteSequence(float delay);
  /// The weapon's name, the burst and the caption.
  void Reveal();

  /// The progress the bar shows now (it tweens toward progressionCount).
  float shownProgress_ = 0;
  /// The unlock has started: a weapon unlocks once per scene.
  bool completing_ = false;
};

}  // namespace rs
