#pragma once
// Endless turning by chained tweens: every second the object turns by
// `rotationAxis` degrees more, about its own axes or the world's. It starts when
// it first runs, so a rotator left disabled in the level stands still until the
// level start enables it (rotating obstacles, turning platforms).
#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

namespace rs {

enum class RotationMode { Local = 0, World = 1 };
RS_ENUM_NAMES(RotationMode, {RotationMode::Local, "Local"}, {RotationMode::World, "World"})

class Rotator : public Component {
 public:
  static void DeclareFields(FieldList<Rotator>& f);

  /// Seconds each step takes.
  static constexpr float kStepSeconds = 1.0f;

  /// Degrees turned per second about x, y, z.
  Vector3 rotationAxis;
  /// About the object's own axes or the world's.
  RotationMode rotationMode = RotationMode::Local;
  /// How the steps add their angles; set when it first runs.
  RotateMode rotateMode = RotateMode::LocalAxisAdd;

  void Start() override;
  /// One step about the object's own axes, then the next.
  void LocalRotate();
  /// One step about the world axes, then the next.
  void WorldRotate();
};

}  // namespace rs
