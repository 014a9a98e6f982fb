#include "levelend/LevelEnd.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "gun/GunManager.h"
#include "levelend/MultiplierManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "player/LinearCharacterController.h"
#include "player/Player.h"
#include "presentation/CameraManager.h"
#include "presentation/Haptics.h"

namespace rs {
namespace {
// More pads rise than stickmen are held, so the row reads as a runway.
constexpr int kExtraPadsRisen = 10;
constexpr int kEndCamera = 2;
// Where a thrown stickman lands, from this object: 2 to the left, 3 apart, the
// first 1.5 ahead.
constexpr float kLandingLeft = 2.0f;
constexpr float kLandingSpacing = 3.0f;
constexpr float kFirstLanding = 1.5f;
constexpr float kThrowHeight = 2.0f;
constexpr float kThrowSeconds = 0.35f;
constexpr float kSettleSeconds = 0.2f;
constexpr Vector3 kThrowStart{0, 0, 1};  // from the gun manager
}  // namespace

RS_REGISTER_COMPONENT(LevelEnd);

void LevelEnd::Start() {
  if (!gunManager) gunManager = GunManager::Instance();
}

GunManager* LevelEnd::Guns() {
  if (!gunManager) gunManager = GunManager::Instance();
  return gunManager.Get();
}

float LevelEnd::CalculateTime(int collectedStickmenCount) {
  return std::sqrt(static_cast<float>(collectedStickmenCount)) * 0.5f;
}

float LevelEnd::CalculateLenght(int collectedStickmanCount) {
  return static_cast<float>(collectedStickmanCount) * 3.0f + 9.0f;
}

void LevelEnd::StartSequence(int collectedStickmenCount) {
  const int n = collectedStickmenCount;
  Log::Info(std::to_string(n));
  GunManager* guns = Guns();
  Gun* gun = guns ? guns->currentGun.Get() : nullptr;
  if (MultiplierManager* pads = MultiplierManager::Instance())
    pads->ActivateMultipliers((gun ? gun->count() : 0) + kExtraPadsRisen);
  if (CameraManager* cameras = CameraManager::Instance()) cameras->ActivateVirtualCamera(kEndCamera, 0);

  const float glideSeconds = CalculateTime(n);
  const float glideLength = CalculateLenght(n);
  StartCoroutine(Close(glideSeconds));

  LinearCharacterController* runner = LinearCharacterController::Instance();
  if (!runner) return;
  Transform& body = runner->transform();
  Player* player = Player::Instance();
  const float playerZ = player ? player->transform().position().z : body.position().z;  // before it moves
  Tweens::Move(body, transform().position(), kApproachSeconds);
  if (player) Tweens::LocalMoveX(player->transform(), 0.0f, kApproachSeconds);

  const Tween glide =
      Tweens::MoveZ(body, playerZ + glideLength, glideSeconds).SetDelay(kApproachSeconds).SetEase(Ease::OutSine);
  // With nobody to throw there is nothing to share out over the glide.
  if (n <= 0) return;
  Ref<LevelEnd> self(this);
  glide.OnUpdate([self, glide, n] {
    if (!self) return;
    const float duration = glide.Duration();
    const float share = duration > 0.0f ? glide.Elapsed() / duration : 1.0f;
    self->ThrowDue(share, n);
  });
}

void LevelEnd::ThrowDue(float share, int count) {
  while (share > static_cast<float>(thrownStickman) / static_cast<float>(count)) {
    GunManager* guns = Guns();
    Gun* gun = guns ? guns->currentGun.Get() : nullptr;
    if (!gun || gun->count() == 0) return;  // the gun is empty: nothing left to throw
    Throw();
  }
}

void LevelEnd::Throw() {
  GunManager* guns = Guns();
  CollectableStickman* stickman = guns->currentGun->ConsumeStickmen();
  const int k = thrownStickman++;
  if (!stickman) return;
  Transform& t = stickman->transform();
  Tweens::Kill(t);
  Haptics::Medium();
  if (Animator* animator = stickman->stickmanAnimator.Get()) {
    animator->transform().SetLocalPosition(Vector3::zero());
    // A slot may lay the figure down (a stickman lying along a barrel); the dance stands.
    animator->transform().SetLocalRotation(Quaternion::identity());
    stickman->SetAnimatorEnabled(true);
    animator->SetTrigger("Dance");
  }
  t.SetParent(nullptr, true);
  t.SetPosition(guns->transform().position() + kThrowStart);
  Tweens::Rotate(t, Vector3::zero(), kSettleSeconds);
  // In the gun a stickman takes its slot's size; on its pad it dances at its own.
  Tweens::Scale(t, 1.0f, kSettleSeconds);
  const Vector3 at = transform().position();
  const Vector3 landing{at.x - kLandingLeft, at.y, at.z + static_cast<float>(k) * kLandingSpacing + kFirstLanding};
  Tweens::Jump(t, landing, kThrowHeight, 1, kThrowSeconds).SetEase(Ease::Linear);
  if (Transform* rig = TransformOf(stickman->rig)) Tweens::LocalMove(*rig, Vector3::zero(), kSettleSeconds);
}

Coroutine LevelEnd::Close(float delay) {
  co_await Seconds(delay + kApproachSeconds + kCloseAfterGlide);
  Log::Info(std::to_string(thrownStickman));
  // The pad under the last stickman; with none thrown the multiplier stays as it is.
  if (thrownStickman > 0)
    if (MultiplierManager* pads = MultiplierManager::Instance()) pads->RegisterMultiplier(thrownStickman - 1);
  if (GameManager* game = GameManager::Instance()) game->SuccessLevel(1.5f);
}

}  // namespace rs
