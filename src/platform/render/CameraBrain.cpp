/*
 * Every LateUpdate picks the best virtual camera of this object's world, evaluates its pose and,
 * while a blend runs, mixes it with the outgoing pose. The result goes to this object's transform
 * and to the field of view of a Camera beside it, if there is one. It is also kept in output_,
 * where an interrupted blend starts from.
 */
#include "platform/render/CameraBrain.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/math/Ease.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace rs {

void CameraBrain::DeclareFields(FieldList<CameraBrain>& f) {
  f.Add("defaultBlend", &CameraBrain::defaultBlend).Add("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

RS_REGISTER_COMPONENT(CameraBrain);

float CameraBlend::Weight(float t) const {
  t = Mathf::Clamp01(t);
  switch (style) {
    case CameraBlendStyle::Cut: return 1.0f;
    case CameraBlendStyle::EaseInOut: return EaseValue(Ease::InOutSine, t);
    case CameraBlendStyle::EaseIn: return EaseValue(Ease::InQuad, t);
    case CameraBlendStyle::EaseOut: return EaseValue(Ease::OutQuad, t);
    case CameraBlendStyle::Linear: return t;
  }
  return t;
}

float CameraBrain::blendProgress() const {
  if (!blending_ || blendLength_ <= 0.0f) return 1.0f;
  return Mathf::Clamp01(blendElapsed_ / blendLength_);
}

void CameraBrain::UpdateCamera(float dt) {
  VirtualCamera* best = VirtualCamera::Best(gameObject().world());
  VirtualCamera* current = live_.Get();
  // With no candidate live_ is kept, so the last live camera goes on being evaluated while its
  // reference still resolves.
  if (best != current && best) {
    // The first camera to go live cuts: until one update has finished, output_ holds no pose to
    // blend from.
    bool canBlend = haveOutput_ && defaultBlend.style != CameraBlendStyle::Cut && defaultBlend.time > 0.0f;
    if (canBlend) {
      if (blending_ || !current || !current->isActiveAndEnabled()) {
        // From the pose on screen: a blend interrupted, or a camera that is gone.
        from_ = nullptr;
        fromPose_ = output_;
      } else {
        from_ = current;
        fromPose_ = current->lastPose();
      }
      blending_ = true;
      blendElapsed_ = 0.0f;
      blendLength_ = defaultBlend.time;
    } else {
      blending_ = false;
    }
    live_ = best;
    current = best;
  }
  if (!current) return;  // nothing live: the camera stays where it is

  CameraPose target = current->Evaluate(dt);
  CameraPose out = target;
  if (blending_) {
    blendElapsed_ += dt;
    VirtualCamera* source = from_.Get();
    // Once the source is gone or switched off, fromPose_ keeps its last value and the blend goes
    // on from a fixed pose.
    if (source && source->isActiveAndEnabled()) fromPose_ = source->Evaluate(dt);
    float t = blendLength_ > 0 ? blendElapsed_ / blendLength_ : 1.0f;
    if (t >= 1.0f - 1e-5f) {  // sixty 1/60 s steps add up to a hair under one second
      blending_ = false;
      from_ = nullptr;
    } else {
      // The length was fixed when the blend began, but the style is read anew: 0.25 s into a 1 s
      // Linear blend gives weight 0.25.
      out = CameraPose::Lerp(fromPose_, target, defaultBlend.Weight(t));
    }
  }
  output_ = out;
  haveOutput_ = true;

  transform().SetPositionAndRotation(out.position, out.rotation);
  if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = out.fieldOfView;
}

void CameraBrain::LateUpdate() {
  UpdateCamera(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace rs
