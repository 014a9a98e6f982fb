#pragma once
// A hazard on the track (a saw, spikes, a swinging bar): touching it costs the
// player `damage` stickmen and hops the runner forward past it. With the remote
// switch "obstacle_kill_instantly" an obstacle either vanishes (when marked so)
// or costs 200, and one riding a rotating carrier takes the whole carrier away.
#include "platform/assets/Fields.h"
#include "player/Interractable.h"

namespace rs {

class Obstacle : public Interractable {
 public:
  static void DeclareFields(FieldList<Obstacle>& f);

  /// Stickmen lost under the instant-kill switch.
  static constexpr int kInstantKillDamage = 200;

  /// Stickmen lost on contact.
  int damage = 0;
  /// Under the instant-kill switch this obstacle vanishes instead of killing.
  bool disableOnRemoteConfig = false;

  /// Creation step: the instant-kill switch.
  void Awake() override;
  /// One contact: collider off, the hop forward, the loss, "Pop_2", a pulse, the record.
  void Interract(Transform& interractor) override;
};

}  // namespace rs
