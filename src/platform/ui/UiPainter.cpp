/*
 * Turns local corners into screen pixels, fades the colour by the group alpha and passes the quad
 * to the draw list. Rect and Triangle both end in Quad, so the alpha test there covers them too.
 * Transform and alpha stay in force until set again.
 */
#include "platform/ui/UiPainter.h"

#include <cmath>

namespace rs {

void UiPainter::SetTransform(const Matrix4x4& m) {
  // m.m[3] holds the translation, m.m[0] and m.m[1] the images of the x and y axes; their z parts
  // are dropped.
  SetTransform({m.m[3][0], m.m[3][1]}, {m.m[0][0], m.m[0][1]}, {m.m[1][0], m.m[1][1]});
}

void UiPainter::SetTransform(Vector2 origin, Vector2 axisX, Vector2 axisY) {
  origin_ = origin;
  axisX_ = axisX;
  axisY_ = axisY;
  // Square root of the area a local unit square covers on screen: axes (2, 0) and (0, 8) give 4.
  // fabs keeps it positive for mirrored widgets.
  pixelScale_ = std::sqrt(std::fabs(axisX.x * axisY.y - axisX.y * axisY.x));
}

void UiPainter::Quad(const Vector2 local[4], const Vector2 uv[4], Color color, const Texture* texture) {
  color.a *= alpha_;
  if (color.a <= 0.0f) return;
  const Vector2 screen[4] = {ToScreen(local[0]), ToScreen(local[1]), ToScreen(local[2]), ToScreen(local[3])};
  list_.AddQuad(screen, uv, PackColor(color), texture);
}

void UiPainter::Rect(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color, const Texture* texture) {
  const Vector2 local[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  const Vector2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
  Quad(local, uv, color, texture);
}

void UiPainter::Triangle(const Vector2 local[3], const Vector2 uv[3], Color color, const Texture* texture) {
  const Vector2 l4[4] = {local[0], local[1], local[2], local[2]};
  const Vector2 u4[4] = {uv[0], uv[1], uv[2], uv[2]};
  Quad(l4, u4, color, texture);
}

}  // namespace rs
