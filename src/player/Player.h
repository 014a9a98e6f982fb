#pragma once
// The player's contact with the track: its capsule trigger volume touches track
// objects, and each touch goes to the object's Interractable.
#include "platform/core/Object.h"
#include "platform/scene/MonoSingleton.h"
#include "player/ICharacterController.h"

namespace rs {

class Collider;

class Player : public MonoSingleton<Player> {
 public:
  /// Finds the controller on the parent object.
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// Turns the capsule volume off: nothing on the track is touched until EnableCollision.
  void DisableCollision();
  void EnableCollision();

  /// The character controller on the parent object, found when the component first runs.
  Ref<ICharacterController> cc;
};

}  // namespace rs
