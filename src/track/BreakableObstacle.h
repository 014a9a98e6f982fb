#pragma once
// The ordinary breakable block: hit points over it, rewards inside, a bump that
// costs the runner stickmen. On the level-end road the player's end-damage upgrade
// multiplies the damage it takes and its rewards fly to the player as money.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "track/Breakable.h"

namespace rs {

class FractureObstacle;
class Gun;

class BreakableObstacle : public Breakable {
 public:
  static void DeclareFields(FieldList<BreakableObstacle>& f);

  /// The shattered version shown and blown apart as the block breaks (none: it just vanishes).
  Ref<FractureObstacle> fractureObstacle;
  /// A vault pays 5 instead of 1 per reward on the level-end road.
  bool isVault = false;

  /// Creation step: the level-end factor from the remote value, the instant-kill rule.
  void Awake() override;
  void Init() override;
  void TakeDamage(int damage) override;
  void Interract(Transform& interractor) override;
  void OnDestroyed() override {}

  /// The hit-point text's size as a share of its size at Init: it follows the hit points
  /// left, never below this.
  static constexpr float kMinTextScale = 0.6f;

 private:
  void ShowHealth(int value, const char* format);
  void Break();
  void ThrowToPlayer(Transform& reward);

  int initialHealth_ = 0;
  float initialFontSize_ = 0.0f;
};

}  // namespace rs
