#pragma once
// Sits on the real camera and moves it to the live virtual camera's pose every
// frame (in LateUpdate, after the game and the tweens have moved the targets).
// When the live camera changes, the brain blends from the previous pose to the
// new camera over the blend time, easing in and out: position, rotation and field
// of view. The previous pose keeps moving during the blend while its camera stays
// enabled; a camera that was disabled is blended from where it last was. A new
// switch in the middle of a blend starts from the pose on screen at that moment.
#include "platform/assets/Fields.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Component.h"

namespace rs {

enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };
RS_ENUM_NAMES(CameraBlendStyle, {CameraBlendStyle::Cut, "Cut"}, {CameraBlendStyle::EaseInOut, "EaseInOut"},
              {CameraBlendStyle::EaseIn, "EaseIn"}, {CameraBlendStyle::EaseOut, "EaseOut"},
              {CameraBlendStyle::Linear, "Linear"})

struct CameraBlend {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 1.0f;  ///< seconds
  static void DeclareFields(FieldList<CameraBlend>& f) {
    f.Add("style", &CameraBlend::style).Add("time", &CameraBlend::time);
  }
  /// Progress of the blend at a fraction of its time.
  float Weight(float t) const;
};

class Camera;

class CameraBrain : public Component {
 public:
  static void DeclareFields(FieldList<CameraBrain>& f);

  CameraBlend defaultBlend;
  /// Blends and shakes on real time instead of game time (they go on during a pause).
  bool ignoreTimeScale = false;

  /// The virtual camera that is live now, or null.
  VirtualCamera* activeVirtualCamera() const { return live_.Get(); }
  bool isBlending() const { return blending_; }
  /// 0..1 through the current blend (1 when not blending).
  float blendProgress() const;
  /// The pose the camera was given last.
  const CameraPose& pose() const { return output_; }

  /// Picks the live camera, advances blends by `seconds` and moves the camera
  /// (LateUpdate does this every frame).
  void UpdateCamera(float seconds);

  void LateUpdate() override;

 private:
  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> from_;   // outgoing camera still evaluated during the blend
  CameraPose fromPose_;
  CameraPose output_;
  bool haveOutput_ = false;
  bool blending_ = false;
  float blendElapsed_ = 0.0f;
  float blendLength_ = 0.0f;
};

}  // namespace rs
