#pragma once
// A turning platform that carries rewards (stickmen standing on it): the rewards
// are set up when it is created, and it turns from the level start.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "track/Rotator.h"

namespace rs {

class Transform;

class TurnPlatform : public Component {
 public:
  static void DeclareFields(FieldList<TurnPlatform>& f);

  /// The rotator that turns the platform; disabled until the level starts.
  Ref<Rotator> rotator;
  /// The rewards on the platform, each carrying an IBreakeReward.
  std::vector<Ref<Transform>> breakeRewards;

  /// Creation step: the rewards are activated, in order; listens to the level start.
  void Awake() override;
  /// The level started (`level` unused): the rotator goes on.
  void StartTurning(int level);
};

}  // namespace rs
