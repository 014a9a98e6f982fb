/*
 * Static helpers that look up a scene singleton on each call and forward one request to it,
 * keeping no state of their own. The gun helpers go through CurrentGun and share its null result,
 * whether the manager or the gun is absent. The money helpers take the caller's name only for the
 * log line written in place of the payment. The last few helpers work directly on the objects
 * passed in, through tweens, colliders and the world's destroy call.
 */
#include "track/TrackCalls.h"

#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "economy/IncrementalManager.h"
#include "gun/Gun.h"
#include "gun/GunManager.h"
#include "levelend/EndRoad.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Random.h"
#include "platform/tween/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/services/AnalyticsParams.h"
#include "player/Player.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraManager.h"
#include "presentation/ParticleManager.h"
#include "services/VantikWrapper.h"
#include "ui/UICollectable.h"

namespace rs {
namespace {
// A target's hit punch.
constexpr float kPunchStrength = 0.1f;
constexpr float kPunchTime = 0.3f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;
// A reward thrown ahead of its broken target.
constexpr float kAheadMin = 10.0f;
constexpr float kAheadMax = 12.0f;
constexpr float kAheadJumpHeight = 4.0f;
constexpr float kAheadJumpTime = 0.5f;
}  // namespace

Gun* TrackCalls::CurrentGun() {
  GunManager* guns = GunManager::Instance();
  return guns ? guns->currentGun.Get() : nullptr;
}

// Zero means either an empty group or no current gun; a caller that must tell them apart has to
// ask CurrentGun.
int TrackCalls::HeldStickmen() {
  Gun* gun = CurrentGun();
  return gun ? gun->count() : 0;
}

void TrackCalls::LooseStickmen(int count) {
  if (Gun* gun = CurrentGun()) gun->LooseStickmen(count);
}

// Only the interractor's own object is searched for a Player. A player without a controller (`cc`)
// is not bounced, and there is no second fallback in that case.
void TrackCalls::BounceBack(Transform& interractor, float length, float height, float seconds) {
  Player* player = interractor.gameObject().GetComponent<Player>();
  if (!player) player = Player::Instance();
  if (player && player->cc) player->cc->BounceBack(length, height, seconds);
}

Transform* TrackCalls::PlayerTransform() {
  Player* player = Player::Instance();
  return player ? &player->transform() : nullptr;
}

void TrackCalls::LaunchCoin(Vector3 worldPos, int amount, std::string_view who) {
  if (UICollectable* counter = UICollectable::Instance()) {
    counter->Launch(worldPos, amount);
  } else {
    Log::Info(std::string(who) + ": no money counter in the scene; a coin of " + std::to_string(amount) +
              " is not collected");
  }
}

void TrackCalls::AddCurrencyCount(int amount, std::string_view who, std::string_view source) {
  if (CurrencyManager* currency = CurrencyManager::Instance()) {
    currency->AddCurrencyCount(amount, source);
  } else {
    Log::Info(std::string(who) + ": no CurrencyManager in the scene; " + std::to_string(amount) + " is not paid");
  }
}

void TrackCalls::AddTemporaryCurrency(int amount, std::string_view who) {
  if (CurrencyManager* currency = CurrencyManager::Instance()) {
    currency->AddTemporaryCurrency(amount);
  } else {
    Log::Info(std::string(who) + ": no CurrencyManager in the scene; " + std::to_string(amount) +
              " is not collected");
  }
}

// The two halves are independent: affordability is refreshed even when no road was found. The road
// goes first, because its registration may change the balance that the refresh reads.
void TrackCalls::RegisterLevelEndContact(const GameObject& obstacle, std::string_view who) {
  // The search starts at the obstacle's parent, so an obstacle at the scene root has no road and
  // takes the error path.
  const Transform* parent = obstacle.transform().parent();
  if (EndRoad* road = parent ? parent->gameObject().GetComponentInParent<EndRoad>() : nullptr)
    road->RegisterMultiplier();
  else Log::Error(std::string(who) + ": " + obstacle.name() + " stands on the level-end road but on no block of it");
  // The upgrade buttons learn the balance the contact may have changed.
  if (IncrementalManager* upgrades = IncrementalManager::Instance()) upgrades->HandleAffordability();
  else Log::Info(std::string(who) + ": " + obstacle.name() + ": IncrementalManager.HandleAffordability is not built yet; skipped");
}

void TrackCalls::Play(std::string_view name, float delay, float volume, float pitch) {
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(name, delay, volume, pitch);
}

GameObject* TrackCalls::LaunchEffect(int index, Vector3 position, float scale) {
  ParticleManager* particles = ParticleManager::Instance();
  return particles ? particles->Launch(index, position, scale) : nullptr;
}

void TrackCalls::ShakeCamera(float duration, float amount) {
  if (CameraManager* cameras = CameraManager::Instance()) cameras->ShakeCamera(duration, amount);
}

void TrackCalls::CollisionEvent(std::string_view name, int damage, const GameObject& object) {
  // The parameter keys are fixed, so events sent through here share the same two fields whatever
  // `name` is.
  VantikWrapper::Event(name, AnalyticsParams().Set("breakable_obstacle_damage", damage).Set("obstacle_name", object.name()));
}

void TrackCalls::HitPunch(Transform* model) {
  if (!model) return;
  // A punch returns to the scale it started from. Finishing the running one first keeps quick hits
  // from taking a half-punched scale as the rest size and drifting.
  Tweens::Complete(*model);
  Tweens::PunchScale(*model, Vector3::one() * kPunchStrength, kPunchTime, kPunchVibrato, kPunchElasticity);
}

void TrackCalls::ThrowAhead(Transform& reward) {
  // Detached first, so that moving or destroying the old parent no longer carries the reward
  // along.
  reward.SetParent(nullptr, true);
  const Vector3 from = reward.position();
  // Keeps x and drops to the road at y 0: a reward at (2, 1, 50) lands at (2, 0) with z between 60
  // and 62.
  const Vector3 to{from.x, 0.0f, from.z + Random::Range(kAheadMin, kAheadMax)};
  Tweens::Jump(reward, to, kAheadJumpHeight, 1, kAheadJumpTime).SetEase(Ease::Linear);
}

void TrackCalls::DisableColliders(GameObject& go) {
  std::vector<Collider*> colliders;
  go.GetComponentsInChildren(colliders, true);
  // The colliders are switched off, not removed, so they can be enabled again later.
  for (Collider* c : colliders) c->SetEnabled(false);
}

void TrackCalls::Destroy(GameObject& go, float delay) { go.world().Destroy(&go, delay); }

}  // namespace rs
