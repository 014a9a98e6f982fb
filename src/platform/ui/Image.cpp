/*
 * Draw takes the widget's rectangle, the sprite found by name and the tinted colour, then emits
 * textured rectangles, or triangles for a radial fill, to the painter. Each of them uses the
 * default atlas's texture; an image without a sprite points at the atlas's white spot instead. The
 * sprite lookup is kept between frames and repeated when the name changes. Positions and texture
 * coordinates are cut by the same fractions throughout, so a partial fill reveals the picture and
 * does not squeeze it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace rs {

void Image::DeclareFields(FieldList<Image>& f) {
  f.Inherit<Graphic>()
      .Add("sprite", &Image::sprite)
      .Add("type", &Image::type)
      .Add("fillMethod", &Image::fillMethod)
      .Add("fillOrigin", &Image::fillOrigin)
      .Add("fillClockwise", &Image::fillClockwise)
      .Add("fillAmount", &Image::fillAmount)
      .Add("preserveAspect", &Image::preserveAspect)
      .Add("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

RS_REGISTER_COMPONENT(Image);

const Sprite* Image::activeSprite() {
  // The name is compared on each call because sprite is a public field that can be written without
  // a setter. A failed lookup is kept too, so an unknown name is not searched for again until the
  // name changes.
  if (!resolvedOnce_ || sprite != resolvedName_) {
    resolvedOnce_ = true;
    resolvedName_ = sprite;
    resolved_ = sprite.empty() ? nullptr : SpriteAtlas::Default().Find(sprite);
    if (!sprite.empty() && !resolved_) {
      // One line per unknown name, however many images use it.
      static std::set<std::string> reported;
      if (reported.insert(sprite).second)
        Log::Error("image: no sprite \"" + sprite + "\" in the sprite atlas; drawn as a plain rectangle");
    }
  }
  return resolved_;
}

namespace {

// Returns the largest rectangle of the sprite's proportions that fits in r, with the same centre.
// A 50x50 sprite in a 200x100 rectangle has aspect 1, below the rectangle's 2, so the width drops
// to 100 and the height stays 100. Zero or negative sizes return r unchanged, which also avoids
// the divisions by zero.
Rect FitAspect(const Rect& r, Vector2 spriteSize) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float aspect = spriteSize.x / spriteSize.y;
  float w = r.width, h = r.height;
  if (w / h > aspect) w = h * aspect;
  else h = w / aspect;
  const Vector2 c = r.center();
  return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

// The point where a ray from the centre at `deg` leaves the square [-1, 1]².
Vector2 SquareEdge(float deg) {
  const float a = deg * Mathf::Deg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  // Scaling by the larger component puts that one on the square's side: 45° gives (1, 1), 0° gives
  // (1, 0). The larger of |cos| and |sin| is at least about 0.7, so the division is always
  // defined.
  const float k = 1.0f / std::max(std::fabs(c), std::fabs(s));
  return {c * k, s * k};
}

}  // namespace

void Image::Draw(UiPainter& p) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  if (r.width == 0 || r.height == 0) return;
  const SpriteAtlas& atlas = SpriteAtlas::Default();
  const Sprite* s = activeSprite();
  const Color c = Tinted(color);
  // With both corners at one texture point, the whole rectangle samples the same spot.
  Vector2 uvMin = atlas.whiteUv(), uvMax = atlas.whiteUv();
  if (s) {
    uvMin = s->uvMin;
    uvMax = s->uvMax;
  }
  // Sliced ignores preserveAspect, even when the sprite has no border and the case falls through
  // to the plain rectangle.
  const Rect shown = (preserveAspect && s && type != ImageType::Sliced) ? FitAspect(r, s->size()) : r;
  switch (type) {
    case ImageType::Sliced:
      if (s && s->hasBorder()) {
        DrawSliced(p, r, *s, c);
        break;
      }
      [[fallthrough]];
    case ImageType::Simple:
      p.Rect(shown.min(), shown.max(), uvMin, uvMax, c, &atlas.texture());
      break;
    case ImageType::Filled:
      DrawFilled(p, shown, uvMin, uvMax, c);
      break;
  }
}

void Image::DrawSliced(UiPainter& p, const Rect& r, const Sprite& s, Color c) {
  // Converts border pixels to canvas units: with a multiplier of 2, a 20 pixel border becomes 10
  // units. Zero or negative multipliers count as 1.
  const float k = pixelsPerUnitMultiplier > 0 ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
  float l = s.border.x * k, b = s.border.y * k, rr = s.border.z * k, t = s.border.w * k;
  // Borders wider than the rectangle shrink together.
  if (l + rr > std::fabs(r.width) && l + rr > 0) {
    // With a width of 30 and two borders of 20, f is 30 / 40 = 0.75 and each border becomes 15,
    // leaving no middle column.
    const float f = std::fabs(r.width) / (l + rr);
    l *= f;
    rr *= f;
  }
  if (b + t > std::fabs(r.height) && b + t > 0) {
    const float f = std::fabs(r.height) / (b + t);
    b *= f;
    t *= f;
  }
  const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
  // Texture distance per sprite pixel. The cuts in the texture use the unscaled borders, so
  // shrunken borders still show their full artwork.
  const float du = (s.uvMax.x - s.uvMin.x) / float(s.width), dv = (s.uvMax.y - s.uvMin.y) / float(s.height);
  const float us[4] = {s.uvMin.x, s.uvMin.x + s.border.x * du, s.uvMax.x - s.border.z * du, s.uvMax.x};
  const float vs[4] = {s.uvMin.y, s.uvMin.y + s.border.y * dv, s.uvMax.y - s.border.w * dv, s.uvMax.y};
  const Texture* tex = &SpriteAtlas::Default().texture();
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips columns and rows without extent, such as the middle when the borders meet or a side
      // whose border is 0.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      p.Rect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c, tex);
    }
}

void Image::DrawFilled(UiPainter& p, Rect r, Vector2 uvMin, Vector2 uvMax, Color c) {
  const float amount = Mathf::Clamp01(fillAmount);
  if (amount <= 0.0f) return;
  const Texture* tex = &SpriteAtlas::Default().texture();
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Vector2 mn = r.min(), mx = r.max(), umn = uvMin, umx = uvMax;
    if (fillMethod == FillMethod::Horizontal) {
      const float w = r.width * amount, uw = (uvMax.x - uvMin.x) * amount;
      // The right edge stays put and the left one moves. At width 200 and amount 0.25, the last 50
      // units show the last quarter of the sprite. Any origin other than 1 fills from the left, or
      // from the bottom when vertical.
      if (fillOrigin == 1) { mn.x = mx.x - w; umn.x = umx.x - uw; }
      else { mx.x = mn.x + w; umx.x = umn.x + uw; }
    } else {
      const float h = r.height * amount, uh = (uvMax.y - uvMin.y) * amount;
      if (fillOrigin == 1) { mn.y = mx.y - h; umn.y = umx.y - uh; }
      else { mx.y = mn.y + h; umx.y = umn.y + uh; }
    }
    p.Rect(mn, mx, umn, umx, c, tex);
    return;
  }
  if (amount >= 1.0f) {
    p.Rect(r.min(), r.max(), uvMin, uvMax, c, tex);
    return;
  }
  // Radial: a fan from the centre over the edge points the sweep passes.
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  const float start = kStart[std::clamp(fillOrigin, 0, 3)];
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * 360.0f;
  // At most six points are needed: the start, four corners and the end. The loop's n < 6 test
  // keeps a slot free for the end point.
  Vector2 pts[7];
  int n = 0;
  pts[n++] = SquareEdge(start);
  // Corners of the square lie at 45°, 135°, 225°, 315°; take those inside the sweep, in order.
  float firstCorner = std::fmod((45.0f - start) * dir, 90.0f);
  // fmod keeps the sign of its dividend, so a negative result is moved up into the range above 0
  // to 90. From the top (90°) clockwise with amount 0.25, the first corner is 45° along a 90°
  // sweep, giving the points (0, 1), (1, 1) and (1, 0), hence two triangles.
  if (firstCorner <= 0.0f) firstCorner += 90.0f;
  for (float rel = firstCorner; rel < sweep && n < 6; rel += 90.0f) pts[n++] = SquareEdge(start + dir * rel);
  pts[n++] = SquareEdge(start + dir * sweep);
  const Vector2 centre = r.center(), half = r.size() * 0.5f;
  const Vector2 uvCentre = (uvMin + uvMax) * 0.5f, uvHalf = (uvMax - uvMin) * 0.5f;
  // Both helpers map the same point of the square, one into the rectangle and one into the
  // sprite's texture area, which keeps the picture in place while the sweep grows.
  auto local = [&](Vector2 q) { return Vector2{centre.x + q.x * half.x, centre.y + q.y * half.y}; };
  auto uv = [&](Vector2 q) { return Vector2{uvCentre.x + q.x * uvHalf.x, uvCentre.y + q.y * uvHalf.y}; };
  for (int i = 0; i + 1 < n; ++i) {
    const Vector2 tri[3] = {local({0, 0}), local(pts[i]), local(pts[i + 1])};
    const Vector2 tuv[3] = {uv({0, 0}), uv(pts[i]), uv(pts[i + 1])};
    p.Triangle(tri, tuv, c, tex);
  }
}

}  // namespace rs
