#pragma once
// Keeps its object facing the viewer square on: after the frame's other steps its
// world rotation becomes the main camera's.
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class Transform;

class Billboard : public Component {
 public:
  /// The main camera, taken when it first runs.
  Ref<Transform> cam;
  /// Its own transform.
  Ref<Transform> _transform;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace rs
