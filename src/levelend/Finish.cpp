/*
 * Handles the one crossing of the finish line and branches on finishType. A road finish speeds up
 * the runner and the gun, enters the level-end state and raises OnLevelEndEntered; a cross finish
 * disables the runner and hands the gun's stickman count to LevelEnd. Awake settles which finish
 * is the Instance, and Init prepares the sign only for a road finish.
 */
#include "levelend/Finish.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/RemoteConfigManager.h"
#include "core/StateMachine.h"
#include "gun/GunManager.h"
#include "gun/GunProgressionSlide.h"
#include "levelend/BreakableLevelEnd.h"
#include "levelend/LevelEnd.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "player/LinearCharacterController.h"
#include "presentation/ParticleManager.h"

namespace rs {
namespace {
constexpr int kCrossingEffect = 0;
constexpr Vector3 kEffectOffset{0, 1, 0};
constexpr float kEffectScale = 2.0f;
}  // namespace

void Finish::DeclareFields(FieldList<Finish>& f) { f.Add("finishType", &Finish::finishType); }

RS_REGISTER_COMPONENT(Finish);

void Finish::Awake() {
  // A finish of another world (a test's, a benchmark's) is not this scene's.
  if (Instance && Instance.Get() != this && &Instance->gameObject().world() == &gameObject().world()) {
    // The whole object goes, and the return leaves Instance pointing at the earlier finish.
    gameObject().world().Destroy(&gameObject());
    return;
  }
  // Also reached when Instance belongs to another world; that reference is simply replaced.
  Instance = this;
}

void Finish::Init() {
  if (finishType != FinishType::Breakable) return;
  if (BreakableLevelEnd* road = BreakableLevelEnd::Instance()) road->Init();
  else Log::Error("Finish: a road finish, but the level has no BreakableLevelEnd; there is no high-score sign");
}

// NaN and infinity fall back to 1 as well, so callers may multiply and divide by the result
// without checking it.
float Finish::SpeedAndFireFactor() {
  const float factor = RemoteConfigManager::LevelEndDamageAndSpeedMultiplier();
  // 0 would stop the runner (and divide the fire interval by zero), a negative value
  // would run it backwards: the road would never end.
  return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

void Finish::Interract(Transform&) {
  // Set before anything else happens, so a repeated contact cannot apply the factor twice: 1.5
  // would become 2.25.
  if (crossed) return;
  crossed = true;
  LinearCharacterController* runner = LinearCharacterController::Instance();
  GunManager* guns = GunManager::Instance();
  Gun* gun = guns ? guns->currentGun.Get() : nullptr;
  // Shared by both kinds of finish, which run it at different points: first for a cross finish,
  // after the speed change for a road finish.
  auto crossingFeedback = [this] {
    if (auto* collider = GetComponent<Collider>()) collider->SetEnabled(false);
    if (ParticleManager* particles = ParticleManager::Instance())
      particles->Launch(kCrossingEffect, transform().position() + kEffectOffset, kEffectScale);
  };
  if (finishType == FinishType::Cross) {
    crossingFeedback();
    if (runner) runner->Disable();
    // Without a gun the count is 0, and StartSequence then throws nobody but still closes the
    // level.
    if (LevelEnd* end = LevelEnd::Instance()) end->StartSequence(gun ? gun->count() : 0);
    else Log::Error("Finish: a cross finish, but the level has no LevelEnd; the run stops here");
  } else {
    const float factor = SpeedAndFireFactor();
    if (runner) runner->movementSpeed *= factor;
    // The interval is the time between shots, so dividing raises the rate: 0.3 with a factor of
    // 1.5 becomes 0.2. Only the gun held at this moment is changed.
    if (gun) gun->_fireInterval /= factor;
    crossingFeedback();
    // Comes before the event, so its listeners run after EnterLevelEnd has been called.
    StateMachine::EnterLevelEnd();
    if (GameManager* game = GameManager::Instance()) game->OnLevelEndEntered.Invoke();
  }
  // Zero scale hides the bar for both kinds of finish while its object stays in the scene.
  if (GunProgressionSlide* bar = GunProgressionSlide::Instance()) bar->transform().SetLocalScale(Vector3::zero());
}

}  // namespace rs
