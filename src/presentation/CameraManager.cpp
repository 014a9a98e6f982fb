/*
 * Collects the virtual cameras found under one scene object, then switches, shakes and reframes
 * them by list entry. Start fills the list through Init, and GetActiveVirtualCamera fills it again
 * while it is empty, so most effects also work when called before Start. Switching waits in a
 * coroutine, shakes sit in a fixed array that Update steps every frame, and framing moves are
 * handed to tweens. Shakes and tweens hold their camera through a Ref and test it before each
 * write, so one that has gone is skipped.
 */
#include "presentation/CameraManager.h"

#include <algorithm>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/math/Ease.h"
#include "platform/scene/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace rs {

void CameraManager::DeclareFields(FieldList<CameraManager>& f) {
  f.Add("virtualCamerasParent", &CameraManager::virtualCamerasParent);
}

void CameraManager::Start() { Init(); }

void CameraManager::Init() {
  vcams.clear();
  if (GameObject* parent = virtualCamerasParent.Get()) {
    std::vector<VirtualCamera*> found;
    parent->GetComponentsInChildren(found, /*includeInactive=*/true);
    vcams.reserve(found.size());
    for (VirtualCamera* v : found) vcams.emplace_back(v);
  }
  // With no parent or no cameras the active reference is cleared too, which is what makes the
  // public calls log instead of act.
  activeVirtualCam = vcams.empty() ? Ref<VirtualCamera>() : vcams[0];
}

void CameraManager::ActivateVirtualCamera(int index, float delay) { StartCoroutine(ActivateAfter(index, delay)); }

Coroutine CameraManager::ActivateAfter(int index, float delay) {
  co_await Seconds(delay);  // even a delay of 0 waits for the next frame
  // Counted after the wait, so the index is checked against the list as it stands when the switch
  // happens, not when it was asked for.
  const int count = static_cast<int>(vcams.size());
  // A negative index is refused like one past the end, rather than read out of the list.
  if (index < 0 || index >= count) {
    Log::Error("There are " + std::to_string(count) + " virtualcam(s) in the scene. The index you gave (" +
               std::to_string(index) + ") is not valid! Please give an index between 0-" +
               std::to_string(count - 1));
    co_return;
  }
  // All off, then the chosen one on: the brain makes the one enabled last live.
  for (const Ref<VirtualCamera>& v : vcams)
    if (VirtualCamera* cam = v.Get()) cam->gameObject().SetActive(false);
  if (VirtualCamera* chosen = vcams[index].Get()) chosen->gameObject().SetActive(true);
  // Later shakes and offset moves go to this camera; those already under way keep the camera they
  // began with.
  activeVirtualCam = vcams[index];
}

VirtualCamera* CameraManager::GetActiveVirtualCamera() {
  // Covers calls that arrive before Start. In a scene without cameras the list stays empty, so
  // each call searches again and returns null.
  if (vcams.empty()) Init();
  return activeVirtualCam.Get();
}

namespace {
void LogNoCamera(const char* what) {
  Log::Error(std::string("CameraManager: no virtual camera to ") + what +
             " (none under virtualCamerasParent); nothing done");
}
}  // namespace

void CameraManager::ShakeCamera(float duration, float amount) {
  VirtualCamera* cam = GetActiveVirtualCamera();
  if (!cam) return LogNoCamera("shake");
  cam->noise.amplitudeGain = amount;  // at full strength from this frame on
  // Overlapping shakes each keep writing; the one made last writes last in a frame.
  if (shakeCount_ == kMaxShakes) {
    // When full, entries 1 to 7 slide down to 0 to 6, which drops the oldest and keeps the rest in
    // the order they were made; the new shake then takes slot 7.
    std::move(shakes_.begin() + 1, shakes_.end(), shakes_.begin());
    --shakeCount_;
  }
  Shake& shake = shakes_[shakeCount_++];
  shake.camera = cam;
  shake.amount = amount;
  shake.duration = duration;
  shake.elapsed = 0;
}

