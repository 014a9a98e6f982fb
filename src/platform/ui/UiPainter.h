#pragma once
// What a widget draws with: its own space mapped to screen pixels, the alpha of
// the groups above it, and the frame's draw list. Widgets give corners in their
// own space (canvas units around the pivot); the painter turns them into screen
// triangles.
#include "platform/math/Math.h"
#include "platform/ui/UiDrawList.h"

namespace rs {

class Texture;

class UiPainter {
 public:
  explicit UiPainter(UiDrawList& list) : list_(list) {}

  /// Maps the widget's plane (x, y of its space) to screen pixels through a
  /// local-to-world matrix (world space is screen pixels for screen canvases).
  void SetTransform(const Matrix4x4& localToScreen);
  /// Maps local (x, y) to origin + x·axisX + y·axisY.
  void SetTransform(Vector2 origin, Vector2 axisX, Vector2 axisY);
  /// The groups' alpha, multiplied into every colour drawn.
  void SetAlpha(float alpha) { alpha_ = alpha; }
  float alpha() const { return alpha_; }
  /// Screen pixels per local unit (0 when the widget is scaled to nothing).
  float pixelScale() const { return pixelScale_; }

  Vector2 ToScreen(Vector2 local) const { return origin_ + axisX_ * local.x + axisY_ * local.y; }

  /// A quad from local corners in the order bottom-left, bottom-right, top-right, top-left.
  void Quad(const Vector2 local[4], const Vector2 uv[4], Color color, const Texture* texture);
  /// An axis-aligned local rectangle.
  void Rect(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color, const Texture* texture);
  /// One triangle (drawn as a quad with a repeated corner).
  void Triangle(const Vector2 local[3], const Vector2 uv[3], Color color, const Texture* texture);

  UiDrawList& list() { return list_; }

 private:
  UiDrawList& list_;
  Vector2 origin_, axisX_{1, 0}, axisY_{0, 1};
  float pixelScale_ = 1.0f;
  float alpha_ = 1.0f;
};

}  // namespace rs
