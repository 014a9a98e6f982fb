/*
 * Shared behaviour of the targets: tinting the model, and the burning and electrified states. Each
 * state sets its flag, hangs a particle effect on the object and starts a coroutine, and both
 * coroutines run DamageTick, which goes through the kind's own TakeDamage, so a tick can break a
 * target just as a shot does. The two flags are independent, so one target can take both ticks at
 * once.
 */
#include "track/Breakable.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/WorldText.h"
#include "presentation/ParticleManager.h"

namespace rs {

namespace {

constexpr int kElectricityEffect = 10;
constexpr int kFireEffect = 11;
constexpr float kEffectScale = 6.0f;
const Vector3 kFireEffectOffset{0.0f, 3.5f, 0.0f};
const Vector3 kElectricityEffectOffset{0.0f, 1.5f, -1.5f};

// The renderer that draws the model: its own, else the first below it.
MeshRenderer* ModelRenderer(Transform* model) {
  return model ? model->gameObject().GetComponentInChildren<MeshRenderer>(true) : nullptr;
}

}  // namespace

void Breakable::DeclareFields(FieldList<Breakable>& f) {
  f.Add("damage", &Breakable::damage)
      .Add("healthText", &Breakable::healthText)
      .Add("health", &Breakable::health)
      .Add("breakeRewards", &Breakable::breakeRewards)
      .Add("breakableObstacleModel", &Breakable::breakableObstacleModel)
      .Add("isLevelEndObstacle", &Breakable::isLevelEndObstacle)
      .Add("endDamageMultiplier", &Breakable::endDamageMultiplier)
      .Add("isBurning", &Breakable::isBurning)
      .Add("isElectrified", &Breakable::isElectrified)
      .Add("destroyedEvent", &Breakable::destroyedEvent);
}

void Breakable::ApplyColor(const Color& color) {
  if (MeshRenderer* renderer = ModelRenderer(breakableObstacleModel.Get())) renderer->color = color;
}

void Breakable::ApplyFire() {
  // The flag stays set, so a second fire shot adds neither another effect nor another tick; damage
  // over time does not stack.
  if (isBurning) return;
  isBurning = true;
  LaunchAttachedEffect(kFireEffect, kFireEffectOffset);
  ApplyColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
  StartCoroutine(BurnCo());
}

void Breakable::ApplyElectricity() {
  if (isElectrified) return;
  isElectrified = true;
  LaunchAttachedEffect(kElectricityEffect, kElectricityEffectOffset);
  StartCoroutine(Electrify_CO());
}

void Breakable::LaunchAttachedEffect(int effectIndex, Vector3 offset) {
  // With no particle manager, or no effect returned, only the picture is lost: the caller still
  // starts its damage tick.
  if (ParticleManager* particles = ParticleManager::Instance())
    if (GameObject* effect = particles->Launch(effectIndex, transform().position() + offset, kEffectScale))
      effect->transform().SetParent(&transform(), true);
}

Coroutine Breakable::BurnCo() { return DamageTick(kBurnDamage); }

Coroutine Breakable::Electrify_CO() { return DamageTick(kElectricDamage); }

// A tick that outlived its target's breaking would break it again (and throw its
// rewards again) every 0.2 s until the object is gone: it ends as the target breaks.
Coroutine Breakable::DamageTick(int damagePerTick) {
  // The wait comes before the damage: 12 hit points burning at an unscaled 5 go to 7, 2 and -3,
  // breaking at about 0.6 s.
  while (!IsBroken()) {
    co_await Seconds(kTickSeconds);
    // Another hit may have broken the target during the wait, so the loop's own test is not
    // enough.
    if (IsBroken()) co_return;
    TakeDamage(damagePerTick);
  }
}

}  // namespace rs
