/*
 * Jolts a weapon's parts by setting the displaced pose at once and tweening only the way back to
 * local zero or identity; Turn is the exception and tweens forward to a new angle. Casing and the
 * part moves do nothing when their reference is unset, and effects and sounds are skipped when
 * their manager is absent. The callers are the weapons' PlayRecoil methods, which choose the
 * parts, distances and times.
 */
#include "gun/Recoil.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "presentation/AudioManager.h"
#include "presentation/ParticleManager.h"
#include "track/ConstantRotator.h"

namespace rs {
namespace {
constexpr float kTurnDegrees = 90.0f;
constexpr float kTurnSeconds = 0.3f;

void Throw(Transform& t, float distance, float seconds) {
  t.SetLocalPosition(Vector3{0, 0, -distance});
  Tweens::LocalMove(t, Vector3::zero(), seconds);
}
void Lean(Transform& t, float degrees, float seconds) {
  t.SetLocalRotation(Quaternion::Euler(degrees, 0, 0));
  Tweens::LocalRotate(t, Quaternion::identity(), seconds);
}
}  // namespace

void Recoil::Casing(const Ref<GameObject>& point, float scale) {
  if (!point) return;
  if (ParticleManager* particles = ParticleManager::Instance())
    particles->Launch(kCasingEffect, point->transform().position(), scale);
}

void Recoil::Sound(std::string_view name, float volume, float minPitch, float maxPitch) {
  // Drawn with or without a player of sounds, so that a run repeats either way.
  const float pitch = Random::Range(minPitch, maxPitch);
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(name, 0.0f, volume, pitch);
}

void Recoil::Spin(const Ref<ConstantRotator>& rotator, float speed) {
  if (ConstantRotator* r = rotator.Get()) r->SetRotaionSpeed(speed);
}

void Recoil::Kick(const Ref<GameObject>& part, float distance, float seconds) {
  if (!part) return;
  Transform& t = part->transform();
  Tweens::Kill(t);
  Throw(t, distance, seconds);
}

void Recoil::Tilt(const Ref<GameObject>& part, float degrees, float seconds) {
  if (!part) return;
  Transform& t = part->transform();
  Tweens::Kill(t);
  Lean(t, degrees, seconds);
}

void Recoil::TiltAndKick(const Ref<GameObject>& part, float degrees, float tiltSeconds, float distance,
                         float kickSeconds) {
  if (!part) return;
  Transform& t = part->transform();
  // Stopped once, ahead of both tweens. Calling Tilt and then Kick on the same part would not do:
  // Kick's own Kill would end the tilt's return and leave the part leaning.
  Tweens::Kill(t);
  Lean(t, degrees, tiltSeconds);
  Throw(t, distance, kickSeconds);
}

void Recoil::Turn(const Ref<GameObject>& part) {
  if (!part) return;
  Transform& t = part->transform();
  float angle = std::fmod(t.eulerAngles().z, 360.0f);
  // fmod keeps the sign of its input, so -90 stays -90 until this makes it 270; the target below
  // is then 360.
  if (angle < 0.0f) angle += 360.0f;
  Tweens::Complete(t);
  Tweens::LocalRotate(t, Vector3{0, 0, angle + kTurnDegrees}, kTurnSeconds);
}

}  // namespace rs
