#pragma once
// A back-and-forth move about the object's home position: out to home + `axis`
// and back, each leg 1 / `periodSpeed` seconds with an in-out-sine ease, forever.
#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class PeriodicMover : public Component {
 public:
  static void DeclareFields(FieldList<PeriodicMover>& f);

  /// Offset of the far end of the move, in local units.
  Vector3 axis;
  /// Half-periods per second.
  float periodSpeed = 1;
  /// The home position, taken when it first runs.
  Vector3 ofset;

  void Start() override;
};

}  // namespace rs
