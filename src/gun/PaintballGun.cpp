/*
 * Fires balls in a randomly picked colour that is shared by the target, the ball and the splash.
 * Fire applies damage and paint at once, then sends the ball off as a visual and hands Splash to
 * TrackBullet together with the colour.
 */
#include "gun/PaintballGun.h"

#include "gun/Recoil.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "presentation/Haptics.h"
#include "presentation/ParticleManager.h"
#include "track/Breakable.h"

namespace rs {
namespace {
// The particle system on the object's first child, if any.
ParticleSystem* FirstChildSystem(GameObject& go) {
  Transform& t = go.transform();
  return t.childCount() > 0 ? t.GetChild(0)->gameObject().GetComponent<ParticleSystem>() : nullptr;
}
// Accepts null, so a lookup that found no particle system can be passed straight in.
void Paint(ParticleSystem* system, const Color& color) {
  if (system) system->startColor = color;
}
}  // namespace

void PaintballGun::DeclareFields(FieldList<PaintballGun>& f) {
  f.Inherit<Gun>().Add("_magazinePart", &PaintballGun::_magazinePart).Add("_colors", &PaintballGun::_colors);
}

void PaintballGun::PlayRecoil(bool withFeedback) {
  if (_magazinePart) {
    Transform& hopper = _magazinePart->transform();
    // Finishes a running slide first, so the old tween cannot overwrite the new starting offset.
    Tweens::Complete(hopper);
    hopper.SetLocalPosition(Vector3{0, 0, -0.2f});
    Tweens::LocalMove(hopper, Vector3::zero(), 0.15f);
  }
  Recoil::Kick(_gunPartsParent, 0.3f, 0.07f);
  if (withFeedback) {
    Haptics::Medium();
    Recoil::Sound("Pop_2", 1.0f, 0.9f, 1.1f);
  }
}

void PaintballGun::Fire(Transform& target) {
  Breakable* breakable = target.gameObject().GetComponent<Breakable>();
  if (breakable) breakable->TakeDamage(damage);
  Color paint = Color::white();
  // Relies on the integer Range leaving out its upper bound, which keeps the index below the size.
  // An empty palette leaves the paint white.
  if (!_colors.empty()) paint = _colors[static_cast<size_t>(Random::Range(0, static_cast<int>(_colors.size())))];
  paint.a = 1.0f;
  if (breakable) breakable->ApplyColor(paint);
  lastFireTime = Time::time();
  bool fromPool = false;
  // Without a ball the shot still counts; only the flight and its splash are dropped.
  if (GameObject* ball = TakeBullet(fromPool)) {
    Paint(FirstChildSystem(*ball), paint);
    const float seconds = FlightTime(DistanceTo(target), 0.005f);
    TrackBullet(Tweens::Move(ball->transform(), LandingPoint(target), seconds), *ball, fromPool, &Splash, nullptr,
                paint);
  }
  KnockBack();
}

void PaintballGun::Splash(Gun& gun, GameObject& ball, Transform*, const Color& color) {
  ParticleManager* particles = ParticleManager::Instance();
  if (!particles) return;
  if (GameObject* splash =
          particles->Launch(gun.bulletBlastIndex, ball.transform().position() + Vector3{0, 0, -0.5f}, 1.5f)) {
    // The effect may have its particle system on the root, on the first child or on both, so both
    // are painted.
    Paint(splash->GetComponent<ParticleSystem>(), color);
    Paint(FirstChildSystem(*splash), color);
  }
}

RS_REGISTER_COMPONENT(PaintballGun);

}  // namespace rs
