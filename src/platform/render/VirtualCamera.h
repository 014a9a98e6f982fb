#pragma once
// A virtual camera: a framing that the real camera takes while this one is live.
// Several sit in a scene; the CameraBrain on the real camera makes the most
// important one live (highest priority, then the most recently enabled) and
// blends to it from wherever the camera was. Enabling a virtual camera (or
// activating its object) is how the game chooses one.
//
// The pose: with a follow target, the position is the target's plus the body's
// follow offset (in world axes, or turned with the target); without one, the
// object's own position. With a look-at target, the camera turns to the target
// plus the aim's tracked-object offset; without one, it keeps the object's own
// rotation. The recomposer then turns it by tilt (down is positive), pan (right
// is positive) and dutch (a roll), and the noise shakes it, scaled by the noise's
// amplitude gain (0: perfectly still) at a speed scaled by its frequency gain.
// The computed pose (without the shake) is written back to the object.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class SceneGraph;

/// Where a camera is, where it looks and how wide it sees.
struct CameraPose {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60.0f;
  /// Between two poses (t 0..1).
  static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

enum class FollowBinding { World, Target };
RS_ENUM_NAMES(FollowBinding, {FollowBinding::World, "World"}, {FollowBinding::Target, "Target"})

/// How the camera follows its target.
struct CameraBody {
  Vector3 followOffset{0.0f, 6.0f, -10.0f};
  /// World: the offset is in world axes; Target: it turns with the target.
  FollowBinding binding = FollowBinding::World;
  /// Seconds to catch up with the target on each axis (0: rigidly attached).
  Vector3 damping;
  static void DeclareFields(FieldList<CameraBody>& f) {
    f.Add("followOffset", &CameraBody::followOffset)
        .Add("binding", &CameraBody::binding)
        .Add("damping", &CameraBody::damping);
  }
};

/// How the camera looks at its target.
struct CameraAim {
  Vector3 trackedObjectOffset;
  /// Seconds to turn towards the target (0: at once).
  float damping = 0.0f;
  static void DeclareFields(FieldList<CameraAim>& f) {
    f.Add("trackedObjectOffset", &CameraAim::trackedObjectOffset).Add("damping", &CameraAim::damping);
  }
};

struct CameraLens {
  float fieldOfView = 60.0f;  ///< vertical, degrees
  static void DeclareFields(FieldList<CameraLens>& f) { f.Add("fieldOfView", &CameraLens::fieldOfView); }
};

/// Shake: at gain 1 the camera wobbles by about two degrees and a quarter unit.
struct CameraNoise {
  float amplitudeGain = 0.0f;
  float frequencyGain = 1.0f;
  static void DeclareFields(FieldList<CameraNoise>& f) {
    f.Add("amplitudeGain", &CameraNoise::amplitudeGain).Add("frequencyGain", &CameraNoise::frequencyGain);
  }
};

/// A final turn of the framing, in degrees.
struct CameraRecomposer {
  float tilt = 0.0f;
  float pan = 0.0f;
  float dutch = 0.0f;
  static void DeclareFields(FieldList<CameraRecomposer>& f) {
    f.Add("tilt", &CameraRecomposer::tilt).Add("pan", &CameraRecomposer::pan).Add("dutch", &CameraRecomposer::dutch);
  }
};

class VirtualCamera : public Component {
 public:
  static void DeclareFields(FieldList<VirtualCamera>& f);

  int priority = 10;
  Ref<GameObject> follow;
  Ref<GameObject> lookAt;
  CameraBody body;
  CameraAim aim;
  CameraLens lens;
  CameraNoise noise;
  CameraRecomposer recompose;

  /// Computes this camera's pose for a frame that lasted `seconds` (damping and
  /// noise advance by it). Asked twice in one frame, it returns the same pose.
  CameraPose Evaluate(float seconds);
  /// The pose it had when last evaluated.
  const CameraPose& lastPose() const { return pose_; }
  /// Forgets the damping history: the next evaluation snaps to the targets.
  void SnapNextFrame() { snap_ = true; }
  /// Order of enabling (higher: enabled later).
  uint64_t activationSerial() const { return serial_; }

  /// The live candidate of a world: enabled, highest priority, then the most
  /// recently enabled. Null when there is none.
  static VirtualCamera* Best(const SceneGraph& world);

  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraPose pose_;
  Vector3 dampedPosition_;
  Quaternion dampedRotation_;
  float noiseTime_ = 0.0f;
  uint64_t serial_ = 0;
  uint64_t evaluatedFrame_ = ~0ull;
  bool snap_ = true;
};

}  // namespace rs
