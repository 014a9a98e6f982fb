#pragma once
// A barrel that blows up: broken by the gun or run into, it blasts every target
// in a box around it (10 units across, 2 high, 8 along the track) for
// `exlosionDamage`; a barrel broken by a blast blasts in turn.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/assets/Layers.h"
#include "track/Breakable.h"

namespace rs {

class ExplosiveBarrel : public Breakable {
 public:
  static void DeclareFields(FieldList<ExplosiveBarrel>& f);

  /// Half sizes of the blast's box, centred on the barrel.
  static constexpr Vector3 kBlastHalfExtents{5.0f, 1.0f, 4.0f};
  /// Effects of the blast, of each target it reaches, and of a level-end reward landing.
  static constexpr int kBlastEffect = 6;
  static constexpr int kBlastHitEffect = 5;
  static constexpr int kRewardLandEffect = 2;

  /// The layers the blast reaches.
  LayerMask _obstacleMask;
  /// Damage the blast deals to each target in it.
  int exlosionDamage = 0;

  void Init() override;
  void TakeDamage(int damage) override;
  void Interract(Transform& interractor) override;
  /// The blast.
  void OnDestroyed() override;

 private:
  // A level-end reward flies into the player and pays 1 to the level's money.
  void ThrowToPlayer(Transform& reward, Vector3 barrelPosition);
};

}  // namespace rs
