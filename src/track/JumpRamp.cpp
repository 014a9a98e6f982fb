/*
 * Opens a ramp when the gun reaches one tier, and animates its arrows. Awake subscribes to the
 * gun's changes, and HandleAvailability enables the collider and starts the rise. The arrows are
 * shared work: the ArrowAnimation coroutine lights each one and stamps its time in litAt_, and
 * Update fades it from that stamp. The coroutine starts in Start as well as on opening, always
 * through RestartArrows.
 */
#include "track/JumpRamp.h"

#include "core/GameManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/math/Ease.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "track/TrackCalls.h"

namespace rs {
namespace {
constexpr float kArrowFadeSeconds = 0.2f;
constexpr float kArrowPunch = 0.4f;
constexpr float kArrowPunchSeconds = 0.4f;
constexpr float kBetweenArrows = 0.05f;
constexpr float kAfterLastArrow = 0.45f;
}  // namespace

void JumpRamp::DeclareFields(FieldList<JumpRamp>& f) {
  f.Add("arrows", &JumpRamp::arrows)
      .Add("jumpCurve", &JumpRamp::jumpCurve)
      .Add("jumpHeight", &JumpRamp::jumpHeight)
      .Add("jumpTime", &JumpRamp::jumpTime)
      .Add("jumpRange", &JumpRamp::jumpRange);
}

RS_REGISTER_COMPONENT(JumpRamp);

void JumpRamp::Awake() {
  if (GameManager* game = GameManager::Instance()) game->OnGunChanged.Add(this, &JumpRamp::HandleAvailability);
}

void JumpRamp::Start() {
  // Sized here, so code that can run earlier checks the index against litAt_ as well as against
  // arrows.
  litAt_.assign(arrows.size(), -1.0f);
  RestartArrows();
}

void JumpRamp::Update() {
  const float now = Time::time();
  for (size_t i = 0; i < litAt_.size() && i < arrows.size(); ++i) {
    if (litAt_[i] < 0) continue;
    SpriteRenderer* arrow = arrows[i].Get();
    // Share of the fade done: 0.05 s after lighting, t is 0.25.
    const float t = (now - litAt_[i]) / kArrowFadeSeconds;
    // Ends on exact white and clears the stamp, so a finished arrow costs one comparison per
    // frame.
    if (!arrow || t >= 1.0f) {
      if (arrow) arrow->color = Color::white();
      litAt_[i] = -1.0f;
      continue;
    }
    // The tweening service's default ease, as a colour tween would take.
    arrow->color = Color::LerpUnclamped(kArrowColor, Color::white(), EaseValue(Tweens::DefaultEase(), t));
  }
}

void JumpRamp::HandleAvailability(int gunIndex) {
  // An exact match: a later tier neither opens nor closes the ramp, and an open one stays open.
  if (gunIndex != kAvailableGunIndex) return;
  available_ = true;
  // Contact works from the start of the 1.2 s rise, not from its end.
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(true);
  Tweens::LocalRotate(transform(), Quaternion::identity(), kRiseSeconds).SetEase(jumpCurve);
  if (MeshRenderer* body = gameObject().GetComponentInChildren<MeshRenderer>()) body->color = kAvailableColor;
  RestartArrows();
}

void JumpRamp::RestartArrows() {
  // Stops the previous run first, since two loops would light the same arrows out of step.
  StopCoroutine(arrowsRun_);
  if (gameObject().activeInHierarchy()) arrowsRun_ = StartCoroutine(ArrowAnimation());
}

Coroutine JumpRamp::ArrowAnimation() {
  for (;;) {
    for (size_t i = 0; i < arrows.size(); ++i) {
      SpriteRenderer* arrow = arrows[i].Get();
      if (!arrow) continue;
      Transform& t = arrow->transform();
      // A restart can catch an arrow in mid-punch; resetting the scale keeps the new punch from
      // building on it.
      t.SetLocalScale(Vector3::one());
      arrow->color = kArrowColor;  // then to white over 0.2 s (Update)
      if (i < litAt_.size()) litAt_[i] = Time::time();
      Tweens::PunchScale(t, Vector3::one() * kArrowPunch, kArrowPunchSeconds, 0, 0);
      co_await Seconds(kBetweenArrows);
    }
    // Also keeps the endless loop yielding when there are no arrows. With five, a pass takes 5 ×
    // 0.05 + 0.45 = 0.7 s, longer than the 0.4 s punch.
    co_await Seconds(kAfterLastArrow);
  }
}

void JumpRamp::Interract(Transform& interractor) {
  // BounceBack takes a distance backwards, so the negative sign sends the runner forward.
  // available_ is not checked here, so a closed ramp needs its collider off.
  TrackCalls::BounceBack(interractor, -jumpRange, jumpHeight, jumpTime);
}

}  // namespace rs
