#pragma once
// The scene's virtual cameras, chosen by index: 0 frames the start screen (live
// when the scene loads), 1 follows the run, 2 frames the level-end road. The real
// camera's brain follows whichever one is live and blends between them; this
// manager picks the live one, shakes it and moves its framing with tweens.
#include <array>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class GameObject;

class CameraManager : public MonoSingleton<CameraManager> {
 public:
  /// Only `virtualCamerasParent` is scene data; the list and the active camera are
  /// built at run time.
  static void DeclareFields(FieldList<CameraManager>& f);

  /// The object under which every virtual camera of the scene sits.
  Ref<GameObject> virtualCamerasParent;
  /// Every virtual camera under the parent, inactive ones too, in hierarchy order;
  /// filled by Init and fixed for the scene.
  std::vector<Ref<VirtualCamera>> vcams;
  /// The camera this manager made live last (camera 0 after Init).
  Ref<VirtualCamera> activeVirtualCam;

  /// Collects the cameras under the parent and takes camera 0 as the active one.
  /// Changes no camera's active flag.
  void Init();
  /// After `delay` seconds (0: the next frame), deactivates every camera and
  /// activates camera `index`, which the brain then blends to. A bad index is logged.
  void ActivateVirtualCamera(int index, float delay);
  /// The active camera (collecting the cameras first if that has not happened yet);
  /// null when the scene has none.
  VirtualCamera* GetActiveVirtualCamera();
  /// Shakes the active camera: its noise amplitude goes from `amount` to 0 over
  /// `duration` seconds.
  void ShakeCamera(float duration, float amount);
  /// Tweens the active camera's follow offset to `targetOffset`.
  void TranslateCameraBodyFollowOffset(Vector3 targetOffset, float duration);
  /// Tweens the active camera's tracked-object (look-at) offset to `targetOffset`.
  void TranslateCameraLookFollowOffset(Vector3 targetOffset, float duration);
  /// Both offset tweens at once, over the same duration.
  void TranslateCamera(Vector3 followOffset, Vector3 lookOffset, float duration);
  /// Reframes camera 1 whichever camera is live: follow offset to `targetPosition`,
  /// (tilt, pan, dutch) to `targetRotation` and field of view to `targetFov`, together.
  void TranslateCameraForCreative(Vector3 targetPosition, Vector3 targetRotation, float targetFov, float duration);
  /// Adds a copy of the parent's first child under the parent, at that child's
  /// position with no rotation. The copy does not join `vcams`. Null when there is
  /// nothing to copy.
  GameObject* CreateVcam();

  /// The cameras are collected when the manager first runs.
  void Start() override;
  /// The shakes under way fade.
  void Update() override;

  /// Most shakes that run at once; a new one beyond them takes the oldest one's place.
  static constexpr size_t kMaxShakes = 8;

 private:
  // A shake under way: the camera's noise amplitude from `amount` to 0 over `duration`
  // seconds of game time, with the tweens' default ease. Each frame the shakes write in
  // the order they were made, so the one made last writes last. Kept in place of a value
  // tween, which costs an allocation per shake (grenades and rockets shake on every hit).
  struct Shake {
    Ref<VirtualCamera> camera;
    float amount = 0, duration = 0, elapsed = 0;
  };
  std::array<Shake, kMaxShakes> shakes_;
  size_t shakeCount_ = 0;

  Coroutine ActivateAfter(int index, float delay);
  // Offset tweens that write the camera on every update and die with the manager.
  void TweenFollowOffset(VirtualCamera& cam, Vector3 to, float duration);
  void TweenLookOffset(VirtualCamera& cam, Vector3 to, float duration);
};

}  // namespace rs
