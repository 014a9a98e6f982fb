#pragma once
// A safe: each hit turns its valve a further 30°; broken, its rewards fly to the
// player (each paying 7 into the balance at once and 10 into the level's money
// when its coin icon arrives), the door swings open and the safe flies up and
// vanishes.
#include "platform/assets/Fields.h"
#include "track/Breakable.h"

namespace rs {

class Safe : public Breakable {
 public:
  static void DeclareFields(FieldList<Safe>& f);

  /// What a reward pays into the stored balance, and into the level's money by its coin.
  static constexpr int kRewardBalancePay = 7;
  /// The money transaction its rewards are booked as.
  static constexpr const char* kMoneySource = "money_gained_from_safe";
  static constexpr int kRewardCoinPay = 10;
  /// Degrees the valve turns each hit.
  static constexpr float kValveStep = 30.0f;

  /// The door's hinge.
  Ref<Transform> doorPivotTransform;
  /// The valve wheel.
  Ref<Transform> valveTransform;

  /// Creation step: the level-end factor.
  void Awake() override;
  void Init() override;
  void TakeDamage(int damage) override;
  void Interract(Transform& interractor) override;
  void OnDestroyed() override {}

  /// The valve turns 30° further over 0.15 s.
  void RotateValve();
  /// The door swings open, then the safe shrinks, rises and spins away.
  void OpenSafe();

 private:
  void ThrowReward(Transform& reward, Transform* player, Vector3 to);
};

}  // namespace rs
