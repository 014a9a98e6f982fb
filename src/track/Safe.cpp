/*
 * Runs a breakable safe from its first hit to its removal. TakeDamage lowers health and turns the
 * valve; the hit that brings health to 0 or below throws the rewards, switches the collider off,
 * tells listeners and opens the door. Rewards pay through PayReward when they land, apart from the
 * safe's own animation. Running into the safe instead goes to the shared contact steps, which pay
 * nothing.
 */
#include "track/Safe.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"
#include "presentation/Haptics.h"
#include "track/IBreakeReward.h"
#include "track/SpecialTargets.h"
#include "track/TrackCalls.h"

namespace rs {
namespace {
// Used for both the broken safe and each paid reward. The opening takes about 1 s (0.25 s for the
// door, then up to 0.75 s), so it ends before the safe is destroyed.
constexpr float kLifetime = 2.0f;
// Runs when a thrown reward lands, or at once when there is no player. The reward is hidden
// immediately, though its object is destroyed only after kLifetime.
void PayReward(GameObject& reward) {
  Haptics::Soft();
  TrackCalls::LaunchCoin(reward.transform().position(), Safe::kRewardCoinPay, "Safe");
  TrackCalls::AddCurrencyCount(Safe::kRewardBalancePay, "Safe", Safe::kMoneySource);
  reward.SetActive(false);
  TrackCalls::Destroy(reward, kLifetime);
}
}  // namespace

void Safe::DeclareFields(FieldList<Safe>& f) {
  f.Inherit<Breakable>()
      .Add("doorPivotTransform", &Safe::doorPivotTransform)
      .Add("valveTransform", &Safe::valveTransform);
}

RS_REGISTER_COMPONENT(Safe);

// Only level-end safes take the factor here; Init sets it for whichever safe it is called on.
void Safe::Awake() {
  if (isLevelEndObstacle) endDamageMultiplier = SpecialTargets::EndDamageFactor();
}

void Safe::Init() {
  SpecialTargets::ShowHealth(*this, health);
  IBreakeReward::ActivateAll(breakeRewards);
  endDamageMultiplier = SpecialTargets::EndDamageFactor();
}

void Safe::RotateValve() {
  Tweens::Complete(transform());
  Transform* valve = valveTransform.Get();
  if (!valve) return;
  // From where the valve is now: a hit that comes mid-turn adds less than a step.
  const float z = valve->localEulerAngles().z;
  // With the valve at 90 the target is 60; a second hit at 75 aims for 45, not 30.
  Tweens::LocalRotate(*valve, Vector3{0, 0, z - kValveStep}, 0.15f, RotateMode::FastBeyond360);
}

void Safe::TakeDamage(int amount) {
  // An open safe stays for 2 s: a burning one must not pay again every tick.
  if (IsBroken()) return;
  // From here on amount is what LandingDamage returns, not the raw hit.
  amount = LandingDamage(amount);
  health -= amount;
  RotateValve();
  SpecialTargets::ShowHealth(*this, health);
  TrackCalls::HitPunch(breakableObstacleModel.Get());
  if (health > 0) return;

  CountBroken();
  if (WorldText* text = healthText.Get()) text->SetEnabled(false);
  // The position is read once for all rewards, so they fly to where the player stood at the break
  // and do not follow. The safe's own position is only a filler, since ThrowReward pays at once
  // without a player.
  Transform* player = TrackCalls::PlayerTransform();
  const Vector3 to = player ? player->position() : transform().position();
  for (const Ref<Transform>& ref : breakeRewards)
    if (Transform* reward = ref.Get()) ThrowReward(*reward, player, to);
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
  OnDestroyed();
  destroyedEvent.Invoke();
  OpenSafe();
  TrackCalls::Destroy(gameObject(), kLifetime);
}

void Safe::ThrowReward(Transform& reward, Transform* player, Vector3 to) {
  GameObject* go = &reward.gameObject();
  if (!player) {
    PayReward(*go);
    return;
  }
  // Out of the safe, which shrinks and flies off, and no pickup on the way: it pays
  // by landing.
  reward.SetParent(nullptr, true);
  TrackCalls::DisableColliders(*go);
  Tweens::Scale(reward, 1.5f, 0.2f);
  Tweens::Jump(reward, to, 2.5f, 1, 0.5f).SetEase(Ease::Linear).OnComplete([go] { PayReward(*go); });
}

// The departure waits for the door to finish, or starts at once when there is no door.
void Safe::OpenSafe() {
  Transform* self = &transform();
  Transform* valve = valveTransform.Get();
  // The pointers are captured by value because the lambda can run after this method has returned.
  // The valve angle and the height are read when it runs, not now.
  auto away = [self, valve] {
    // Two full turns backwards from the valve's y angle: an angle of 0 gives -720.
    const float spin = (valve ? valve->localEulerAngles().y : 0.0f) - 720.0f;
    Tweens::Scale(*self, 0.0f, 0.75f);
    Tweens::MoveY(*self, self->position().y + 10.0f, 0.5f);
    Tweens::LocalRotate(*self, Vector3{0, spin, 0}, 0.5f, RotateMode::FastBeyond360);
  };
  if (Transform* door = doorPivotTransform.Get())
    Tweens::LocalRotate(*door, Vector3{0, 200, 0}, 0.25f, RotateMode::FastBeyond360).OnComplete(away);
  else away();
}

void Safe::Interract(Transform& interractor) { SpecialTargets::Contact(*this, interractor, "collided_with_levelEndSafe"); }

}  // namespace rs
