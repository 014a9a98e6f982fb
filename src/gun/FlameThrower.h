#pragma once
// The flamethrower: each shot sets its target burning (once; a burning target keeps
// its one fire). While it is the gun manager's current gun its flame plays at the
// nozzle, following every change of gun; its recoil is the plain gun's.
#include "gun/Gun.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"

namespace rs {

class GameManager;
class ParticleSystem;

class FlameThrower : public Gun {
 public:
  static void DeclareFields(FieldList<FlameThrower>& f);

  /// The flame at the nozzle.
  Ref<ParticleSystem> flameEffect;

  /// Follows the changes of gun from now on.
  void Start() override;
  /// Stops following them: a gun replaced by its skin is gone, the signal stays.
  void OnDestroy() override;
  void Fire(Transform& target) override;

  /// Plays the flame when the current gun is this one, stops it otherwise.
  void HandleOnGunChanged(int gunIndex);
  void StartFlameEffect();
  void StopFlameEffect();

 private:
  Ref<GameManager> followed_;
};

}  // namespace rs
