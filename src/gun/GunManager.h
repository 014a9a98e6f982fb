#pragma once
// The weapon ladder of the level: one Gun per tier, made at boot from the weapon
// templates (plain or skinned, as the shop chose), ordered by capacity. It moves
// the group up a tier when a stickman arrives at a full tier and down when the
// count falls below a tier's minimum, fills the gun with the start stickmen the
// upgrade grants, gifts stickmen when a skinned weapon is won, and raises
// OnGunChanged.
//
// The ladder, after Init: capacity(i) = dummies of guns[i]; minStickmenCount of
// tier 0 is 0, of tier i >= 1 capacity(i - 1) + 1; the group holds at most
// capacity(maxGunIndex) stickmen.
#include <vector>

#include "gun/CollectableStickman.h"
#include "gun/Gun.h"
#include "platform/assets/Fields.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class CapsuleCollider;

class GunManager : public MonoSingleton<GunManager> {
 public:
  static void DeclareFields(FieldList<GunManager>& f);

  /// Tiers when every weapon is unlocked.
  static constexpr int kAllWeaponsCount = 15;

  /// Highest tier reachable by collecting in this level; set by Init from the level.
  int maxGunIndex = 0;
  /// The tiers, index = tier.
  std::vector<Ref<Gun>> guns;
  /// The tier that holds the stickmen.
  Ref<Gun> currentGun;
  /// Index of the current tier in the ladder.
  int currentGunIndex = 0;
  /// Most stickmen the group may hold: the capacity of tier maxGunIndex.
  int maxCollectableStickmanCount = 0;
  /// The capsule resized to the current weapon's length.
  Ref<CapsuleCollider> capsuleCollider;
  /// Capsule length per tier.
  std::vector<int> weponLenghts;
  /// Plain weapon template per tier.
  std::vector<TemplateRef> gunAssets;
  /// Skinned weapon template per tier.
  std::vector<TemplateRef> gunAssetsWithSkins;
  /// Number of tiers created; set by Init.
  int maxGunCount = 8;
  /// Laser sights may be shown.
  bool isLaserUnlocked = false;
  /// Create all 15 tiers whatever the level allows.
  bool isAllWeaponsUnlocked = false;
  /// Bullets of real shots go back to their gun's pool on arrival.
  bool usePool = false;
  /// Template of a collectable stickman, for the stickmen the ladder spawns.
  TemplateRef collectableStickmanObject;

  /// Boot step: the tiers, the stored weapon selection, the ladder rules, the weapon
  /// bar and the start stickmen 0.1 s later.
  virtual void Init();
  /// Spawns the stickmen of the start-stickman upgrade, 0.1 s from now.
  void InitStartStickmen();
  /// One more stickman into the current gun (the upgrade bought before the run, the revive).
  void AddStickmanToStartGun();
  /// The current tier is full: the group and `lastCollectedStickman` move up to the
  /// first tier whose capacity exceeds their count.
  void AdvanceToNextGun(CollectableStickman& lastCollectedStickman);
  /// The count fell below the current tier's minimum: the group moves down.
  void DecereaseToPreviousGun();
  /// Sets the capsule to the current weapon's length.
  void HandleCollider();
  /// A skinned weapon won on the track replaces tier `gunIndex`.
  void ReplaceGunWithSkin(int gunIndex);

  /// Capacity (dummy count) of tier `index`; 0 outside the ladder.
  int Capacity(int index) const;
  /// Spawns a collectable stickman at this object's position + `offset`, initialised;
  /// nullptr (logged) without a template.
  CollectableStickman* SpawnStickman(Vector3 offset);
  /// A spawned stickman at `offset` into the current gun, then OnStickmanCollected;
  /// false when none could be spawned.
  bool GiftStickman(Vector3 offset);
  /// Fills the group with spawned stickmen, as the ladder's gifts do, until tier
  /// `tier` is reached and full (or the group is at its most); a lower tier sheds
  /// stickmen down to it. For the headless driver and tests.
  void MoveToTier(int tier);

 private:
  // Makes tier `index` from `asset` under this object; nullptr (logged) when the
  // template cannot be loaded, has no Gun or no stickman slots.
  Gun* MakeTier(const TemplateRef& asset, int index, const char* kind);
  // Moves the group `group` into tier currentGunIndex: steps shared by both moves.
  void SeatGroupInCurrentTier(std::vector<Ref<CollectableStickman>> group);
  // A random spot of the start spawns.
  static Vector3 StartSpawnOffset();
  Coroutine SpawnStartStickmen(int count);
};

}  // namespace rs
