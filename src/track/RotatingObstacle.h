#pragma once
// A carrier of hazards that starts turning when the level starts: its Rotator is
// left disabled in the level and switched on by the level start.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "track/Rotator.h"

namespace rs {

class RotatingObstacle : public Component {
 public:
  static void DeclareFields(FieldList<RotatingObstacle>& f);

  /// The rotator that turns the carrier; disabled until the level starts.
  Ref<Rotator> rotator;

  /// Creation step: listens to the level start.
  void Awake() override;
  /// The level started (`level` unused): the rotator goes on.
  void StartTurning(int level);
};

}  // namespace rs
