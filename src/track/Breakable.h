#pragma once
// Everything the gun can damage: a target with hit points shown above it, the
// rewards held inside, and the runner's contact. The kinds (blocks, barrels,
// safes, skin cases, walls) fill in the abstract operations.
#include <cstdint>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/assets/SceneEvent.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "player/Interractable.h"

namespace rs {

class Transform;
class WorldText;

class Breakable : public Interractable {
 public:
  static void DeclareFields(FieldList<Breakable>& f);

  /// The burn and electric ticks: every kTickSeconds, kBurnDamage or kElectricDamage.
  static constexpr float kTickSeconds = 0.2f;
  static constexpr int kBurnDamage = 5;
  static constexpr int kElectricDamage = 2;

  /// Stickmen the player loses on running into the object.
  int damage = 0;
  /// Shows the remaining hit points above the object.
  Ref<WorldText> healthText;
  /// Remaining hit points; may go below zero on the breaking hit.
  int health = 0;
  /// The reward objects held inside; each carries an IBreakeReward component.
  std::vector<Ref<Transform>> breakeRewards;
  /// The visible model: punched on a hit, tinted by paint and fire.
  Ref<Transform> breakableObstacleModel;
  /// The object stands on the level-end road.
  bool isLevelEndObstacle = false;
  /// Factor on incoming damage for level-end obstacles.
  float endDamageMultiplier = 0.0f;
  /// The burn tick has been started (set once, never cleared).
  bool isBurning = false;
  /// The electric tick has been started (set once, never cleared).
  bool isElectrified = false;
  /// Calls the level's author binds to the object breaking (raised once, as it breaks).
  SceneEvent<> destroyedEvent;

  void Interract(Transform& interractor) override = 0;
  /// Gets the object ready for play (from the breakable manager at boot).
  virtual void Init() = 0;
  /// The gun's hit: `damage` hit points.
  virtual void TakeDamage(int damage) = 0;
  /// Called once as the object breaks.
  virtual void OnDestroyed() = 0;

  /// Tints the model permanently.
  void ApplyColor(const Color& color);
  /// Sets the object burning: an effect, a red tint and 5 damage every 0.2 s.
  void ApplyFire();
  /// Electrifies the object: an effect and 2 damage every 0.2 s.
  void ApplyElectricity();

  /// Broken: the hit points are gone (a broken target takes no more damage).
  bool IsBroken() const { return health <= 0; }
  /// A hit of `amount` as it lands: on the level-end road, times endDamageMultiplier.
  int LandingDamage(int amount) const {
    return isLevelEndObstacle ? static_cast<int>(endDamageMultiplier * static_cast<float>(amount)) : amount;
  }

  /// Targets broken since the program started (every kind counts once as it breaks).
  static int64_t BrokenCount() { return brokenCount_; }

 protected:
  /// 5 damage every 0.2 s until the object is broken or destroyed.
  Coroutine BurnCo();
  /// 2 damage every 0.2 s until the object is broken or destroyed.
  Coroutine Electrify_CO();
  /// Each kind calls this once, on the hit that breaks it.
  static void CountBroken() { ++brokenCount_; }

 private:
  /// `damagePerTick` every 0.2 s until the object is broken or destroyed.
  Coroutine DamageTick(int damagePerTick);
  /// Effect `effectIndex` at the object's position + `offset`, carried by the object.
  void LaunchAttachedEffect(int effectIndex, Vector3 offset);

  static inline int64_t brokenCount_ = 0;
};

}  // namespace rs
