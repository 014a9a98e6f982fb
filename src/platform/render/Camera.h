#pragma once
// A perspective camera: the eye the renderer draws through, and the conversions
// between world points, screen pixels and rays that gameplay and widgets need.
// Screen coordinates are pixels from the bottom-left corner, y up (as input).
#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace rs {

/// A half-line in world space.
struct Ray {
  Vector3 origin;
  Vector3 direction;  ///< unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  static void DeclareFields(FieldList<Camera>& f);

  float fieldOfView = 60.0f;      ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.52f, 0.80f, 0.98f, 1.0f};
  int depth = 0;                  ///< the highest enabled camera is the main one

  /// The enabled camera with the highest depth (first found on ties), or null.
  static Camera* Main();

  /// Width / height of the screen (1 when the screen has no size).
  static float ScreenAspect();
  /// World → camera space (camera looks down its +z, as the track runs).
  Matrix4x4 ViewMatrix() const;
  /// Camera space → clip space for the screen's aspect; OpenGL clip conventions.
  Matrix4x4 ProjectionMatrix() const;
  /// World point → screen pixels; z is the distance in front of the camera (negative behind).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// Screen pixels plus distance in front of the camera → world point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  /// The ray from the eye through a screen pixel.
  Ray ScreenPointToRay(Vector2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rs
