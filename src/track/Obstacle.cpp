/*
 * Settles at creation what touching the hazard will cost, then applies that cost on contact. Awake
 * may hide the object or overwrite the authored damage, and Interract later charges and records
 * whatever damage Awake left.
 */
#include "track/Obstacle.h"

#include "core/RemoteConfigManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/services/AnalyticsParams.h"
#include "presentation/Haptics.h"
#include "services/VantikWrapper.h"
#include "track/RotatingObstacle.h"
#include "track/TrackCalls.h"

namespace rs {
namespace {
// A hop of 2.4 units forward, past the obstacle.
constexpr float kBounceLength = -2.4f;
constexpr float kBounceHeight = 1.0f;
constexpr float kBounceSeconds = 0.2f;
}  // namespace

void Obstacle::DeclareFields(FieldList<Obstacle>& f) {
  f.Add("damage", &Obstacle::damage).Add("disableOnRemoteConfig", &Obstacle::disableOnRemoteConfig);
}

RS_REGISTER_COMPONENT(Obstacle);

// Without the remote switch the authored damage stands. With it, damage becomes 200 unless the
// obstacle is marked to vanish.
void Obstacle::Awake() {
  if (!RemoteConfigManager::ObstaclesKillInstantly()) return;
  if (disableOnRemoteConfig) gameObject().SetActive(false);
  else damage = kInstantKillDamage;
  // Runs after either branch, so an obstacle that was only made deadlier still takes its carrier
  // out of play.
  if (RotatingObstacle* carrier = GetComponentInParent<RotatingObstacle>(true)) carrier->gameObject().SetActive(false);
}

void Obstacle::Interract(Transform& interractor) {
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);  // one contact only
  TrackCalls::BounceBack(interractor, kBounceLength, kBounceHeight, kBounceSeconds);
  TrackCalls::LooseStickmen(damage);
  TrackCalls::Play("Pop_2", 0.0f, 1.0f, Random::Range(0.2f, 0.3f));
  Haptics::Medium();
  VantikWrapper::Event("collided_with_obstacle",
                       AnalyticsParams().Set("obstacle_damage", damage).Set("obstacle_name", gameObject().name()));
}

}  // namespace rs
