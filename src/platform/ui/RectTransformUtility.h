#pragma once
// Conversions between world points, screen pixels and the spaces of widgets.
// Widgets of screen canvases live in screen pixels (see Canvas), so the camera
// arguments, kept for camera canvases, are not needed for them: pass nullptr.
//
//   // A money icon flies from a target in the 3-D world into a panel:
//   Vector2 screen = RectTransformUtility::WorldToScreenPoint(Camera::Main(), target.position());
//   Vector2 local;
//   if (RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, screen, nullptr, local))
//     icon.SetAnchoredPosition(local);   // the icon anchored at the panel's pivot
#include "platform/math/Math.h"

namespace rs {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  /// Screen pixels → a point in the widget's own space (origin at its pivot,
  /// canvas units). False when the widget is scaled to nothing or seen edge-on.
  static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screen, const Camera* camera,
                                                 Vector2& local);
  /// Screen pixels → the world point on the widget's plane.
  static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screen, const Camera* camera,
                                                 Vector3& world);
  /// A world point → screen pixels: through `camera` for points of the 3-D world;
  /// with nullptr the point is a widget's world point, already in pixels.
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
  /// True when a screen point lies inside the widget as drawn.
  static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screen, const Camera* camera = nullptr);
};

}  // namespace rs
