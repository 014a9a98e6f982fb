/*
 * Builds one gun per tier from templates, then keeps a single group of stickmen in the tier that
 * fits its size. Init fills the gun list and sets the limits before the weapon bar and the start
 * gifts use them. Gifts pass through GiftStickman into the current gun; one that arrives at a full
 * tier leads to AdvanceToNextGun, while losses lead to DecereaseToPreviousGun. Both moves change
 * currentGunIndex first and then hand the group to SeatGroupInCurrentTier, which brings
 * currentGun, the capsule, the bar and OnGunChanged into line with that index.
 */
#include "gun/GunManager.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/Level.h"
#include "core/LevelManager.h"
#include "economy/WeaponSelectionData.h"
#include "gun/GunProgressionSlide.h"
#include "gun/Laser.h"
#include "gun/StickmanDummy.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "presentation/FloatingText.h"

namespace rs {
namespace {
constexpr Vector3 kUpgradeSpawn{0, 2, 3};
constexpr Color kNewSkinColor{1, 0, 1, 1};
// A replaced tier is switched off at once but goes only this much later, so that the
// grenades and rockets it fired (whose damage comes when they land) still land.
constexpr float kReplacedTierSeconds = 1.0f;

// Falls back to 0 without a level manager or a current level, which still leaves Init one tier to
// build.
int LevelMaxGunIndex() {
  LevelManager* levels = LevelManager::Instance();
  const Level* level = levels ? levels->currentLevel.Get() : nullptr;
  return level ? level->maxGunIndex : 0;
}

std::string Tier(int index) { return "tier " + std::to_string(index); }
}  // namespace

void GunManager::DeclareFields(FieldList<GunManager>& f) {
  using G = GunManager;
  f.Add("maxGunIndex", &G::maxGunIndex)
      .Add("capsuleCollider", &G::capsuleCollider)
      .Add("weponLenghts", &G::weponLenghts)
      .Add("gunAssets", &G::gunAssets)
      .Add("gunAssetsWithSkins", &G::gunAssetsWithSkins)
      .Add("maxGunCount", &G::maxGunCount)
      .Add("isLaserUnlocked", &G::isLaserUnlocked)
      .Add("isAllWeaponsUnlocked", &G::isAllWeaponsUnlocked)
      .Add("usePool", &G::usePool)
      .Add("collectableStickmanObject", &G::collectableStickmanObject);
}

// Checks the template before instantiating it and the instance afterwards, so a non-null result
// has both a Gun and at least one stickman slot. The gun is not initialised here; callers run Init
// on it before they read its capacity.
Gun* GunManager::MakeTier(const TemplateRef& asset, int index, const char* kind) {
  if (asset.empty() || !asset.Get()) {
    Log::Error("GunManager: the " + std::string(kind) + " weapon template of " + Tier(index) + " (\"" + asset.path() +
               "\") cannot be loaded");
    return nullptr;
  }
  // The tiers stand where the manager stands (the group's place).
  GameObject* made = asset.Instantiate(transform().position(), Quaternion::identity(), &transform());
  if (!made) return nullptr;
  Gun* gun = made->GetComponent<Gun>();
  const char* fault = !gun ? "has no Gun" : !made->GetComponentInChildren<StickmanDummy>() ? "has no stickman slots" : nullptr;
  if (fault) {
    Log::Error("GunManager: the weapon template \"" + asset.path() + "\" of " + Tier(index) + " " + fault);
    made->SetActive(false);
    made->world().Destroy(made);
    return nullptr;
  }
  return gun;
}

// An index outside the ladder or an empty slot counts as 0, so callers can ask without checking
// the range first.
int GunManager::Capacity(int index) const {
  if (index < 0 || index >= static_cast<int>(guns.size()) || !guns[static_cast<size_t>(index)]) return 0;
  return guns[static_cast<size_t>(index)]->capacity();
}

void GunManager::Init() {
  const int levelMax = LevelMaxGunIndex();
  // A level maximum of 4 asks for 5 tiers, since tiers count from 0. Unlocking all weapons
  // lengthens the ladder but leaves the level's own maximum, and so the group limit, unchanged.
  maxGunCount = isAllWeaponsUnlocked ? kAllWeaponsCount : levelMax + 1;

  // The same reader as the shop's, so that both see one record, repaired alike; a
  // missing or unreadable record reads as zeros (every tier plain).
  const WeaponSelectionData record = WeaponSelectionData::Load(gunAssets.size(), "GunManager");

  guns.clear();
  for (int i = 0; i < maxGunCount; ++i) {
    const size_t at = static_cast<size_t>(i);
    // Stops the loop before gunAssets or the flags, loaded for that same number of tiers, are
    // indexed past the template count.
    if (at >= gunAssets.size()) {
      Log::Error("GunManager: " + std::to_string(maxGunCount) + " tiers asked for but only " +
                 std::to_string(gunAssets.size()) + " weapon templates given; the ladder ends at " + Tier(i - 1));
      break;
    }
    Gun* gun = nullptr;
    // A non-zero flag asks for the skinned weapon. When that cannot be made, gun stays null and
    // the plain template below is tried for the same tier.
    if (record.weaponFlags[at] != 0) {
      if (at < gunAssetsWithSkins.size()) gun = MakeTier(gunAssetsWithSkins[at], i, "skinned");
      else Log::Error("GunManager: no skinned weapon template for " + Tier(i));
      if (!gun) Log::Error("GunManager: " + Tier(i) + " falls back to its plain weapon");
    }
    if (!gun) gun = MakeTier(gunAssets[at], i, "plain");
    // The ladder is cut here rather than skipping the tier, because a position in guns is also the
    // tier number and a gap would shift all later tiers.
    if (!gun) {
      Log::Error("GunManager: the ladder ends at " + Tier(i - 1));
      break;
    }
    guns.push_back(gun);
  }
  record.Save();

  maxGunIndex = levelMax;
  for (const Ref<Gun>& gun : guns) gun->Init();
  // Capacities of 3 and 7 give tier 1 a minimum of 4 and tier 2 a minimum of 8. Capacities are
  // read after the guns' Init, and tier 0 has no lower tier to derive a minimum from.
  for (size_t i = 1; i < guns.size(); ++i) guns[i]->minStickmenCount = guns[i - 1]->capacity() + 1;
  if (guns.empty()) {
    Log::Error("GunManager: no weapon tier could be made; the level has no gun");
    maxCollectableStickmanCount = 0;
    return;
  }
  currentGun = guns[0];
  // Brings the level's maximum into the ladder that was really built: a maximum of 5 with 3 tiers
  // becomes 2. Without this, Capacity would return 0 and the group limit would be 0 too.
  if (maxGunIndex >= static_cast<int>(guns.size()) || maxGunIndex < 0) {
    Log::Error("GunManager: the level allows " + Tier(maxGunIndex) + " but the ladder has " +
               std::to_string(guns.size()) + " tiers; the top tier is " + Tier(static_cast<int>(guns.size()) - 1));
    maxGunIndex = maxGunIndex < 0 ? 0 : static_cast<int>(guns.size()) - 1;
  }
  maxCollectableStickmanCount = Capacity(maxGunIndex);
  // The bar reads its tiers from guns, so it can be set up only once the list is filled and the
  // capacities are known.
  if (GunProgressionSlide* bar = GunProgressionSlide::Instance()) bar->Init(maxCollectableStickmanCount);
  if (GameManager* game = GameManager::Instance())
    game->OnStickmanCountUpgraded.Add(this, &GunManager::AddStickmanToStartGun);
  InitStartStickmen();
}

void GunManager::InitStartStickmen() {
  const int count = Prefs::GetInt("StickmanIncrementalLevel", 0);
  StartCoroutine(SpawnStartStickmen(count));
}

// The count is read from the preferences before the wait, so a change to the stored value during
// the delay does not alter this batch. One failed gift does not stop the remaining ones.
Coroutine GunManager::SpawnStartStickmen(int count) {
  co_await Seconds(0.1f);
  for (int i = 0; i < count; ++i) GiftStickman(StartSpawnOffset());
}

Vector3 GunManager::StartSpawnOffset() { return Vector3{Random::Range(-2.0f, 2.0f), 2, 3}; }

// A non-null result has already been initialised. An instance that lacks the component is
// destroyed here, so a failure leaves no stray object for the caller to remove.
CollectableStickman* GunManager::SpawnStickman(Vector3 offset) {
  GameObject* made = collectableStickmanObject.Instantiate(transform().position() + offset, Quaternion::identity());
  if (!made) {
    Log::Error("GunManager: no collectable stickman template (\"" + collectableStickmanObject.path() + "\") to spawn");
    return nullptr;
  }
  CollectableStickman* stickman = made->GetComponent<CollectableStickman>();
  if (!stickman) {
    Log::Error("GunManager: the stickman template \"" + collectableStickmanObject.path() + "\" has no CollectableStickman");
    made->world().Destroy(made);
    return nullptr;
  }
  stickman->Init();
  return stickman;
}

// The loops that fill the group rely on the false result to stop; without it, a missing template
// would keep them running forever. Adding to the gun may move the group to another tier, so
// callers must read currentGun and currentGunIndex afresh afterwards.
bool GunManager::GiftStickman(Vector3 offset) {
  CollectableStickman* stickman = SpawnStickman(offset);
  if (!stickman) return false;
  if (Gun* gun = currentGun.Get()) gun->AddToGun(*stickman);
  if (GameManager* game = GameManager::Instance()) game->OnStickmanCollected.Invoke();
  return true;
}

void GunManager::AddStickmanToStartGun() { GiftStickman(kUpgradeSpawn); }

// Expects currentGunIndex to be the destination already, within guns. The stickmen are detached
// from their old parent before the new gun takes them over.
void GunManager::SeatGroupInCurrentTier(std::vector<Ref<CollectableStickman>> group) {
  for (const Ref<CollectableStickman>& s : group)
    if (s) s->transform().SetParent(nullptr, true);
  // Taken before the move below, which empties the group the bar's count comes from.
  const int count = static_cast<int>(group.size());
  currentGun = guns[static_cast<size_t>(currentGunIndex)];
  currentGun->InitGun(std::move(group));
  HandleCollider();
  if (GunProgressionSlide* bar = GunProgressionSlide::Instance()) bar->UpdateProgress(count);
  if (GameManager* game = GameManager::Instance()) game->OnGunChanged.Invoke(currentGunIndex);
}

// The newcomer joins the group before a tier is chosen. With capacities 3, 7 and 12, a full tier 0
// plus one makes 4: that is at least 3, so the index rises to 1, and 4 is below 7, so it stops.
// The last tier ends the climb whatever the count.
void GunManager::AdvanceToNextGun(CollectableStickman& lastCollectedStickman) {
  Gun& from = *guns[static_cast<size_t>(currentGunIndex)];
  std::vector<Ref<CollectableStickman>> group = std::move(from.collectedStickmen);
  group.push_back(&lastCollectedStickman);
  // The old gun stays in the ladder and may hold the group again later, so it must not keep
  // references to stickmen that have moved on.
  from.collectedStickmen = {};
  if (from._laser) from._laser->CloseLaser();
  const int top = static_cast<int>(guns.size()) - 1;
  while (static_cast<int>(group.size()) >= Capacity(currentGunIndex) && currentGunIndex < top) ++currentGunIndex;
  SeatGroupInCurrentTier(std::move(group));
}

// Can drop several tiers in one call. With minimums 0, 4 and 8, a group of 2 in tier 2 fails 8 and
// then 4, and ends in tier 0, where the search stops even for an empty group.
void GunManager::DecereaseToPreviousGun() {
  Gun& from = *guns[static_cast<size_t>(currentGunIndex)];
  std::vector<Ref<CollectableStickman>> group = std::move(from.collectedStickmen);
  from.collectedStickmen = {};
  if (from._laser) from._laser->CloseLaser();
  while (currentGunIndex > 0 &&
         static_cast<int>(group.size()) < guns[static_cast<size_t>(currentGunIndex)]->minStickmenCount)
    --currentGunIndex;
  SeatGroupInCurrentTier(std::move(group));
}

void GunManager::HandleCollider() {
  CapsuleCollider* capsule = capsuleCollider.Get();
  if (!capsule) return;
  if (currentGunIndex < 0 || currentGunIndex >= static_cast<int>(weponLenghts.size())) {
    Log::Error("GunManager: no weapon length for " + Tier(currentGunIndex) + "; the capsule keeps its size");
    return;
  }
  const float height = static_cast<float>(weponLenghts[static_cast<size_t>(currentGunIndex)]);
  capsule->SetHeight(height);
  // The centre moves forward by half the length: a length of 4 puts it at z 2, so a longer weapon
  // extends the capsule ahead instead of equally to both sides.
  capsule->SetCenter(Vector3{0, 1, height * 0.5f});
}

// Builds the new gun before touching the old one, so a failed template leaves the ladder as it
// was. After the swap, the group is either transferred directly, when this is its tier, or helped
// up towards the tier with gifts.
void GunManager::ReplaceGunWithSkin(int gunIndex) {
  if (gunIndex < 0 || gunIndex >= static_cast<int>(guns.size())) {
    Log::Error("GunManager: a skin won for " + Tier(gunIndex) + ", which this level's ladder does not have");
    return;
  }
  const size_t at = static_cast<size_t>(gunIndex);
  Log::Info(std::to_string(guns[at]->minStickmenCount));
  Gun* skinned = at < gunAssetsWithSkins.size() ? MakeTier(gunAssetsWithSkins[at], gunIndex, "skinned") : nullptr;
  if (!skinned) {
    Log::Error("GunManager: no skinned weapon for " + Tier(gunIndex) + "; the tier stays as it is");
    return;
  }
  // Lines the gun up with the manager's own position and rotation, since MakeTier passes an
  // identity rotation when it instantiates.
  skinned->transform().SetLocalPosition(Vector3::zero());
  skinned->transform().SetLocalRotation(Quaternion::identity());
  skinned->Init();

  // The search must come before the slot is overwritten; afterwards the replaced gun is no longer
  // in guns and the current tier would not be found.
  int currentIndex = -1;
  for (size_t i = 0; i < guns.size(); ++i)
    if (guns[i] == currentGun) currentIndex = static_cast<int>(i);

  Gun* replaced = guns[at].Get();
  // Swapped in before any gifts, so that a group climbing into this tier is seated in the skinned
  // gun and not in the one about to go.
  guns[at] = skinned;
  skinned->Init();
  skinned->minStickmenCount = gunIndex > 0 ? Capacity(gunIndex - 1) + 1 : 0;

  if (gunIndex == currentIndex) {
    // The stickmen leave the replaced gun before it is switched off and destroyed below, otherwise
    // they would go with it as its children.
    std::vector<Ref<CollectableStickman>> group = std::move(replaced->collectedStickmen);
    replaced->collectedStickmen = {};
    for (const Ref<CollectableStickman>& s : group)
      if (s) s->transform().SetParent(nullptr, true);
    currentGun = skinned;
    skinned->InitGun(std::move(group));
  } else {
    // Gifts fill the ladder up to the won tier; they stop at the group's most, where
    // they would turn into coins.
    while (currentGunIndex < gunIndex && currentGun && currentGun->count() < maxCollectableStickmanCount)
      if (!GiftStickman(Vector3{Random::Range(-2.0f, 2.0f), Random::Range(2.0f, 4.0f), Random::Range(2.0f, 5.0f)}))
        break;
    // A skin for a tier the group has not reached (below it, or above the level's
    // top) waits in the ladder for the group.
    if (currentGunIndex == gunIndex) {
      // Reached when the gifts have carried the group up to the won tier.
      currentGun = skinned;
      if (skinned->_laser) skinned->_laser->OpenLaser();
    }
  }
  if (replaced) {
    replaced->gameObject().SetActive(false);
    replaced->gameObject().world().Destroy(&replaced->gameObject(), kReplacedTierSeconds);
  }

  if (FloatingText* text = FloatingText::Instance()) text->Launch("新皮肤!", kNewSkinColor, transform().position(), false, 0.6f);
  Tweens::PunchScale(transform(), Vector3::one() * 0.3f, 0.3f, 0, 0);
}

// The target is capped by the group limit: with capacities 3, 7 and 12 and a limit of 7, asking
// for tier 2 gives 7 stickmen. Tiers outside the ladder are clamped to its ends.
void GunManager::MoveToTier(int tier) {
  if (guns.empty()) return;
  tier = std::clamp(tier, 0, static_cast<int>(guns.size()) - 1);
  const int target = std::min(Capacity(tier), maxCollectableStickmanCount);
  // currentGun is read again on each pass because a gift can move the group to another gun.
  while (currentGun && currentGun->count() < target)
    if (!GiftStickman(kUpgradeSpawn)) break;
  if (currentGun && currentGun->count() > target) currentGun->LooseStickmen(currentGun->count() - target);
}

RS_REGISTER_COMPONENT(GunManager);

}  // namespace rs
