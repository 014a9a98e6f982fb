#include "track/BreakableObstacle.h"

#include <algorithm>
#include <string>

#include "core/RemoteConfigManager.h"
#include "core/SceneController.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/services/AnalyticsParams.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"
#include "player/Player.h"
#include "presentation/AudioManager.h"
#include "presentation/Extentions.h"
#include "presentation/Haptics.h"
#include "services/VantikWrapper.h"
#include "track/FractureObstacle.h"
#include "track/IBreakeReward.h"
#include "track/SpecialTargets.h"
#include "track/TrackCalls.h"

namespace rs {

namespace {

constexpr const char* kEndDamageLevelKey = "EndDamageIncrementalLevel";
constexpr int kInstantKillDamage = 1000;

// Rewards of a level-end block fly into the player and pay at once.
constexpr float kToPlayerScale = 1.5f;
constexpr float kToPlayerScaleTime = 0.2f;
const Vector3 kToPlayerLocalTarget{0.0f, 1.0f, 1.0f};
constexpr float kToPlayerJumpHeight = 2.5f;
constexpr float kToPlayerJumpTime = 0.35f;
constexpr int kRewardPay = 1;
constexpr int kVaultRewardPay = 5;

constexpr float kPopMinPitch = 0.2f;
constexpr float kPopMaxPitch = 0.3f;
const Vector3 kBounce{1.0f, 1.0f, 0.1f};  // length, height, seconds

// A fracture's pieces are gone 1.5 s after the blast at the latest; its emptied
// object follows.
constexpr float kFractureLifetime = 2.0f;

// Paid into the stored balance by a level-end reward, booked as the road's money.
constexpr const char* kRoadMoneySource = "money_gained_on_level_end_road";

}  // namespace

void BreakableObstacle::DeclareFields(FieldList<BreakableObstacle>& f) {
  f.Inherit<Breakable>()
      .Add("fractureObstacle", &BreakableObstacle::fractureObstacle)
      .Add("isVault", &BreakableObstacle::isVault);
}

RS_REGISTER_COMPONENT(BreakableObstacle);

void BreakableObstacle::Awake() {
  const float endDamageLevel = static_cast<float>(Prefs::GetInt(kEndDamageLevelKey, 0));
  if (isLevelEndObstacle)
    endDamageMultiplier = 1.0f + RemoteConfigManager::GetDamageMultiplierPerLevel() * endDamageLevel;
  if (RemoteConfigManager::GetBreakableObstaclesKillInstantly()) damage = kInstantKillDamage;
}

void BreakableObstacle::Init() {
  initialHealth_ = health;
  if (WorldText* text = healthText.Get()) initialFontSize_ = text->fontSize;
  ShowHealth(health, "");
  IBreakeReward::ActivateAll(breakeRewards);
  // Every block takes this factor, though only level-end blocks use it. It is what a
  // level-end block keeps: the manager's pass runs after the creation step.
  endDamageMultiplier = SpecialTargets::EndDamageFactor();
}

void BreakableObstacle::ShowHealth(int value, const char* format) {
  WorldText* text = healthText.Get();
  if (!text) return;
  text->SetText(Extentions::ToStringShortenedNumber(value, format));
  // The number shrinks with the hit points left, down to a size still read at a glance.
  if (initialHealth_ > 0 && initialFontSize_ > 0.0f) {
    const float share = std::clamp(static_cast<float>(value) / static_cast<float>(initialHealth_), 0.0f, 1.0f);
    text->fontSize = initialFontSize_ * std::max(kMinTextScale, share);
  }
}

void BreakableObstacle::TakeDamage(int damage) {
  // Two hits in one frame (two shots, a tick and a shot, chained blasts) must not
  // break the block twice and throw its rewards twice.
  if (IsBroken()) return;
  const int previous = health;
  damage = LandingDamage(damage);
  health = previous - damage;
  ShowHealth(previous - damage, "0.0");
  TrackCalls::HitPunch(breakableObstacleModel.Get());
  if (health > 0) return;
  Break();
}

void BreakableObstacle::Break() {
  CountBroken();
  if (WorldText* text = healthText.Get()) text->SetEnabled(false);
  for (const Ref<Transform>& ref : breakeRewards) {
    Transform* reward = ref.Get();
    if (!reward) continue;
    if (isLevelEndObstacle) ThrowToPlayer(*reward);
    else TrackCalls::ThrowAhead(*reward);  // it lands ahead and stays as a pickup
  }
  if (auto* collider = GetComponent<Collider>()) collider->SetEnabled(false);
  OnDestroyed();
  destroyedEvent.Invoke();
  // The pieces fly from where the block stood: out of it before it shrinks away.
  if (FractureObstacle* fracture = fractureObstacle.Get()) {
    fracture->gameObject().SetActive(true);
    fracture->Expode();
    fracture->gameObject().world().Destroy(&fracture->gameObject(), kFractureLifetime);
  }
  transform().SetLocalScale(Vector3::zero());
  TrackCalls::Destroy(gameObject());
}

void BreakableObstacle::ThrowToPlayer(Transform& reward) {
  const int pay = isVault ? kVaultRewardPay : kRewardPay;
  Player* player = Player::Instance();
  if (!player) {
    // Nowhere to fly to: the money is paid where the block stood.
    TrackCalls::AddCurrencyCount(pay, "BreakableObstacle", kRoadMoneySource);
    TrackCalls::Destroy(reward.gameObject());
    return;
  }
  reward.SetParent(&player->transform(), true);
  Tweens::Scale(reward, kToPlayerScale, kToPlayerScaleTime);
  GameObject* go = &reward.gameObject();
  Tweens::LocalJump(reward, kToPlayerLocalTarget, kToPlayerJumpHeight, 1, kToPlayerJumpTime)
      .SetEase(Ease::Linear)
      .OnComplete([go, pay] {
        Haptics::Soft();
        TrackCalls::AddCurrencyCount(pay, "BreakableObstacle", kRoadMoneySource);
        TrackCalls::Destroy(*go);
      });
}

void BreakableObstacle::Interract(Transform& interractor) {
  const int held = TrackCalls::HeldStickmen();
  const float pitch = Random::Range(kPopMinPitch, kPopMaxPitch);
  if (AudioManager* audio = AudioManager::Instance()) audio->Play("Pop_2", 0.0f, 1.0f, pitch);
  if (isLevelEndObstacle) {
    TrackCalls::RegisterLevelEndContact(gameObject(), "BreakableObstacle");
  } else {
    if (auto* collider = GetComponent<Collider>()) collider->SetEnabled(false);  // one contact only
    VantikWrapper::Event("collided_with_breakable_obstacle",
         AnalyticsParams().Set("breakable_obstacle_damage", damage).Set("obstacle_name", gameObject().name()));
  }
  if (damage < held) {
    // Smashed through: the block and what it held are gone, nothing is thrown.
    for (const Ref<Transform>& reward : breakeRewards)
      if (Transform* t = reward.Get()) TrackCalls::Destroy(t->gameObject());
    TrackCalls::Destroy(gameObject());
  }
  TrackCalls::BounceBack(interractor, kBounce.x, kBounce.y, kBounce.z);
  TrackCalls::LooseStickmen(damage);
  Haptics::Medium();
}

}  // namespace rs
