/*
 * Turns follow and look-at settings into a camera pose once per frame and picks the live candidate
 * of a world. OnEnable and OnDisable keep a list shared by all worlds, which Best searches.
 * Evaluate settles the damped position first, because the look direction is measured from it, then
 * the rotation. It writes both to the object when there is a target, and adds recomposing and
 * noise only to the returned pose.
 */
#include "platform/render/VirtualCamera.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace rs {

void VirtualCamera::DeclareFields(FieldList<VirtualCamera>& f) {
  f.Add("priority", &VirtualCamera::priority)
      .Add("follow", &VirtualCamera::follow)
      .Add("lookAt", &VirtualCamera::lookAt)
      .Add("body", &VirtualCamera::body)
      .Add("aim", &VirtualCamera::aim)
      .Add("lens", &VirtualCamera::lens)
      .Add("noise", &VirtualCamera::noise)
      .Add("recompose", &VirtualCamera::recompose);
}

RS_REGISTER_COMPONENT(VirtualCamera);

namespace {

std::vector<VirtualCamera*>& EnabledCameras() {
  static std::vector<VirtualCamera*> list;
  return list;
}
uint64_t nextSerial = 1;

// Fraction of the way to the target covered in `dt` when it takes about
// `seconds` to get there (99 % after that time).
float DampFraction(float dt, float seconds) {
  // Zero damping covers the whole way at once and avoids the division below.
  if (seconds <= 0.0f) return 1.0f;
  // For a fixed target, exponential decay gives the same result however the time is split into
  // frames. With dt 0.1 and seconds 0.5, exp(-0.92) is about 0.40, so 60 % is covered.
  return 1.0f - std::exp(-4.6f * dt / seconds);
}

// Smooth pseudo-random wobble in [-1, 1]: three sines at unrelated rates.
float Wobble(float t, float rate, float phase) {
  // The weights 1, 0.5 and 0.25 add up to 1.75, so the division keeps the sum within [-1, 1].
  return (std::sin(t * rate + phase) + 0.5f * std::sin(t * rate * 2.13f + phase * 1.7f) +
          0.25f * std::sin(t * rate * 4.37f + phase * 2.9f)) /
         1.75f;
}

constexpr float kNoisePosition = 0.25f;  // units at gain 1
constexpr float kNoiseAngle = 2.0f;      // degrees at gain 1

}  // namespace

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
  return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
          Mathf::Lerp(a.fieldOfView, b.fieldOfView, t)};
}

void VirtualCamera::OnEnable() {
  // A fresh serial on each enabling lets a re-enabled camera win ties in priority.
  serial_ = nextSerial++;
  snap_ = true;
  EnabledCameras().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(EnabledCameras(), this); }

VirtualCamera* VirtualCamera::Best(const SceneGraph& world) {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : EnabledCameras()) {
    if (&v->gameObject().world() != &world) continue;
    if (!best || v->priority > best->priority || (v->priority == best->priority && v->serial_ > best->serial_))
      best = v;
  }
  return best;
}

CameraPose VirtualCamera::Evaluate(float dt) {
  uint64_t frame = gameObject().world().clock().frameCount;
  // A snap requested after this frame's evaluation stays pending until the next frame.
  if (frame == evaluatedFrame_) return pose_;
  evaluatedFrame_ = frame;
  if (dt < 0) dt = 0;

  Transform& self = transform();
  GameObject* followTarget = follow.Get();
  GameObject* lookTarget = lookAt.Get();

  Vector3 position = self.position();
  if (followTarget) {
    const Transform& t = followTarget->transform();
    Vector3 offset = body.binding == FollowBinding::Target ? t.rotation() * body.followOffset : body.followOffset;
    Vector3 want = t.position() + offset;
    if (snap_) {
      position = want;
    } else {
      for (int axis = 0; axis < 3; ++axis)
        position[axis] =
            dampedPosition_[axis] + (want[axis] - dampedPosition_[axis]) * DampFraction(dt, body.damping[axis]);
    }
  }

  Quaternion rotation = self.rotation();
  if (lookTarget) {
    Vector3 dir = lookTarget->transform().position() + aim.trackedObjectOffset - position;
    // Within 0.0001 units of the look point there is no usable direction, so the object's own
    // rotation stays.
    if (dir.SqrMagnitude() > 1e-8f) {
      Quaternion want = Quaternion::LookRotation(dir);
      rotation = snap_ ? want : Quaternion::Slerp(dampedRotation_, want, DampFraction(dt, aim.damping));
    }
  }
  snap_ = false;
  // Stored before recomposing and noise, so neither feeds into the next frame's damping.
  dampedPosition_ = position;
  dampedRotation_ = rotation;
  if (followTarget || lookTarget) {
    if (!(self.position() == position) || !(self.rotation() == rotation))
      self.SetPositionAndRotation(position, rotation);
  }

  Quaternion framed = rotation * Quaternion::Euler(recompose.tilt, recompose.pan, recompose.dutch);
  noiseTime_ += dt * noise.frequencyGain;
  if (noise.amplitudeGain != 0.0f) {
    float a = noise.amplitudeGain, t = noiseTime_;
    Vector3 shift{Wobble(t, 23.0f, 0.3f), Wobble(t, 19.0f, 1.9f), Wobble(t, 13.0f, 4.1f)};
    // The shift follows the recomposed camera's axes, at most 0.25 units along each at gain 1.
    position += framed * (shift * (kNoisePosition * a));
    framed =
        framed * Quaternion::Euler(Wobble(t, 17.0f, 2.7f) * kNoiseAngle * a, Wobble(t, 21.0f, 5.3f) * kNoiseAngle * a,
                                   Wobble(t, 11.0f, 0.9f) * kNoiseAngle * 0.5f * a);
  }
  pose_ = {position, framed, lens.fieldOfView};
  return pose_;
}

}  // namespace rs
