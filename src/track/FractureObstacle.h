#pragma once
// A breakable's shattered version: rigid pieces that a blast throws apart, each
// shrinking away and gone within 1.5 s.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class Rigidbody;

class FractureObstacle : public Component {
 public:
  static void DeclareFields(FieldList<FractureObstacle>& f);

  /// The pieces.
  std::vector<Ref<Rigidbody>> rigidbodies;
  /// Strength of the blast.
  float breakeForce = 2500.0f;

  /// Detaches into the world and blows the pieces apart from just below its centre.
  void Expode();
};

}  // namespace rs
