/*
 * Converts points between the screen, a widget's plane and the world. The rectangle functions
 * treat world x and y as screen pixels and do not use the camera for the mapping;
 * WorldToScreenPoint does use one when given.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace rs {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screen, const Camera*,
                                                              Vector2& local) {
  rect.Sync();
  // The widget's plane seen straight down the screen's z axis: solve
  // origin + axisX·u + axisY·v = screen in x and y.
  const Matrix4x4& m = rect.transform().localToWorldMatrix();
  // The matrix is indexed column first: columns 0 and 1 are the widget's axes, column 3 its
  // origin.
  const float ax = m.m[0][0], ay = m.m[0][1], bx = m.m[1][0], by = m.m[1][1];
  const float det = ax * by - bx * ay;
  // The axes are parallel or zero, as at scale 0, so no single answer exists; local is left
  // untouched.
  if (std::fabs(det) < 1e-12f) return false;
  const float dx = screen.x - m.m[3][0], dy = screen.y - m.m[3][1];
  // Cramer's rule: with scale 2, origin (100, 50) and screen point (140, 70), the result is (20,
  // 10).
  local = {(dx * by - bx * dy) / det, (ax * dy - dx * ay) / det};
  return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector3& world) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
  world = rect.transform().TransformPoint({local.x, local.y, 0});
  return true;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
  if (!camera) return world.xy();
  return camera->WorldToScreenPoint(world).xy();
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screen, const Camera*) {
  return rect.Contains(screen);
}

}  // namespace rs
