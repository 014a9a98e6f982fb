/*
 * Runs a barrel's two ways to end, by damage or by contact, and the blast they share. TakeDamage
 * lowers health and, once it is used up, throws out the rewards and calls OnDestroyed; Interract
 * removes the rewards, costs the runner stickmen and calls OnDestroyed too. OnDestroyed damages
 * the breakables in a box, and another barrel among them blasts from inside that call, so calls
 * can nest. On both paths the barrel's own collider goes off before its blast starts.
 */
#include "track/ExplosiveBarrel.h"

#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"
#include "presentation/Extentions.h"
#include "presentation/Haptics.h"
#include "services/VantikWrapper.h"
#include "track/IBreakeReward.h"
#include "track/TrackCalls.h"

namespace rs {
namespace {
constexpr int kLevelEndContactDamage = 50;
const Vector3 kHitEffectOffset{0.0f, 2.0f, 0.0f};
}  // namespace

void ExplosiveBarrel::DeclareFields(FieldList<ExplosiveBarrel>& f) {
  f.Inherit<Breakable>().Add("_obstacleMask", &ExplosiveBarrel::_obstacleMask).Add("exlosionDamage",
                                                                                      &ExplosiveBarrel::exlosionDamage);
}

RS_REGISTER_COMPONENT(ExplosiveBarrel);

void ExplosiveBarrel::Init() {
  if (WorldText* text = healthText.Get()) text->SetText(Extentions::ToStringShortenedNumber(health));
  IBreakeReward::ActivateAll(breakeRewards);
}

void ExplosiveBarrel::TakeDamage(int amount) {
  // A blast inside another blast, a burn tick and a shot in one frame: broken once.
  if (IsBroken()) return;
  // What comes off health is the result of LandingDamage, which can differ from the amount passed
  // in.
  amount = LandingDamage(amount);
  health -= amount;
  if (WorldText* text = healthText.Get()) text->SetText(std::to_string(health));
  TrackCalls::HitPunch(breakableObstacleModel.Get());
  // Overkill counts as broken: health 10 with 15 landing gives -5 and goes on, as does exactly 0.
  if (health > 0) return;

  CountBroken();
  const Vector3 at = transform().position();
  for (const Ref<Transform>& ref : breakeRewards) {
    Transform* reward = ref.Get();
    if (!reward) continue;
    // At the level end the reward flies to the player and pays out; elsewhere it is thrown ahead
    // on the track.
    if (isLevelEndObstacle) ThrowToPlayer(*reward, at);
    else TrackCalls::ThrowAhead(*reward);
  }
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
  // Zero scale hides the barrel at once but leaves its position alone, which OnDestroyed reads as
  // the blast's centre. Destroy comes last because the blast and the event still use this object.
  transform().SetLocalScale(Vector3::zero());
  OnDestroyed();
  destroyedEvent.Invoke();
  TrackCalls::Destroy(gameObject());
}

void ExplosiveBarrel::ThrowToPlayer(Transform& reward, Vector3 barrelPosition) {
  Transform* player = TrackCalls::PlayerTransform();
  GameObject* go = &reward.gameObject();
  // Captures by value, since the tween calls it after ThrowToPlayer has returned. The landing
  // effect plays where the barrel stood, not at the player.
  auto land = [go, barrelPosition] {
    Haptics::Soft();
    TrackCalls::Destroy(*go);
    TrackCalls::LaunchEffect(kRewardLandEffect, barrelPosition, 1.0f);
    TrackCalls::AddTemporaryCurrency(1, "ExplosiveBarrel");
  };
  // With no player to fly to, the reward lands at once, so the currency is still paid.
  if (!player) {
    land();
    return;
  }
  TrackCalls::DisableColliders(*go);
  // Parenting to the player makes the local jump below follow a moving runner: it ends at (0, 1,
  // 1) in the player's space after 0.35 s.
  reward.SetParent(player, true);
  Tweens::Scale(reward, 1.5f, 0.2f);
  Tweens::LocalJump(reward, Vector3{0.0f, 1.0f, 1.0f}, 2.5f, 1, 0.35f).SetEase(Ease::Linear).OnComplete(land);
}

void ExplosiveBarrel::Interract(Transform& interractor) {
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
  // Strictly more than 50: a damage of 50 is not registered, 51 is.
  if (damage > kLevelEndContactDamage) TrackCalls::RegisterLevelEndContact(gameObject(), "ExplosiveBarrel");
  for (const Ref<Transform>& reward : breakeRewards)
    if (Transform* t = reward.Get()) TrackCalls::Destroy(t->gameObject());
  // OnDestroyed still reads this barrel's transform further down, so the method relies on Destroy
  // leaving the object usable until the call ends.
  TrackCalls::Destroy(gameObject());
  TrackCalls::BounceBack(interractor, 1.0f, 1.0f, 0.1f);
  TrackCalls::LooseStickmen(damage);
  Haptics::Medium();
  VantikWrapper::Event("collided_with_breakable_obstacle");
  OnDestroyed();
}

void ExplosiveBarrel::OnDestroyed() {
  const Vector3 at = transform().position();
  TrackCalls::LaunchEffect(kBlastEffect, at, 1.0f);
  TrackCalls::ShakeCamera(0.3f, 1.0f);
  // Refs, since a barrel broken inside the loop blasts in turn before the loop goes on.
  std::vector<Collider*> found;
  Physics::OverlapBox(at, kBlastHalfExtents, Quaternion::identity(), _obstacleMask.value, found);
  std::vector<Ref<Collider>> hits(found.begin(), found.end());
  for (const Ref<Collider>& hit : hits) {
    Collider* collider = hit.Get();
    // An earlier hit in this loop may have removed this collider.
    if (!collider) continue;
    Haptics::Heavy();
    // Colliders without a Breakable take no damage but still get the haptic and the hit effect.
    if (Breakable* target = collider->GetComponent<Breakable>()) target->TakeDamage(exlosionDamage);
    TrackCalls::LaunchEffect(kBlastHitEffect, collider->transform().position() + kHitEffectOffset, 1.0f);
  }
}

}  // namespace rs
