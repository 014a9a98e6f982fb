/*
 * Carries a giant from hit to hit. TakeDamage does it in one pass: flash, subtract, shrink the
 * model, then run, die and shed stickmen as the share of health left demands. Init has to record
 * the starting health and stickman count first, because shrinking, running and shedding are
 * measured against them. The run and the flash are tweens that outlast the call, so Die stops both
 * before it starts its own.
 */
#include "track/EscapingGiant.h"

#include <algorithm>

#include "gun/CollectableStickman.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"
#include "track/SpecialTargets.h"
#include "track/TrackCalls.h"

namespace rs {
namespace {
constexpr float kFlashSeconds = 0.2f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kSmallestSize = 2.0f;
constexpr float kTurnSeconds = 0.2f;
constexpr float kRunDelay = 0.1f;
constexpr float kLifetime = 2.0f;
constexpr float kTrackEdge = 5.5f;
}  // namespace

void EscapingGiant::DeclareFields(FieldList<EscapingGiant>& f) {
  f.Inherit<Breakable>()
      .Add("giantSize", &EscapingGiant::giantSize)
      .Add("giantRenderer", &EscapingGiant::giantRenderer)
      .Add("startHealth", &EscapingGiant::startHealth)
      .Add("giantAnimator", &EscapingGiant::giantAnimator)
      .Add("_startColor", &EscapingGiant::_startColor)
      .Add("isMoving", &EscapingGiant::isMoving)
      .Add("giantTransform", &EscapingGiant::giantTransform)
      .Add("rewardStickmanAmount", &EscapingGiant::rewardStickmanAmount)
      .Add("startStickmanCount", &EscapingGiant::startStickmanCount)
      .Add("collectableStickman", &EscapingGiant::collectableStickman);
}

RS_REGISTER_COMPONENT(EscapingGiant);

void EscapingGiant::Awake() { Init(); }

// Awake calls this and the breakable manager may call it again; with no hit in between, the second
// pass stores the same values.
void EscapingGiant::Init() {
  SpecialTargets::ShowHealth(*this, health);
  startHealth = health;
  if (MeshRenderer* body = giantRenderer.Get()) _startColor = body->color;
  startStickmanCount = rewardStickmanAmount;
}

// Can be negative after the breaking hit, which is why the scale below clamps it; a starting
// health of 0 counts as no health left.
float EscapingGiant::HealthShare() const {
  return startHealth > 0 ? static_cast<float>(health) / static_cast<float>(startHealth) : 0.0f;
}

void EscapingGiant::Trigger(const char* name) {
  if (Animator* animator = giantAnimator.Get()) animator->SetTrigger(name);
}

void EscapingGiant::SetBodyColor(Color c) {
  if (MeshRenderer* body = giantRenderer.Get()) body->color = c;
}

void EscapingGiant::TakeDamage(int amount) {
  if (IsBroken()) return;
  Trigger("Hit");
  // All giants share one flash. The one it stops is finished, so that giant is back
  // in its own colour rather than left half white.
  Tweens::CompleteId(kFlashTweenId);
  SetBodyColor(Color::white());
  Tweens::FloatValue(0.0f, 1.0f, kFlashSeconds,
                     [this](float t) { SetBodyColor(Color::Lerp(Color::white(), _startColor, std::clamp(t, 0.0f, 1.0f))); })
      .SetId(kFlashTweenId)
      .SetTarget(this);

  health -= amount;
  SpecialTargets::ShowHealth(*this, health);
  if (Transform* model = breakableObstacleModel.Get()) {
    Tweens::Kill(*model);
    // With giantSize 4 and half the health left this is 2 + (4 - 2) * 0.5 = 3; at no health it is
    // 2.
    const float s = kSmallestSize + (giantSize - kSmallestSize) * std::clamp(HealthShare(), 0.0f, 1.0f);
    Tweens::Scale(*model, s, kShrinkSeconds);
  }
  // The order matters. A single hit can pass the escape share and kill, and Die must come after
  // Escape to stop the run just begun. Shedding comes last, so it sees the final health.
  if (HealthShare() <= kEscapeShare && !isMoving) Escape();
  if (health <= 0) Die();
  HandleStickmanSpawn();
}

void EscapingGiant::Escape() {
  Transform* turn = giantTransform.Get();
  if (turn) Tweens::LocalRotate(*turn, Vector3{0, 180, 0}, kTurnSeconds);
  Trigger("Run");
  Tweens::MoveZ(transform(), kEscapeDistance, kEscapeSeconds)
      .SetRelative()
      .SetDelay(kRunDelay)
      .SetEase(Ease::Linear)
      .OnComplete([this, turn] {
        if (turn) Tweens::LocalRotate(*turn, Vector3::zero(), kTurnSeconds);
        Trigger("Idle");
      });
  // Not cleared when the run ends, so later hits do not start another one.
  isMoving = true;
}

void EscapingGiant::Die() {
  CountBroken();
  if (WorldText* text = healthText.Get()) text->transform().SetLocalScale(Vector3::zero());
  Tweens::Kill(transform());  // the run stops where it is
  // The flash has to stop before the dead colour is set, or its next step would paint over it.
  Tweens::Kill(this);         // and this giant's flash
  SetBodyColor(kDeadColor);
  Trigger("Die");
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
  const float y = transform().position().y;
  Tweens::MoveY(transform(), y + 0.4f, 0.1f);
  // Both moves start after the kill above and so survive it. The giant hops 0.4 up, then from 1.2
  // s sinks to 1 below its old height, done at 1.9 s, just before the object goes at 2 s.
  Tweens::MoveY(transform(), y - 1.0f, 0.7f).SetDelay(1.2f);
  OnDestroyed();
  destroyedEvent.Invoke();
  TrackCalls::Destroy(gameObject(), kLifetime);
}

void EscapingGiant::HandleStickmanSpawn() {
  // With 10 stickmen and health down to 75 %, shares 1.0, 0.9 and 0.8 each shed one and 0.7 stops
  // the loop, leaving 7. Once health is 0 or less, the rest all go. Testing the amount first
  // avoids dividing 0 by 0 for a giant without stickmen.
  while (rewardStickmanAmount > 0 &&
         static_cast<float>(rewardStickmanAmount) / static_cast<float>(startStickmanCount) >= HealthShare()) {
    const Vector3 at = transform().position();
    GameObject* made = collectableStickman.Instantiate(at + Vector3{0, 1, 0}, Quaternion::identity());
    CollectableStickman* stickman = made ? made->GetComponent<CollectableStickman>() : nullptr;
    if (!stickman) {
      Log::Error("EscapingGiant: " + gameObject().name() + " has no stickman template (\"" +
                 collectableStickman.path() + "\") to shed");
      if (made) TrackCalls::Destroy(*made);
      // The amount has not dropped yet, so carrying on would repeat the same failure forever.
      return;
    }
    const Vector3 r = Random::insideUnitSphere();
    // Lands within 2 units in x and z, at the giant's own height, and held on the track: from x 5,
    // a random 0.8 gives 6.6, cut to 5.5.
    const Vector3 to{std::clamp(at.x + 2.0f * r.x, -kTrackEdge, kTrackEdge), at.y, at.z + 2.0f * r.z};
    Tweens::Jump(made->transform(), to, 5.0f, 1, 0.6f).SetEase(Ease::Linear);
    stickman->Init();
    --rewardStickmanAmount;
  }
}

}  // namespace rs
