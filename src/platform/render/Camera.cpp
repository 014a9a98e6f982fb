/*
 * Chooses the main camera from a shared list of enabled ones and converts between world space and
 * screen pixels. Projection goes through the view and projection matrices, while the way back
 * works from the field of view and a depth in front of the camera. Both use the current screen
 * size, so results change when it does.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rs {

void Camera::DeclareFields(FieldList<Camera>& f) {
  f.Add("fieldOfView", &Camera::fieldOfView)
      .Add("nearClipPlane", &Camera::nearClipPlane)
      .Add("farClipPlane", &Camera::farClipPlane)
      .Add("backgroundColor", &Camera::backgroundColor)
      .Add("depth", &Camera::depth);
}

RS_REGISTER_COMPONENT(Camera);

namespace {
// Enabled cameras in the order they were enabled; kept by the cameras themselves
// so that finding the main camera every frame costs no search.
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }

// Erasing keeps the order of the remaining cameras, which Main relies on for equal depths, and
// leaves no pointer to a disabled camera.
void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

Camera* Camera::Main() {
  Camera* best = nullptr;
  // Only a strictly greater depth replaces the choice: with depths 0, 1 and 1 the second camera
  // wins. No enabled camera gives null.
  for (Camera* c : EnabledCameras())
    if (!best || c->depth > best->depth) best = c;
  return best;
}

float Camera::ScreenAspect() {
  int w = Screen::width(), h = Screen::height();
  return (w > 0 && h > 0) ? float(w) / float(h) : 1.0f;
}

Matrix4x4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Camera-to-world without scale, inverted.
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
  // The engine's camera looks down +z; OpenGL's clip space looks down -z, so flip z.
  Matrix4x4 flip;
  flip.m[2][2] = -1.0f;
  return Matrix4x4::Perspective(fieldOfView, ScreenAspect(), nearClipPlane, farClipPlane) * flip;
}

// The returned z is the distance along the camera's forward axis, not a clip-space depth, so it is
// negative behind the camera and can be passed back to ScreenToWorldPoint.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 local = ViewMatrix().MultiplyPoint3x4(world);
  Vector4 clip = (ProjectionMatrix() * Matrix4x4::Identity()).Multiply({local.x, local.y, local.z, 1.0f});
  // A point in the camera's own plane can have w of zero; the tiny substitute avoids dividing by
  // it.
  float w = clip.w != 0.0f ? clip.w : 1e-6f;
  float nx = clip.x / w, ny = clip.y / w;
  return {(nx * 0.5f + 0.5f) * float(Screen::width()), (ny * 0.5f + 0.5f) * float(Screen::height()), local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  float sw = float(Screen::width() > 0 ? Screen::width() : 1);
  float sh = float(Screen::height() > 0 ? Screen::height() : 1);
  float nx = screen.x / sw * 2.0f - 1.0f, ny = screen.y / sh * 2.0f - 1.0f;
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // Half the view's height at a depth is that depth times tanHalf: at 60 degrees and depth 10, the
  // top edge is about 5.77 above the axis. Width is scaled further by the aspect.
  Vector3 local{nx * tanHalf * ScreenAspect() * screen.z, ny * tanHalf * screen.z, screen.z};
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  // Any positive depth gives the same direction, so 1 will do; the ray starts at the camera's
  // position, not at the near plane.
  Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  Vector3 origin = transform().position();
  return {origin, (farPoint - origin).Normalized()};
}

}  // namespace rs