void CameraManager::Update() {
  // Survivors are packed toward the front in their old order. `kept` never passes `i`, so no shake
  // is overwritten before it has been stepped: if the middle one of three ends, the third moves
  // from slot 2 to slot 1.
  size_t kept = 0;
  for (size_t i = 0; i < shakeCount_; ++i) {
    Shake& shake = shakes_[i];
    shake.elapsed += Time::deltaTime();
    // Progress from 0 to 1: 0.2 s into a 0.5 s shake gives 0.4. A duration of 0 or less counts as
    // finished at once, which also avoids dividing by zero.
    const float t = shake.duration > 0 ? std::min(1.0f, shake.elapsed / shake.duration) : 1.0f;
    // Written before the finish test below, so the last step at t = 1 still reaches the camera and
    // brings the amplitude to 0. With an amount of 2 and an eased progress of 0.25 the value is 2
    // - 2 * 0.25 = 1.5.
    if (VirtualCamera* cam = shake.camera.Get())
      cam->noise.amplitudeGain = shake.amount + (0.0f - shake.amount) * EaseValue(Tweens::DefaultEase(), t);
    // A shake leaves the array when its time is up or its camera is gone.
    if (t < 1.0f && shake.camera) {
      if (kept != i) shakes_[kept] = std::move(shake);
      ++kept;
    }
  }
  // The slots behind the survivors let go of their cameras; their numbers can stay, since
  // ShakeCamera sets every field when it reuses a slot.
  for (size_t i = kept; i < shakeCount_; ++i) shakes_[i].camera = nullptr;
  shakeCount_ = kept;
}

void CameraManager::TranslateCameraBodyFollowOffset(Vector3 targetOffset, float duration) {
  VirtualCamera* cam = GetActiveVirtualCamera();
  if (!cam) return LogNoCamera("move");
  TweenFollowOffset(*cam, targetOffset, duration);
}

void CameraManager::TranslateCameraLookFollowOffset(Vector3 targetOffset, float duration) {
  VirtualCamera* cam = GetActiveVirtualCamera();
  if (!cam) return LogNoCamera("move");
  TweenLookOffset(*cam, targetOffset, duration);
}

void CameraManager::TranslateCamera(Vector3 followOffset, Vector3 lookOffset, float duration) {
  VirtualCamera* cam = GetActiveVirtualCamera();
  if (!cam) return LogNoCamera("move");
  TweenFollowOffset(*cam, followOffset, duration);
  TweenLookOffset(*cam, lookOffset, duration);
}

void CameraManager::TweenFollowOffset(VirtualCamera& cam, Vector3 to, float duration) {
  Ref<VirtualCamera> ref(&cam);
  // The start value is the offset at this moment. The lambda outlives this call, so it captures
  // the Ref by value rather than the `cam` parameter.
  Tweens::Vector3Value(cam.body.followOffset, to, duration, [ref](Vector3 v) {
    if (VirtualCamera* c = ref.Get()) c->body.followOffset = v;
  }).SetTarget(this);
}

void CameraManager::TweenLookOffset(VirtualCamera& cam, Vector3 to, float duration) {
  Ref<VirtualCamera> ref(&cam);
  Tweens::Vector3Value(cam.aim.trackedObjectOffset, to, duration, [ref](Vector3 v) {
    if (VirtualCamera* c = ref.Get()) c->aim.trackedObjectOffset = v;
  }).SetTarget(this);
}

void CameraManager::TranslateCameraForCreative(Vector3 targetPosition, Vector3 targetRotation, float targetFov,
                                               float duration) {
  // Works on entry 1 directly and does not collect the cameras itself, so Init must have run
  // before; otherwise the list is empty and the call only logs.
  if (vcams.size() < 2 || !vcams[1]) {
    Log::Error("CameraManager: no run camera (camera 1) to reframe; the scene has " +
               std::to_string(vcams.size()) + " virtual camera(s); nothing done");
    return;
  }
  VirtualCamera* cam = vcams[1].Get();
  Ref<VirtualCamera> ref(cam);
  // The three angles travel as one vector so that a single tween moves them; the lambda below must
  // unpack them in the same order: tilt, pan, dutch.
  const Vector3 angles{cam->recompose.tilt, cam->recompose.pan, cam->recompose.dutch};
  TweenFollowOffset(*cam, targetPosition, duration);
  Tweens::Vector3Value(angles, targetRotation, duration, [ref](Vector3 v) {
    if (VirtualCamera* c = ref.Get()) c->recompose = {v.x, v.y, v.z};
  }).SetTarget(this);
  Tweens::FloatValue(cam->lens.fieldOfView, targetFov, duration, [ref](float fov) {
    if (VirtualCamera* c = ref.Get()) c->lens.fieldOfView = fov;
  }).SetTarget(this);
}

GameObject* CameraManager::CreateVcam() {
  GameObject* parent = virtualCamerasParent.Get();
  if (!parent || parent->transform().childCount() == 0) {
    Log::Error("CameraManager: no virtual camera to copy under virtualCamerasParent; nothing done");
    return nullptr;
  }
  // ActivateVirtualCamera cannot reach the copy by index unless Init collects the cameras again.
  const Transform& first = *parent->transform().GetChild(0);
  return Assets::Instantiate(first.gameObject(), first.position(), Quaternion::identity(), &parent->transform());
}

RS_REGISTER_COMPONENT(CameraManager);

}  // namespace rs
