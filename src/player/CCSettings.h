#pragma once
// Controller settings shared by several controllers: one data file
// ("data/RunnerSettings"), copied into a controller that asks for it when it starts.
#include "platform/assets/DataAsset.h"
#include "platform/assets/Fields.h"

namespace rs {

struct CCSettings {
  float MovementSpeed = 0;         ///< forward speed, units per second
  float MaxHorizontalSpeed = 0;    ///< highest carrier speed toward its target, units per second
  float DragMultiplier = 0;        ///< local units of lateral travel per screen width of finger travel
  bool StopMovementOnRelease = false;  ///< forward travel only while a finger is down
  bool RotateOnMovement = false;   ///< yaw the model while moving sideways
  float RotationAmount = 0;        ///< gain from lateral displacement to yaw
  float MaxRotationDelta = 0;      ///< highest yaw rate, degrees per second

  /// Writes these values over a controller's own (its fields of the same names).
  template <class Controller>
  void CopyTo(Controller& c) const {
    c.movementSpeed = MovementSpeed;
    c.maxHorizontalSpeed = MaxHorizontalSpeed;
    c.dragMultiplier = DragMultiplier;
    c.stopMovementOnRelease = StopMovementOnRelease;
    c.rotateOnMovement = RotateOnMovement;
    c.rotationAmount = RotationAmount;
    c.maxRotationDelta = MaxRotationDelta;
  }

  static void DeclareFields(FieldList<CCSettings>& f) {
    f.Add("MovementSpeed", &CCSettings::MovementSpeed)
        .Add("MaxHorizontalSpeed", &CCSettings::MaxHorizontalSpeed)
        .Add("DragMultiplier", &CCSettings::DragMultiplier)
        .Add("StopMovementOnRelease", &CCSettings::StopMovementOnRelease)
        .Add("RotateOnMovement", &CCSettings::RotateOnMovement)
        .Add("RotationAmount", &CCSettings::RotationAmount)
        .Add("MaxRotationDelta", &CCSettings::MaxRotationDelta);
  }
};

}  // namespace rs
