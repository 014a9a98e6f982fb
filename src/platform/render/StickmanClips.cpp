/*
 * Computes the stickman's poses from the time alone. A clip found in one of the two tables carries
 * a sampler, which fills a PoseBuilder with angles in degrees, usually lets PlantFeet derive the
 * hip height from the leg angles, and then writes quaternions and the hip offset into the caller's
 * pose. Samplers keep no playback state, so clips can be sampled at any time and in any order; the
 * memos some of them hold only save repeated conversions.
 */
#include "platform/render/StickmanClips.h"

#include <cmath>
#include <cstdint>

#include "platform/core/BitCast.h"

namespace rs {

namespace {

using B = StickmanBone;
constexpr float kTau = 2.0f * Mathf::PI;

// Bone angles in degrees, about x (pitch: positive swings a hanging limb back and
// leans the spine forward), y (turn) and z (roll: positive swings a hanging limb
// towards +x, the figure's right).
struct Angles {
  float x = 0, y = 0, z = 0;
};

struct PoseBuilder {
  std::array<Angles, StickmanRig::kBoneCount> a{};
  Vector3 hips;
  Angles& operator[](B b) { return a[size_t(b)]; }
  // How far below the hip joint a leg reaches with its current angles.
  float Reach(B upper) const {
    // The lower leg must directly follow its upper leg in StickmanBone. The knee's pitch adds to
    // the hip's: a thigh at -45 with a knee at 12 leaves the shin at -33 degrees. Only the thigh's
    // roll is counted, and it shortens both parts alike.
    const Angles& u = a[size_t(upper)];
    const Angles& l = a[size_t(upper) + 1];
    float d = Mathf::Deg2Rad;
    return std::cos(u.z * d) * (StickmanRig::kUpperLegLength * std::cos(u.x * d) +
                                StickmanRig::kLowerLegLength * std::cos((u.x + l.x) * d));
  }
  // Lowers the hips until the lower foot touches the ground, then lifts by `lift`.
  void PlantFeet(float lift = 0.0f) {
    float rest = StickmanRig::kUpperLegLength + StickmanRig::kLowerLegLength;
    // The leg that reaches further down carries the figure; using the shorter one would push the
    // other foot into the ground. Leg angles must therefore be set before this call. Rotation of
    // the hips bone is not taken into account, and hips.y is overwritten while x and z are kept.
    float reach = std::max(Reach(B::UpperLegL), Reach(B::UpperLegR));
    hips.y = reach - rest + lift;
  }
  void Write(StickmanPose& out) const {
    for (size_t i = 0; i < a.size(); ++i) out.rotations[i] = Quaternion::Euler(a[i].x, a[i].y, a[i].z);
    out.hipsOffset = hips;
  }
  // The same, remembering each bone's last angles and rotation in `memo`: a bone the
  // clip holds still (the same angles for every figure, every frame) is not worked
  // out again.
  struct Memo {
    std::array<Angles, StickmanRig::kBoneCount> angles;
    std::array<Quaternion, StickmanRig::kBoneCount> rotations;
    bool filled = false;
  };
  void Write(StickmanPose& out, Memo& memo) const {
    // Comparing bits means a hit needs exactly the angles that were converted before; 0.0 and -0.0
    // count as different, which costs only a repeated conversion. Until `filled` is set, every
    // bone is converted, since the memo's initial angles have no matching rotations yet.
    auto same = [](const Angles& l, const Angles& r) {
      return BitCast<uint32_t>(l.x) == BitCast<uint32_t>(r.x) && BitCast<uint32_t>(l.y) == BitCast<uint32_t>(r.y) &&
             BitCast<uint32_t>(l.z) == BitCast<uint32_t>(r.z);
    };
    for (size_t i = 0; i < a.size(); ++i) {
      if (!memo.filled || !same(a[i], memo.angles[i])) {
        memo.angles[i] = a[i];
        memo.rotations[i] = Quaternion::Euler(a[i].x, a[i].y, a[i].z);
      }
      out.rotations[i] = memo.rotations[i];
    }
    memo.filled = true;
    out.hipsOffset = hips;
  }
};

// Wraps to a fraction of a cycle before scaling: time 3.0 with length 2.4 gives 1.25, then 0.25, a
// quarter turn, where the sine is 1.
float Phase(float time, float length) { return kTau * std::fmod(time / length, 1.0f); }

void Idle(float t, StickmanPose& out) {
  PoseBuilder p;
  float s = std::sin(Phase(t, 2.4f));
  p[B::Spine] = {2.0f + 1.5f * s, 0, 0};
  // Cancels the spine's pitch exactly, so the head stays level while the chest breathes.
  p[B::Head] = {-2.0f - 1.5f * s, 0, 0};
  p[B::UpperArmL] = {-2.0f, 0, -7.0f - 2.0f * s};
  p[B::UpperArmR] = {-2.0f, 0, 7.0f + 2.0f * s};
  p[B::LowerArmL] = {-12.0f, 0, 0};
  p[B::LowerArmR] = {-12.0f, 0, 0};
  p[B::UpperLegL] = {0, 0, -3.0f};
  p[B::UpperLegR] = {0, 0, 3.0f};
  p.PlantFeet(-0.005f * (1.0f + s));
  // One memo per thread, shared by all figures sampled there, so no locking is needed.
  static thread_local PoseBuilder::Memo memo;
  p.Write(out, memo);
}

void Run(float t, StickmanPose& out) {
  PoseBuilder p;
  float ph = Phase(t, 0.55f);
  float s = std::sin(ph), c = std::cos(ph);
  // Negative pitch swings a leg forward, so at s = 1 the left leg is fully in front and the right
  // one fully behind. Each arm swings against the leg on its own side.
  p[B::UpperLegL] = {-45.0f * s, 0, -2.0f};
  p[B::UpperLegR] = {45.0f * s, 0, 2.0f};
  // The knee folds while the leg swings forward and straightens on the ground.
  p[B::LowerLegL] = {12.0f + 70.0f * std::max(0.0f, c), 0, 0};
  p[B::LowerLegR] = {12.0f + 70.0f * std::max(0.0f, -c), 0, 0};
  p[B::UpperArmL] = {40.0f * s, 0, -10.0f};
  p[B::UpperArmR] = {-40.0f * s, 0, 10.0f};
  p[B::LowerArmL] = {-80.0f - 12.0f * s, 0, 0};
  p[B::LowerArmR] = {-80.0f + 12.0f * s, 0, 0};
  p[B::Spine] = {14.0f, 9.0f * s, 0};
  p[B::Head] = {-10.0f, -6.0f * s, 0};
  p[B::Hips] = {0, -6.0f * s, 0};
  // The lift peaks twice a cycle, as the legs pass each other, and is zero at the widest stride,
  // where s is 1 or -1.
  p.PlantFeet(0.04f * std::fabs(c));
  p.Write(out);
}

void Dance(float t, StickmanPose& out) {
  PoseBuilder p;
  float ph = Phase(t, 1.1f);
  float s = std::sin(ph), bounce = std::fabs(std::sin(ph));
  float wave = std::sin(2.0f * ph);
  p[B::Hips] = {0, 12.0f * s, 8.0f * s};
  p[B::Spine] = {4.0f, -18.0f * s, -10.0f * s};
  p[B::Head] = {8.0f * bounce, 10.0f * s, 6.0f * s};
  // Arms pump overhead in turn.
  p[B::UpperArmL] = {-10.0f, 0, -(115.0f + 45.0f * s)};
  p[B::UpperArmR] = {-10.0f, 0, 115.0f - 45.0f * s};
  p[B::LowerArmL] = {0, 0, -30.0f * wave};
  p[B::LowerArmR] = {0, 0, 30.0f * wave};
  p[B::UpperLegL] = {-25.0f * bounce, 0, -6.0f};
  p[B::UpperLegR] = {-25.0f * bounce, 0, 6.0f};
  p[B::LowerLegL] = {45.0f * bounce, 0, 0};
  p[B::LowerLegR] = {45.0f * bounce, 0, 0};
  p.PlantFeet();
  p.hips.x = 0.05f * s;
  p.Write(out);
}

// A flinch backwards that settles again.
void Hit(float t, StickmanPose& out) {
  PoseBuilder p;
  float u = Mathf::Clamp01(t / 0.45f);
  // The square root puts the peak at u = 0.25, about 0.11 s in, and leaves the remaining three
  // quarters for settling. The clamp on u keeps f at practically zero after the end.
  float f = std::sin(Mathf::PI * std::sqrt(u));  // fast in, slow out
  p[B::Spine] = {-22.0f * f, 0, 0};
  p[B::Head] = {-18.0f * f, 0, 0};
  p[B::UpperArmL] = {-55.0f * f, 0, -20.0f * f};
  p[B::UpperArmR] = {-55.0f * f, 0, 20.0f * f};
  p[B::LowerArmL] = {-50.0f * f, 0, 0};
  p[B::LowerArmR] = {-50.0f * f, 0, 0};
  p[B::UpperLegL] = {-12.0f * f, 0, -4.0f};
  p[B::UpperLegR] = {-12.0f * f, 0, 4.0f};
  p[B::LowerLegL] = {22.0f * f, 0, 0};
  p[B::LowerLegR] = {22.0f * f, 0, 0};
  p.PlantFeet();
  p.hips.z = -0.08f * f;
  static thread_local PoseBuilder::Memo memo;
  p.Write(out, memo);
}

// Falls backwards like a plank pivoting on the feet, arms thrown up, and lies still.
void Die(float t, StickmanPose& out) {
  PoseBuilder p;
  float u = Mathf::Clamp01(t / 1.1f);
  float fall = u * u;  // accelerates into the ground
  float angle = -84.0f * fall;
  float h = StickmanRig::RestPosition(0).y;
  float rad = angle * Mathf::Deg2Rad;
  p[B::Hips] = {angle, 0, 0};
  // Moves the hips along a circle of radius h around the feet, matching the body's pitch; the 0.08
  // raises the lying body a little. PlantFeet must not be called here, as it would replace this
  // height. Since u is clamped, times past 1.1 s hold the final pose.
  p.hips = {0, h * std::cos(rad) - h + 0.08f * fall, h * std::sin(rad)};
  // The arms are fully up at u = 0.5, when the body has tilted only 21 of its 84 degrees.
  float arms = Mathf::Clamp01(u * 2.0f);
  p[B::UpperArmL] = {-60.0f * arms, 0, -70.0f * arms};
  p[B::UpperArmR] = {-60.0f * arms, 0, 70.0f * arms};
  p[B::LowerArmL] = {-30.0f * arms, 0, 0};
  p[B::LowerArmR] = {-30.0f * arms, 0, 0};
  p[B::Head] = {-15.0f * fall, 0, 0};
  p[B::UpperLegL] = {-8.0f * fall, 0, -10.0f * fall};
  p[B::UpperLegR] = {4.0f * fall, 0, 12.0f * fall};
  static thread_local PoseBuilder::Memo memo;
  p.Write(out, memo);
}

// The giant: wide stance, arms held out, slow breathing.
void GiantIdle(float t, StickmanPose& out) {
  PoseBuilder p;
  float s = std::sin(Phase(t, 3.0f));
  p[B::Spine] = {6.0f + 2.5f * s, 0, 0};
  p[B::Head] = {-4.0f - 2.0f * s, 0, 0};
  p[B::UpperArmL] = {-8.0f, 0, -28.0f - 4.0f * s};
  p[B::UpperArmR] = {-8.0f, 0, 28.0f + 4.0f * s};
  p[B::LowerArmL] = {-25.0f, 0, 0};
  p[B::LowerArmR] = {-25.0f, 0, 0};
  p[B::UpperLegL] = {-10.0f, 0, -9.0f};
  p[B::UpperLegR] = {-10.0f, 0, 9.0f};
  p[B::LowerLegL] = {18.0f, 0, 0};
  p[B::LowerLegR] = {18.0f, 0, 0};
  p.PlantFeet(-0.01f * (1.0f + s));
  static thread_local PoseBuilder::Memo memo;
  p.Write(out, memo);
}

// The giant's heavy stomping run.
void GiantRun(float t, StickmanPose& out) {
  PoseBuilder p;
  float ph = Phase(t, 0.9f);
  float s = std::sin(ph), c = std::cos(ph);
  p[B::UpperLegL] = {-32.0f * s, 0, -7.0f};
  p[B::UpperLegR] = {32.0f * s, 0, 7.0f};
  p[B::LowerLegL] = {15.0f + 50.0f * std::max(0.0f, c), 0, 0};
  p[B::LowerLegR] = {15.0f + 50.0f * std::max(0.0f, -c), 0, 0};
  p[B::UpperArmL] = {28.0f * s, 0, -25.0f};
  p[B::UpperArmR] = {-28.0f * s, 0, 25.0f};
  p[B::LowerArmL] = {-45.0f, 0, 0};
  p[B::LowerArmR] = {-45.0f, 0, 0};
  p[B::Spine] = {16.0f, 6.0f * s, 5.0f * s};
  p[B::Head] = {-10.0f, 0, -4.0f * s};
  p[B::Hips] = {0, -5.0f * s, -4.0f * s};
  p.PlantFeet(0.03f * std::fabs(c));
  p.hips.x = 0.03f * s;
  p.Write(out);
}

// Each length repeats the period or duration written in its sampler, so change both together. Hit
// returns to the last loop, while Die holds its end.
constexpr StickmanClip kStickman[] = {
    {"Idle", 2.4f, true, false, Idle},  {"Run", 0.55f, true, false, Run},  {"Dance", 1.1f, true, false, Dance},
    {"Hit", 0.45f, false, true, Hit},   {"Die", 1.1f, false, false, Die},
};
// The order differs from kStickman (Dance is last here), so a clip's index cannot be carried from
// one controller to the other; look it up by name.
constexpr StickmanClip kGiant[] = {
    {"Idle", 3.0f, true, false, GiantIdle}, {"Run", 0.9f, true, false, GiantRun},
    {"Hit", 0.45f, false, true, Hit},       {"Die", 1.1f, false, false, Die},
    {"Dance", 1.1f, true, false, Dance},
};

}  // namespace

StickmanPose StickmanPose::Blend(const StickmanPose& a, const StickmanPose& b, float t) {
  StickmanPose out;
  for (size_t i = 0; i < out.rotations.size(); ++i)
    out.rotations[i] = Quaternion::Slerp(a.rotations[i], b.rotations[i], t);
  // The feet are not planted again after blending, so between two poses they may leave the ground
  // slightly.
  out.hipsOffset = Vector3::Lerp(a.hipsOffset, b.hipsOffset, t);
  return out;
}

std::span<const StickmanClip> StickmanClips::All(AnimatorController controller) {
  if (controller == AnimatorController::Giant) return kGiant;
  return kStickman;
}

// The result points into a constant table and stays valid for the whole run.
const StickmanClip* StickmanClips::Find(AnimatorController controller, std::string_view name) {
  for (const StickmanClip& c : All(controller))
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace rs
