/*
 * Sprays up to five pellets a shot, each tweened to a random point of its own, while the damage is
 * dealt apart from them, by Fire, before the first pellet leaves. Fire spreads the pellets around
 * the target and passes Blast on for each; EmptyFire sends them along world +z with no callback
 * and plays the recoil without pulse or sound. If a pellet can't be had, both stop spraying but
 * still recoil.
 */
#include "gun/Shotgun.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "presentation/Haptics.h"
#include "track/Breakable.h"

namespace rs {
namespace {
constexpr float kSecondsPerUnit = 0.008f;
// Added to z, so pellets end 1.2 units short of a target that lies ahead on +z.
constexpr float kShort = -1.2f;
// A pellet's spread: across, and above the target's foot.
Vector3 Spread() {
  const float a = Random::Range(-0.7f, 0.7f);
  const float b = Random::Range(0.3f, 1.7f);
  return {a, b, kShort};
}
// The spread its flight time is measured by.
Vector3 TimingSpread() {
  const float c = Random::Range(-1.0f, 1.0f);
  const float e = Random::Range(-1.0f, 1.0f);
  return {c, e, kShort};
}
}  // namespace

void Shotgun::DeclareFields(FieldList<Shotgun>& f) {
  f.Inherit<Gun>().Add("_topPart", &Shotgun::_topPart).Add("_bulletCasingPoint", &Shotgun::_bulletCasingPoint);
}

void Shotgun::PlayRecoil(bool withFeedback) {
  Recoil::Casing(_bulletCasingPoint, 1.55f);
  if (withFeedback) {
    Haptics::Medium();
    Recoil::Sound("Pop_2", 1.0f, 0.6f, 0.8f);
  }
  if (_isAssembling) return;
  Recoil::Kick(_topPart, 1.0f, 0.18f);
  Recoil::TiltAndKick(_gunPartsParent, -3.0f, 0.25f, 2.0f, 0.25f);
}

void Shotgun::Fire(Transform& target) {
  // The shot's damage lands once, however many pellets fly.
  if (Breakable* breakable = target.gameObject().GetComponent<Breakable>()) breakable->TakeDamage(damage);
  lastFireTime = Time::time();
  const Vector3 at = target.position();
  const Vector3 gun = transform().position();
  for (int i = 0; i < kPellets; ++i) {
    bool fromPool = false;
    GameObject* pellet = TakeBullet(fromPool);
    if (!pellet) break;
    const Vector3 to = at + Spread();
    // Timed by a second random point rather than by the pellet's real end, so the pellets of one
    // shot differ in speed as well as direction.
    const float seconds = FlightTime(Vector3::Distance(at + TimingSpread(), gun), kSecondsPerUnit);
    TrackBullet(Tweens::Move(pellet->transform(), to, seconds), *pellet, fromPool, &Blast);
  }
  KnockBack();
}

void Shotgun::EmptyFire() {
  lastFireTime = Time::time();
  const Vector3 from = FiringPosition();
  const Vector3 ahead = Vector3{0, 0, 1} * _range;
  const Vector3 gun = transform().position();
  for (int i = 0; i < kPellets; ++i) {
    // Made straight from the template, not taken from the pool, which is why TrackBullet is told
    // false below.
    GameObject* pellet = _bulletTemplate.Instantiate(from, Quaternion::identity());
    if (!pellet) break;
    const Vector3 to = gun + ahead + Spread();
    // The offset from the gun is already the path, so no position is subtracted: with a range of
    // 15 and a spread of (0, 0, -1.2) the length is 13.8.
    const float seconds = FlightTime((ahead + TimingSpread()).Magnitude(), kSecondsPerUnit);
    // Nothing happens where an empty pellet lands; it goes a second later.
    TrackBullet(Tweens::Move(pellet->transform(), to, seconds), *pellet, false, nullptr);
  }
  KnockBackWithNoHaptic();
}

RS_REGISTER_COMPONENT(Shotgun);

}  // namespace rs
