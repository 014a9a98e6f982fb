/*
 * Fires a rocket whose damage waits for the landing. Fire takes a bullet, tweens it to the landing
 * point and gives TrackBullet the Explode callback; Explode then launches the effects, shakes the
 * camera and damages the box around the rocket.
 */
#include "gun/RocketLauncher.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "presentation/CameraManager.h"
#include "presentation/Haptics.h"
#include "presentation/ParticleManager.h"

namespace rs {
namespace {
constexpr int kFlashEffect = 6;
}  // namespace

void RocketLauncher::DeclareFields(FieldList<RocketLauncher>& f) { f.Inherit<Gun>(); }

void RocketLauncher::PlayRecoil(bool withFeedback) {
  if (withFeedback) {
    Haptics::Medium();
    Recoil::Sound("Pop_2", 1.0f, 0.6f, 0.8f);
  }
  if (_isAssembling) return;
  Recoil::TiltAndKick(_gunPartsParent, -3.0f, 0.25f, 2.0f, 0.25f);
}

void RocketLauncher::Fire(Transform& target) {
  lastFireTime = Time::time();
  bool fromPool = false;
  // Without a bullet nothing flies and nothing is damaged, yet the fire time is set and the gun
  // still recoils.
  if (GameObject* rocket = TakeBullet(fromPool)) {
    const Vector3 to = LandingPoint(target);
    const float seconds = FlightTime(Vector3::Distance(transform().position(), to), 0.008f);
    TrackBullet(Tweens::Move(rocket->transform(), to, seconds), *rocket, fromPool, &Explode);
  }
  KnockBack();
}

void RocketLauncher::Explode(Gun& gun, GameObject& rocket, Transform*, const Color&) {
  // The blast is centred on the rocket itself, so nothing here depends on the target, whose
  // parameter is left unnamed.
  const Vector3 at = rocket.transform().position();
  if (ParticleManager* particles = ParticleManager::Instance()) {
    particles->Launch(gun.bulletBlastIndex, at, 1.0f);
    particles->Launch(kFlashEffect, at, 1.0f);
  }
  if (CameraManager* cameras = CameraManager::Instance()) cameras->ShakeCamera(0.3f, 1.0f);
  // The cast needs the gun to be a RocketLauncher; Explode is private and only Fire hands it out.
  static_cast<RocketLauncher&>(gun).DamageArea(at, kBlastHalfSizes);
}

RS_REGISTER_COMPONENT(RocketLauncher);

}  // namespace rs
