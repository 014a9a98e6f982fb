#pragma once
// The stickman's animation clips: each a pose computed from the time into the
// clip, so a crowd of hundreds costs no keyframe data. Two sets ("controllers"):
// the Stickman (Idle, Run, Dance, Hit, Die) and the heavier Giant (the same
// names, with its own Idle and Run).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/render/StickmanRig.h"

namespace rs {

enum class AnimatorController : uint8_t { Stickman, Giant };
RS_ENUM_NAMES(AnimatorController, {AnimatorController::Stickman, "Stickman"}, {AnimatorController::Giant, "Giant"})

/// Local rotations of every bone plus how far the hips are moved from rest.
struct StickmanPose {
  std::array<Quaternion, StickmanRig::kBoneCount> rotations{};
  Vector3 hipsOffset;

  /// Between two poses (t 0..1): rotations slerped, offsets blended.
  static StickmanPose Blend(const StickmanPose& a, const StickmanPose& b, float t);
};

struct StickmanClip {
  const char* name;
  float length;  ///< seconds of one cycle (loops) or of the whole move
  bool loop;     ///< false: a one-shot; it returns to the last loop (returns) or holds its end
  bool returns;
  void (*sample)(float time, StickmanPose& out);
};

class StickmanClips {
 public:
  /// The clip of a controller by its exact name, or null.
  static const StickmanClip* Find(AnimatorController controller, std::string_view name);
  /// Every clip of a controller.
  static std::span<const StickmanClip> All(AnimatorController controller);
};

}  // namespace rs
