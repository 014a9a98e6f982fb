#pragma once
// Keeps its object facing the viewer square on: after the frame's other steps its
// world rotation becomes the main camera's. Only the picture shows the turn, so it
// is made when the world is drawn (DrawDeferred), with the camera's rotation taken
// in LateUpdate as before (the billboard's parents do not turn after it in a frame).
// In a program that draws nothing it does nothing.
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/render/DrawDeferred.h"
#include "platform/scene/Component.h"

namespace rs {

class Transform;

class Billboard : public Component, public DrawDeferred {
 public:
  /// The main camera, taken when it first runs.
  Ref<Transform> cam;
  /// Its own transform.
  Ref<Transform> _transform;

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CatchUp() override;
  Quaternion facing_;  // the camera's rotation at the last LateUpdate
};

}  // namespace rs
