/*
 * Paints a fixed set of named pictures in code, packs them into one texture and looks them up by
 * name or by a small index. The draw functions describe shapes as signed distances, and Paint
 * turns a distance into pixel coverage and composites the colours. The constructor walks the
 * recipe table once: it finds a place on the current shelf, paints the picture into a buffer of
 * its own, copies that into the texture and records a sprite. The index list is resolved after
 * that walk. Has, Names and InlineNames read the constant tables and need no atlas.
 */
#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Log.h"

namespace rs {

namespace {

// ---------------------------------------------------------------- shapes
// Signed distances in pixels (negative inside), y up.

using Sdf = std::function<float(Vector2)>;

float Len(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vector2 Abs(Vector2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }
Vector2 Max0(Vector2 v) { return {std::max(v.x, 0.0f), std::max(v.y, 0.0f)}; }

// A positive angle turns counter-clockwise, as y points up: {47, 0} turned by 90 degrees becomes
// {0, 47}.
Vector2 Rotate(Vector2 p, float deg) {
  const float a = deg * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float Circle(Vector2 p, Vector2 c, float r) { return Len(p - c) - r; }

// The radius runs along the middle of the band, so r = 53 with a half thickness of 9 covers the
// radii from 44 to 62.
float Ring(Vector2 p, Vector2 c, float r, float halfThickness) { return std::fabs(Len(p - c) - r) - halfThickness; }

// A rounded box: centre, half size, corner radius, turned by `deg` about its centre.
float Box(Vector2 p, Vector2 c, Vector2 half, float radius, float deg = 0) {
  // Turning the point back by `deg` instead of turning the box lets the rest work on an upright
  // box. In effect the box itself turns counter-clockwise for a positive angle.
  Vector2 q = Rotate(p - c, -deg);
  // From here q is measured from the centre of the corner's arc; the symmetry of the box lets one
  // corner stand for the four.
  q = Abs(q) - half + Vector2{radius, radius};
  // The first term is the distance outside the inner box, the second the depth inside it, and one
  // of them is zero. Half size 63 and radius 40 give q = {-23, -23} at the centre, so 0 - 23 - 40
  // = -63, the distance to the nearest side. A radius equal to the smaller half size makes round
  // ends.
  return Len(Max0(q)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A capsule from a to b.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
  const Vector2 pa = p - a, ba = b - a;
  // h is the place of the nearest point along the axis, 0 at a and 1 at b; the clamp is what
  // rounds the ends. The small floor avoids 0 / 0 when a equals b, and the shape is then a circle
  // about a.
  const float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(1e-6f, Vector2::Dot(ba, ba)));
  return Len(pa - ba * h) - r;
}

// Exact distance to a closed polygon (any winding).
float Polygon(Vector2 p, std::span<const Vector2> v) {
  // d stays a squared distance until the single root at the end. The list must hold a point, since
  // v[0] is read at once, and must not repeat a point in a row, since an edge of no length would
  // divide zero by zero.
  float d = Vector2::Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vector2 e = v[j] - v[i], w = p - v[i];
    const Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
    d = std::min(d, Vector2::Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // Counts the edges that cross the horizontal line through p to its right; an odd count leaves
    // s negative, which means inside. The pair of >= and < makes a corner at exactly p's height
    // count once. In DrawPlay's triangle the point {60, 64} is level with the tip at {104, 64}:
    // the upper edge counts, the lower one does not, so the sign flips once.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A heart of unit height with its point at the origin.
float HeartUnit(Vector2 p) {
  // The heart is symmetrical, so the left half is folded onto the right one.
  p.x = std::fabs(p.x);
  auto dot2 = [](Vector2 v) { return v.x * v.x + v.y * v.y; };
  // Above the line x + y = 1 the outline is a lobe: an arc about {0.25, 0.75} with radius √2/4,
  // about 0.354. It passes through the notch at {0, 1} and rises to about 1.104, so the lobes
  // stand higher than the unit height.
  if (p.y + p.x > 1.0f) return std::sqrt(dot2(p - Vector2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4.0f;
  const float a = dot2(p - Vector2{0.0f, 1.0f});
  // {m, m} is the nearest point on the diagonal side, held at the origin for points below the tip.
  const float m = 0.5f * std::max(p.x + p.y, 0.0f);
  const float b = dot2(p - Vector2{m, m});
  // Below the lobes the nearest outline is either the notch or the diagonal side, and the side of
  // the diagonal gives the sign. For {0, 0.5} a is 0.25 and b is 0.125, so the result is -0.354:
  // inside.
  return std::sqrt(std::min(a, b)) * (p.x - p.y > 0 ? 1.0f : -1.0f);
}

// Union, Cut and Intersect keep the sign right, but away from the edge the value may be a bound
// and not the exact distance. It still changes by at most one per pixel when its inputs do, which
// the tile test in Paint::Fill depends on.
float Union(float a, float b) { return std::min(a, b); }
// Removing b is intersecting with its outside, hence the changed sign.
float Cut(float a, float b) { return std::max(a, -b); }
float Intersect(float a, float b) { return std::max(a, b); }

// A star with `points` tips.
std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int points, float turnDeg = 90) {
  // Tips and notches alternate, so the list holds twice `points` corners. With 5 points they are
  // 36 degrees apart, at 90, 126, 162 and so on; even entries lie on the outer radius, and the
  // default turn puts the first tip straight up.
  std::vector<Vector2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = (turnDeg + float(i) * 180.0f / float(points)) * Mathf::Deg2Rad;
    const float r = (i % 2 == 0) ? outer : inner;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return v;
}

// ---------------------------------------------------------------- painting

// Straight-alpha RGBA in floats, y up, composited shape by shape.
class Paint {
 public:
  // The pixels start clear but carry the base colour, and those that no shape touches keep it into
  // the texture.
  Paint(int w, int h, Color base) : w_(w), h_(h), px_(size_t(w) * size_t(h), Color{base.r, base.g, base.b, 0}) {}

  // Covers the shape (anti-aliased over one pixel) with a colour. The shapes are
  // distances that change by at most one per pixel, so one look at the middle of
  // a tile tells when the whole tile is outside or inside, and only tiles on an
  // edge are measured pixel by pixel (the big pictures would be slow otherwise).
  void Fill(const Sdf& shape, Color c) {
    for (int ty = 0; ty < h_; ty += kTile)
      for (int tx = 0; tx < w_; tx += kTile) {
        // The last tiles of a row or column are cut at the picture's edge, so their middle moves
        // with them. The reach computed for a full tile covers these smaller ones too.
        const int x1 = std::min(tx + kTile, w_), y1 = std::min(ty + kTile, h_);
        const float d = shape({0.5f * float(tx + x1), 0.5f * float(ty + y1)});
        // A pixel is empty from a distance of 0.5 on and full from -0.5 down. With a reach of 5, a
        // value of 5.5 in the middle proves the whole tile empty and -5.5 proves it full.
        if (d >= 0.5f + kTileReach) continue;
        const bool inside = d <= -0.5f - kTileReach;
        for (int y = ty; y < y1; ++y)
          for (int x = tx; x < x1; ++x) {
            // Coverage falls from 1 to 0 over one pixel across the edge: a centre exactly on the
            // edge gets 0.5. In a full tile the shape is not evaluated again, which is where the
            // time is saved.
            const float cov = inside ? 1.0f : Mathf::Clamp01(0.5f - shape({float(x) + 0.5f, float(y) + 0.5f}));
            if (cov > 0) Over(px_[size_t(y) * size_t(w_) + size_t(x)], c, cov);
          }
      }
  }
  // A colour per pixel (gradients).
  void FillWith(const std::function<Color(Vector2)>& colour) {
    // This replaces the pixels, alpha included, and does not composite them, so anything painted
    // before is lost.
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) px_[size_t(y) * size_t(w_) + size_t(x)] = colour({float(x) + 0.5f, float(y) + 0.5f});
  }
  // The shape with an outline of `width` pixels around it.
  void Outlined(const Sdf& shape, Color fill, Color outline, float width) {
    // Lowering the distance by `width` grows the shape by that much. The larger shape has to come
    // first, as the fill then covers its inside and leaves the rim. The picture needs `width`
    // pixels of room around the shape, or the rim is cut off.
    Fill([&](Vector2 p) { return shape(p) - width; }, outline);
    Fill(shape, fill);
  }

  // Writes the picture with its lower-left corner at {x0, y0}, replacing what was there. Nothing
  // is checked against the texture's size, so the caller must have made sure that the block fits.
  void CopyTo(Texture& t, int x0, int y0) const {
    auto& out = t.pixels();
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const Color& c = px_[size_t(y) * size_t(w_) + size_t(x)];
        uint8_t* d = out.data() + (size_t(y0 + y) * size_t(t.width()) + size_t(x0 + x)) * 4;
        // The clamp keeps the value within a byte, and adding 0.5 rounds to the nearest step
        // instead of down: 0.78 becomes 198.9, then 199.
        d[0] = uint8_t(Mathf::Clamp01(c.r) * 255.0f + 0.5f);
        d[1] = uint8_t(Mathf::Clamp01(c.g) * 255.0f + 0.5f);
        d[2] = uint8_t(Mathf::Clamp01(c.b) * 255.0f + 0.5f);
        d[3] = uint8_t(Mathf::Clamp01(c.a) * 255.0f + 0.5f);
      }
  }

 private:
  // Source-over for straight alpha: the two colours are weighted by their share of the result's
  // alpha and divided by it again. White at alpha 0.75 over opaque {1, 0.80, 0.18} gives {1, 0.95,
  // 0.795}. Over a clear pixel k is 0, so the base colour does not mix into a shape's soft edge.
  static void Over(Color& d, Color s, float cov) {
    const float sa = s.a * cov;
    const float oa = sa + d.a * (1.0f - sa);
    // Both layers are clear here; going on would divide by zero, and returning keeps the base
    // colour.
    if (oa <= 0) return;
    const float k = d.a * (1.0f - sa);
    d = {(s.r * sa + d.r * k) / oa, (s.g * sa + d.g * k) / oa, (s.b * sa + d.b * k) / oa, oa};
  }
  // kTileReach is derived from this size and must grow with it, or edge pixels in a tile's corners
  // would be taken for empty or full.
  static constexpr int kTile = 8;
  // Farthest a pixel centre of a tile lies from the tile's middle (3.5 √2), rounded up.
  static constexpr float kTileReach = 5.0f;
  int w_, h_;
  // Row by row from the bottom, w_ pixels to a row.
  std::vector<Color> px_;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kOutlineGrey{0.22f, 0.24f, 0.30f, 1};

// One picture of the atlas. The draw function works in pixels from the lower-left corner with
// coordinates made for this width and height, so a new size needs new coordinates: nothing is
// scaled. The border is handed on to the sprite as it is.
struct Recipe {
  const char* name;
  int width, height;
  Vector4 border;
  Color base;  // colour of the clear pixels around the shape (no dark fringes when sampled)
  void (*draw)(Paint&);
};

void DrawCircle(Paint& p) { p.Fill([](Vector2 q) { return Circle(q, {64, 64}, 62); }, kWhite); }
// The outer edge lies at 53 + 9 = 62, the radius of DrawCircle, so the two pictures line up when
// laid over each other.
void DrawRing(Paint& p) { p.Fill([](Vector2 q) { return Ring(q, {64, 64}, 53, 9); }, kWhite); }
// A constant distance below -5.5 makes the tile test report every tile as full, which fills the
// picture to its very edge.
void DrawSquare(Paint& p) { p.Fill([](Vector2) { return -10.0f; }, kWhite); }
void DrawGradient(Paint& p) {
  // Runs over pixel centres: the bottom row at 0.5 gets alpha 0 and the top row at 127.5 gets
  // exactly 1. The 127 therefore belongs to the height of 128 in the recipe.
  p.FillWith([](Vector2 q) { return Color{1, 1, 1, Mathf::Clamp01((q.y - 0.5f) / 127.0f)}; });
}
// The panels' backdrop: deep blue, a little lighter and clearer toward the middle.
void DrawBackdrop(Paint& p) {
  p.FillWith([](Vector2 q) {
    // The 64 is half the recipe's height. The colour goes from about {0.09, 0.12, 0.24} in the
    // middle to {0.04, 0.05, 0.14} at the top and bottom.
    const float t = std::abs(q.y - 64.0f) / 64.0f;  // 0 in the middle, 1 at the edges
    return Color{0.04f + 0.05f * (1 - t), 0.05f + 0.07f * (1 - t), 0.14f + 0.10f * (1 - t), 1.0f};
  });
}
// The corner curves end 1 + 40 = 41 pixels from the picture's edge, within the border of 48 in the
// recipe, so the stretch between the borders has straight sides.
void DrawRoundedPanel(Paint& p) { p.Fill([](Vector2 q) { return Box(q, {64, 64}, {63, 63}, 40); }, kWhite); }
void DrawPill(Paint& p) {
  // A darker lower lip under the face: the classic pressable button.
  p.Fill([](Vector2 q) { return Box(q, {80, 68}, {79, 67}, 64); }, {0.78f, 0.78f, 0.80f, 1});
  // The face spans y 11 to 135 and the shape below it 1 to 135: the tops are flush and 10 pixels
  // of lip show at the bottom.
  p.Fill([](Vector2 q) { return Box(q, {80, 73}, {79, 62}, 60); }, kWhite);
}

void DrawMoney(Paint& p) {
  // This disc spans y 2 to 122 and the next one 10 to 122, so the darker colour shows as a rim
  // that is thickest at the bottom, giving the coin its depth.
  p.Fill([](Vector2 q) { return Circle(q, {64, 62}, 60); }, {0.78f, 0.46f, 0.04f, 1});
  p.Fill([](Vector2 q) { return Circle(q, {64, 66}, 56); }, {0.96f, 0.62f, 0.08f, 1});
  p.Fill([](Vector2 q) { return Circle(q, {64, 66}, 47); }, {1.0f, 0.80f, 0.18f, 1});
  p.Fill([](Vector2 q) { return Ring(q, {64, 66}, 38, 2.5f); }, {0.93f, 0.62f, 0.08f, 1});
  const auto star = StarPoints({64, 64}, 27, 12, 5);
  // Taking 2 off the distance grows the star by 2 pixels and rounds its tips. Other polygons here
  // are softened the same way.
  p.Fill([&](Vector2 q) { return Polygon(q, star) - 2; }, {0.94f, 0.60f, 0.06f, 1});
  // A shine across the upper left.
  p.Fill([](Vector2 q) { return Intersect(Ring(q, {64, 66}, 43, 3), Box(q, {40, 90}, {22, 22}, 0, 45)); },
         {1, 1, 1, 0.75f});
}

void DrawStar(Paint& p) {
  const auto star = StarPoints({64, 60}, 56, 25, 5);
  // The top tip is at 60 + 56 = 116; the rounding adds 3 and the outline 5, which makes 124 of
  // 128. A larger star would be cut off at the top.
  p.Outlined([&](Vector2 q) { return Polygon(q, star) - 3; }, {1.0f, 0.84f, 0.16f, 1}, {0.93f, 0.50f, 0.05f, 1}, 5);
  const auto shine = StarPoints({64, 60}, 38, 17, 5);
  // The last term is negative above y = 66, so just the upper part of the smaller star is lit.
  p.Fill([&](Vector2 q) { return Intersect(Polygon(q, shine) - 2, -(q.y - 66)); }, {1, 0.95f, 0.55f, 0.8f});
}

void DrawGear(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        float d = Circle(q, {64, 64}, 40);
        // Eight teeth, 45 degrees apart. Their centres lie 47 from the middle and the boxes turn
        // with them, so a tooth reaches from 35 to 59 and overlaps the disc of radius 40 without a
        // gap.
        for (int i = 0; i < 8; ++i) {
          const float a = float(i) * 45.0f;
          const Vector2 c = Vector2{64, 64} + Rotate({47, 0}, a);
          d = Union(d, Box(q, c, {12, 10}, 3, a));
        }
        // The hole is cut after the teeth have been joined to the disc, so it goes through the
        // finished wheel.
        return Cut(d, Circle(q, {64, 64}, 17));
      },
      kWhite);
}

void DrawPlay(Paint& p) {
  const std::array<Vector2, 3> tri = {Vector2{38, 26}, Vector2{38, 102}, Vector2{104, 64}};
  // The rounding of 6 pushes the straight left side out to x = 32 and the tip to x = 110.
  p.Fill([&](Vector2 q) { return Polygon(q, tri) - 6; }, kWhite);
}

void DrawLock(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        const float body = Box(q, {64, 44}, {42, 34}, 10);
        // Keeps the upper half of the ring. The legs go on from its ends at x = 64 ± 25 with the
        // same half thickness of 7, and they reach below the body's top at y = 78, so no seam
        // shows.
        const float arch = Intersect(Ring(q, {64, 80}, 25, 7), -(q.y - 80));
        const float legs = Union(Segment(q, {39, 80}, {39, 66}, 7), Segment(q, {89, 80}, {89, 66}, 7));
        const float hole = Union(Circle(q, {64, 50}, 9), Box(q, {64, 38}, {4, 10}, 2));
        // The keyhole is taken from the body before the shackle is added, so it cannot cut into
        // that.
        return Union(Cut(body, hole), Union(arch, legs));
      },
      kWhite);
}

// x is the left end of the outline, which extends 42 pixels to the right, with 3 more of rounding
// on both sides. DrawSound and DrawSoundOff pass the same 14, so the speaker stays put when one
// picture replaces the other.
float Speaker(Vector2 q, float x) {
  const std::array<Vector2, 6> v = {Vector2{x, 48}, Vector2{x + 18, 48}, Vector2{x + 42, 26},
                                    Vector2{x + 42, 102}, Vector2{x + 18, 80}, Vector2{x, 80}};
  return Polygon(q, v) - 3;
}

void DrawSound(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        // A triangle opening to the right from the rings' common centre, about 43 degrees up and
        // down, cuts the full rings to arcs. Its far corners may lie outside the picture, as they
        // serve for clipping alone.
        const std::array<Vector2, 3> wedge = {Vector2{60, 64}, Vector2{140, 140}, Vector2{140, -12}};
        const float waves = Intersect(Union(Ring(q, {60, 64}, 24, 5), Ring(q, {60, 64}, 42, 5)), Polygon(q, wedge));
        return Union(Speaker(q, 14), waves);
      },
      kWhite);
}

void DrawSoundOff(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        // The cross begins at x = 70 with its round ends, clear of the speaker, which ends at x =
        // 59.
        const float cross = Union(Segment(q, {76, 46}, {108, 82}, 6), Segment(q, {76, 82}, {108, 46}, 6));
        return Union(Speaker(q, 14), cross);
      },
      kWhite);
}

void DrawVibration(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        const float phone = Cut(Box(q, {64, 64}, {24, 40}, 9), Box(q, {64, 67}, {16, 29}, 3));
        const float button = Circle(q, {64, 31}, 3.5f);
        // The waves mirror each other about x = 64, at 36 and 50 pixels from it, and the outer
        // ones are shorter.
        float waves = Union(Segment(q, {28, 48}, {28, 80}, 4), Segment(q, {14, 56}, {14, 72}, 4));
        waves = Union(waves, Union(Segment(q, {100, 48}, {100, 80}, 4), Segment(q, {114, 56}, {114, 72}, 4)));
        return Union(Union(phone, button), waves);
      },
      kWhite);
}

void DrawVibrationOff(Paint& p) {
  // The phone without its waves, struck through; a gap around the stroke keeps it readable when small.
  p.Fill(
      [](Vector2 q) {
        const float phone = Cut(Box(q, {64, 64}, {24, 40}, 9), Box(q, {64, 67}, {16, 29}, 3));
        const float button = Circle(q, {64, 31}, 3.5f);
        const float gap = Segment(q, {26, 106}, {102, 22}, 12);
        const float slash = Segment(q, {28, 104}, {100, 24}, 6);
        // The gap must be cut before the slash is added, or it would remove the slash as well.
        // With radii of 12 and 6 about 6 clear pixels remain on either side of the stroke.
        return Union(Cut(Union(phone, button), gap), slash);
      },
      kWhite);
}

// A square button face over a darker lip, in its own colours, for Sliced images.
void DrawButtonFace(Paint& p, Color lip, Color face, Color shine) {
  // The lip spans y 2 to 126 and the face 14 to 126, so 12 pixels of lip show below. The corner
  // curves end 42 pixels in and the shine lies at y 96 to 112: both fall within the border of 48
  // in the recipes, so slicing does not stretch the shine in height.
  p.Fill([](Vector2 q) { return Box(q, {64, 64}, {62, 62}, 40); }, lip);
  p.Fill([](Vector2 q) { return Box(q, {64, 70}, {62, 56}, 38); }, face);
  p.Fill([](Vector2 q) { return Box(q, {64, 104}, {44, 8}, 8); }, shine);
}
// The lip colour is repeated as the base in this button's recipe, so the clear pixels match the
// rim; change the two together. The same holds for the grey button.
void DrawButtonGreen(Paint& p) {
  DrawButtonFace(p, {0.16f, 0.58f, 0.30f, 1}, {0.27f, 0.80f, 0.45f, 1}, {1, 1, 1, 0.22f});
}
void DrawButtonGrey(Paint& p) {
  DrawButtonFace(p, {0.52f, 0.55f, 0.62f, 1}, {0.70f, 0.73f, 0.79f, 1}, {1, 1, 1, 0.22f});
}

void DrawHand(Paint& p) {
  auto hand = [](Vector2 q) {
    const float finger = Segment(q, {55, 64}, {55, 110}, 11);
    const float fist = Box(q, {68, 44}, {28, 27}, 14);
    const float thumb = Segment(q, {42, 50}, {28, 70}, 9);
    return Union(Union(finger, fist), thumb);
  };
  // The parts are united before they are outlined, so the rim runs around the whole hand and not
  // between finger, fist and thumb. The fingertip reaches 110 + 11 + 5 = 126 of 128.
  p.Outlined(hand, kWhite, kOutlineGrey, 5);
  // Knuckle creases.
  p.Fill([](Vector2 q) { return Union(Segment(q, {70, 52}, {70, 68}, 2), Segment(q, {84, 50}, {84, 64}, 2)); },
         {0.70f, 0.72f, 0.78f, 1});
}

void DrawArrow(Paint& p) {
  const std::array<Vector2, 3> head = {Vector2{66, 24}, Vector2{110, 64}, Vector2{66, 104}};
  // The shaft runs to x = 76, past the head's rounded base at x = 62, so the two overlap without a
  // seam.
  p.Fill([&](Vector2 q) { return Union(Box(q, {46, 64}, {30, 13}, 4), Polygon(q, head) - 4); }, kWhite);
}

void DrawCheck(Paint& p) {
  // Both strokes end at {52, 40} with the same radius, which makes a round joint.
  p.Fill([](Vector2 q) { return Union(Segment(q, {26, 66}, {52, 40}, 11), Segment(q, {52, 40}, {102, 94}, 11)); },
         kWhite);
}

void DrawCross(Paint& p) {
  p.Fill([](Vector2 q) { return Union(Segment(q, {32, 32}, {96, 96}, 11), Segment(q, {32, 96}, {96, 32}, 11)); },
         kWhite);
}

void DrawGift(Paint& p) {
  const Color ribbon{1.0f, 0.84f, 0.22f, 1};
  // The parts are painted from back to front: the bows come first so that the lid hides their
  // lower ends, and the ribbon and the knot cover the box, the lid and the bows.
  p.Fill([](Vector2 q) { return Union(Ring(q, {48, 100}, 13, 5), Ring(q, {80, 100}, 13, 5)); }, ribbon);
  p.Fill([](Vector2 q) { return Box(q, {64, 44}, {44, 36}, 6); }, {0.94f, 0.27f, 0.33f, 1});
  p.Fill([](Vector2 q) { return Box(q, {64, 82}, {52, 12}, 5); }, {0.82f, 0.16f, 0.25f, 1});
  p.Fill([](Vector2 q) { return Box(q, {64, 56}, {9, 45}, 2); }, ribbon);
  p.Fill([](Vector2 q) { return Circle(q, {64, 96}, 8); }, ribbon);
}

void DrawVideo(Paint& p) {
  p.Fill([](Vector2 q) { return Box(q, {64, 62}, {62, 46}, 18); }, {0.12f, 0.62f, 0.30f, 1});
  // Its top is flush with the darker box at y = 108 and its bottom is 8 pixels higher, which
  // leaves the lip.
  p.Fill([](Vector2 q) { return Box(q, {64, 66}, {62, 42}, 18); }, {0.22f, 0.80f, 0.42f, 1});
  const std::array<Vector2, 3> tri = {Vector2{50, 42}, Vector2{50, 90}, Vector2{90, 66}};
  p.Fill([&](Vector2 q) { return Polygon(q, tri) - 4; }, kWhite);
}

void DrawHeart(Paint& p) {
  // The point is brought into the unit heart, and the distance is multiplied by 96 again to be in
  // pixels. Without that the tile test and the edge coverage in Fill would see distances 96 times
  // too small. The tip is at y = 14, the notch at 110 and the lobes end near 120, leaving room for
  // the outline of 4.
  auto heart = [](Vector2 q) { return HeartUnit((q - Vector2{64, 14}) / 96.0f) * 96.0f; };
  p.Outlined(heart, {0.98f, 0.30f, 0.38f, 1}, {0.80f, 0.12f, 0.24f, 1}, 4);
  p.Fill([](Vector2 q) { return Circle(q, {44, 86}, 9); }, {1, 1, 1, 0.7f});
}

void DrawGun(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        const float slide = Box(q, {70, 82}, {46, 14}, 4);
        const float grip = Box(q, {44, 50}, {14, 28}, 5, -14);
        const float guard = Intersect(Ring(q, {70, 66}, 12, 4), q.y - 68);  // the lower half
        const float sight = Box(q, {108, 98}, {4, 4}, 1);
        return Union(Union(slide, grip), Union(guard, sight));
      },
      kWhite);
}

// ---------------------------------------------------------------- weapon pictures
// Side views, muzzle to the right, for the weapon-unlock bar: a white body with
// light grey shading, so the same picture reads as a black silhouette when tinted
// and as the weapon itself when filled. One size for all, so they line up.

constexpr int kWeaponWidth = 400;
// The weapon drawings use fixed coordinates within this size, so a change here does not scale
// them. It also decides how many fit into the atlas.
constexpr int kWeaponHeight = 176;
constexpr Color kWeaponBody{1, 1, 1, 1};
constexpr Color kWeaponShade{0.84f, 0.87f, 0.92f, 1};
constexpr Color kWeaponDetail{0.62f, 0.66f, 0.75f, 1};
constexpr Color kWeaponGlow{0.70f, 0.91f, 1.0f, 1};

// Half-planes: negative on the named side of the line.
float BelowY(Vector2 q, float y) { return q.y - y; }
// Meant for Intersect, as a clipping edge: at y = 30 AboveY(q, 28) is -2, so inside. With BelowY
// it cuts out a horizontal band.
float AboveY(Vector2 q, float y) { return y - q.y; }

// A trigger guard: the lower half of a ring, and the trigger inside it.
float TriggerGuard(Vector2 q, Vector2 c, float r) {
  // The cut lies 2 pixels above the ring's centre, so the ends reach up a little into the part
  // above.
  const float guard = Intersect(Ring(q, c, r, 3.5f), BelowY(q, c.y + 2));
  // The trigger's lower end follows the radius: for r = 16 it is 8.8 pixels below the centre.
  const float trigger = Segment(q, c + Vector2{-2, 4}, c + Vector2{-7, -r * 0.55f}, 3);
  return Union(guard, trigger);
}

// A shoulder stock: a tapered block from the receiver (x0, top y0, bottom y1) to the butt at x1.
float Stock(Vector2 q, float x0, float y0, float y1, float x1, float buttTop, float buttBottom) {
  // The corners go around the outline in order, as Polygon needs. The rounding makes the block 4
  // pixels larger than the numbers say; callers that want an inlay add 4 to the result and get the
  // plain polygon back.
  const std::array<Vector2, 4> v = {Vector2{x0, y0}, Vector2{x0, y1}, Vector2{x1, buttBottom}, Vector2{x1, buttTop}};
  return Polygon(q, v) - 4;
}

void DrawWeaponPistol(Paint& p) {
  // The weapon pictures share this pattern: the parts of the silhouette are united into one
  // distance and filled once, so no soft edges show where they overlap. Shade and detail colours
  // go on top afterwards, in the order of the calls.
  auto body = [](Vector2 q) {
    float d = Box(q, {236, 118}, {104, 17}, 5);                         // slide
    d = Union(d, Box(q, {248, 96}, {84, 9}, 3));                        // frame under the slide
    d = Union(d, Box(q, {330, 140}, {5, 7}, 2));                        // front sight
    d = Union(d, Box(q, {146, 140}, {8, 6}, 2));                        // rear sight
    // A negative angle turns the box clockwise, which swings the foot of the grip to the left,
    // away from the muzzle. Here it moves about 13 pixels.
    d = Union(d, Box(q, {166, 56}, {26, 48}, 10, -16));                 // grip
    return Union(d, TriggerGuard(q, {224, 78}, 16));
  };
  p.Fill(body, kWeaponBody);
  // The same turn as the grip's own box keeps the inlay parallel to it.
  p.Fill([](Vector2 q) { return Box(q, {166, 52}, {16, 36}, 8, -16); }, kWeaponShade);
  p.Fill(
      [](Vector2 q) {
        float d = Box(q, {236, 128}, {96, 2.5f}, 1);
        for (int i = 0; i < 5; ++i) d = Union(d, Box(q, {160.0f + 9.0f * float(i), 118}, {2, 11}, 1));  // slide serrations
        return Union(d, Circle(q, {340, 118}, 4));
      },
      kWeaponDetail);
}

void DrawWeaponRevolver(Paint& p) {
  auto body = [](Vector2 q) {
    float d = Box(q, {282, 118}, {84, 12}, 4);                          // barrel
    d = Union(d, Box(q, {284, 133}, {80, 5}, 2));                       // top rib
    d = Union(d, Box(q, {356, 140}, {5, 8}, 2));                        // front sight
    d = Union(d, Box(q, {168, 108}, {44, 28}, 9));                      // frame
    d = Union(d, Box(q, {190, 110}, {38, 26}, 11));                     // cylinder
    d = Union(d, Segment(q, {128, 126}, {108, 150}, 7));                // hammer
    d = Union(d, Box(q, {112, 54}, {24, 46}, 16, -24));                 // grip
    return Union(d, TriggerGuard(q, {176, 76}, 17));
  };
  p.Fill(body, kWeaponBody);
  // In the white body the cylinder and the frame run together. This inlay, 6 pixels smaller than
  // the cylinder on each side, is what makes the cylinder visible.
  p.Fill([](Vector2 q) { return Box(q, {190, 110}, {32, 20}, 8); }, kWeaponShade);
  p.Fill([](Vector2 q) { return Union(Box(q, {190, 118}, {30, 2.5f}, 1), Box(q, {190, 102}, {30, 2.5f}, 1)); },
         kWeaponDetail);
  p.Fill([](Vector2 q) { return Box(q, {112, 54}, {15, 36}, 10, -24); }, kWeaponShade);
  p.Fill([](Vector2 q) { return Union(Circle(q, {110, 56}, 4), Box(q, {282, 109}, {80, 2}, 1)); }, kWeaponDetail);
}

void DrawWeaponUzi(Paint& p) {
  auto body = [](Vector2 q) {
    float d = Box(q, {212, 110}, {92, 26}, 8);                          // receiver
    d = Union(d, Box(q, {326, 108}, {30, 9}, 3));                       // barrel
    d = Union(d, Box(q, {290, 141}, {6, 8}, 2));                        // front sight
    d = Union(d, Box(q, {140, 141}, {8, 6}, 2));                        // rear sight
    d = Union(d, Box(q, {196, 48}, {19, 46}, 6, -6));                   // grip with the magazine in it
    d = Union(d, TriggerGuard(q, {236, 78}, 14));
    // The wires start at x = 122, just inside the receiver's left edge at 120, and end inside the
    // butt plate, so that they join both.
    d = Union(d, Segment(q, {122, 126}, {36, 120}, 5));                 // wire stock
    d = Union(d, Segment(q, {122, 94}, {36, 102}, 5));
    return Union(d, Box(q, {34, 111}, {7, 20}, 3));                     // butt plate
  };
  p.Fill(body, kWeaponBody);
  p.Fill([](Vector2 q) { return Union(Box(q, {252, 112}, {24, 9}, 3), Box(q, {196, 40}, {12, 34}, 4, -6)); },
         kWeaponShade);
  p.Fill([](Vector2 q) { return Union(Box(q, {212, 129}, {86, 3}, 1), Circle(q, {160, 118}, 6)); }, kWeaponDetail);
}

void DrawWeaponShotgun(Paint& p) {
  auto body = [](Vector2 q) {
    float d = Box(q, {266, 124}, {124, 8}, 4);                          // barrel
    d = Union(d, Box(q, {250, 106}, {102, 7}, 6));                      // magazine tube
    d = Union(d, Box(q, {302, 106}, {40, 12}, 6));                      // pump
    d = Union(d, Box(q, {140, 112}, {38, 21}, 6));                      // receiver
    d = Union(d, Stock(q, 106, 130, 94, 10, 124, 62));
    d = Union(d, Circle(q, {384, 134}, 4));                             // bead sight
    return Union(d, TriggerGuard(q, {146, 86}, 14));
  };
  p.Fill(body, kWeaponBody);
  // The + 4 takes back the rounding in Stock, so the inlay has exactly these corners and leaves a
  // white margin around it.
  p.Fill([](Vector2 q) { return Stock(q, 100, 122, 98, 22, 114, 74) + 4; }, kWeaponShade);
  p.Fill(
      [](Vector2 q) {
        float d = Box(q, {12, 93}, {5, 29}, 2);                         // butt pad
        // Grooves at x = 280, 295, 310 and 325, within the pump's 262 to 342.
        for (int i = 0; i < 4; ++i) d = Union(d, Box(q, {280.0f + 15.0f * float(i), 106}, {2.5f, 10}, 1));
        return Union(d, Box(q, {140, 114}, {22, 8}, 3));                // ejection port
      },
      kWeaponDetail);
}

void DrawWeaponTaser(Paint& p) {
  auto body = [](Vector2 q) {
    float d = Box(q, {218, 112}, {100, 30}, 16);                        // body
    d = Union(d, Box(q, {330, 110}, {30, 36}, 8));                      // cartridge
    // The probes start at x = 358, 2 pixels inside the cartridge's front edge.
    d = Union(d, Union(Box(q, {368, 124}, {10, 4}, 2), Box(q, {368, 96}, {10, 4}, 2)));  // probes
    d = Union(d, Box(q, {148, 54}, {27, 46}, 14, -16));                 // grip
    return Union(d, TriggerGuard(q, {200, 78}, 16));
  };
  p.Fill(body, kWeaponBody);
  p.Fill([](Vector2 q) { return Box(q, {330, 110}, {22, 28}, 5); }, kWeaponShade);
  // The outline has inward corners, which Polygon allows, as it counts crossings and does not
  // assume a convex shape.
  const std::array<Vector2, 6> bolt = {Vector2{242, 138}, Vector2{212, 108}, Vector2{230, 108},
                                       Vector2{214, 84},  Vector2{252, 118}, Vector2{234, 118}};
  p.Fill(
      [&](Vector2 q) {
        const float stripes = Union(Box(q, {330, 122}, {18, 2.5f}, 1), Box(q, {330, 98}, {18, 2.5f}, 1));
        return Union(Polygon(q, bolt) - 1, stripes);
      },
      kWeaponDetail);
}

// The rifle's curved magazine: a stretch of a wide ring, bending forward as it goes down.
float Magazine(Vector2 q, float halfThickness) {
  const float band = Intersect(BelowY(q, 100), AboveY(q, 28));
  // The ring's left side crosses y = 100 near x = 212 and y = 28 near x = 253, which gives the
  // forward bend of about 41 pixels. The limit at x = 272 drops the ring's right side, part of
  // which would otherwise show at the edge of the picture.
  return Intersect(Ring(q, {330, 120}, 120, halfThickness), Intersect(band, q.x - 272));
}

void DrawWeaponAssaultRifle(Paint& p) {
  auto body = [](Vector2 q) {
    float d = Stock(q, 114, 124, 98, 10, 126, 74);
    d = Union(d, Box(q, {168, 112}, {58, 17}, 4));                      // receiver
    d = Union(d, Box(q, {262, 112}, {40, 13}, 5));                      // handguard
    d = Union(d, Box(q, {338, 115}, {46, 5}, 2));                       // barrel
    d = Union(d, Box(q, {268, 129}, {46, 4}, 2));                       // gas tube
    d = Union(d, Box(q, {354, 126}, {4, 11}, 1));                       // front sight
    d = Union(d, Box(q, {214, 132}, {10, 5}, 2));                       // rear sight
    d = Union(d, Box(q, {136, 72}, {11, 25}, 5, -18));                  // grip
    // The curved magazine bends forward as it goes down.
    d = Union(d, Magazine(q, 13));
    return Union(d, TriggerGuard(q, {162, 90}, 12));
  };
  p.Fill(body, kWeaponBody);
  p.Fill([](Vector2 q) { return Union(Stock(q, 106, 118, 102, 24, 118, 82) + 4, Box(q, {262, 112}, {36, 9}, 4)); },
         kWeaponShade);
  p.Fill(
      [](Vector2 q) {
        float d = Box(q, {10, 100}, {4, 26}, 2);                        // butt pad
        for (int i = 0; i < 3; ++i) d = Union(d, Box(q, {244.0f + 18.0f * float(i), 112}, {2.5f, 7}, 1));
        // The same ring with a smaller half thickness gives a line along the middle of the
        // magazine. The narrower band ends it 8 pixels below the top and 6 above the bottom.
        return Union(d, Intersect(Magazine(q, 2.5f), Intersect(BelowY(q, 92), AboveY(q, 34))));
      },
      kWeaponDetail);
}

void DrawWeaponPaintballGun(Paint& p) {
  auto body = [](Vector2 q) {
    float d = Box(q, {200, 96}, {72, 18}, 8);                           // body
    d = Union(d, Box(q, {322, 100}, {66, 8}, 4));                       // barrel
    d = Union(d, Circle(q, {196, 136}, 34));                            // hopper
    d = Union(d, Box(q, {196, 112}, {11, 10}, 3));                      // feed neck
    // Half height and radius are both 23, which makes the tank's ends half circles.
    d = Union(d, Box(q, {74, 96}, {60, 23}, 23));                       // air tank
    d = Union(d, Box(q, {180, 56}, {12, 26}, 6, -12));                  // grip
    d = Union(d, Box(q, {244, 60}, {10, 20}, 5, -6));                   // front grip
    return Union(d, TriggerGuard(q, {210, 74}, 12));
  };
  p.Fill(body, kWeaponBody);
  // The negated circle stands for its outside. It lies up and to the left, so a crescent of shade
  // is left at the lower right of the hopper.
  p.Fill([](Vector2 q) { return Intersect(Circle(q, {196, 136}, 28), -Circle(q, {186, 146}, 24)); }, kWeaponShade);
  p.Fill([](Vector2 q) { return Box(q, {74, 96}, {52, 15}, 15); }, kWeaponShade);
  p.Fill(
      [](Vector2 q) {
        const float balls = Union(Union(Circle(q, {184, 132}, 7), Circle(q, {204, 126}, 7)), Circle(q, {210, 146}, 7));
        const float bands = Union(Box(q, {48, 96}, {3, 22}, 1), Box(q, {100, 96}, {3, 22}, 1));
        return Union(balls, bands);
      },
      kWeaponDetail);
}

void DrawWeaponSniper(Paint& p) {
  auto body = [](Vector2 q) {
    const std::array<Vector2, 6> stock = {Vector2{112, 110}, Vector2{112, 84}, Vector2{60, 76},
                                          Vector2{8, 58},    Vector2{8, 104},  Vector2{60, 106}};
    float d = Polygon(q, stock) - 3;
    d = Union(d, Box(q, {152, 98}, {46, 13}, 4));                       // receiver
    d = Union(d, Box(q, {288, 101}, {100, 5}, 2));                      // barrel
    d = Union(d, Box(q, {384, 101}, {8, 8}, 2));                        // muzzle brake
    d = Union(d, Box(q, {170, 134}, {54, 11}, 10));                     // scope
    d = Union(d, Box(q, {232, 136}, {12, 16}, 5));                      // objective bell
    d = Union(d, Box(q, {112, 134}, {8, 13}, 4));                       // eyepiece
    d = Union(d, Union(Box(q, {146, 117}, {5, 7}, 1), Box(q, {192, 117}, {5, 7}, 1)));  // mounts
    d = Union(d, Union(Segment(q, {170, 100}, {178, 82}, 3), Circle(q, {179, 80}, 5)));  // bolt
    d = Union(d, Box(q, {126, 68}, {10, 22}, 5, -20));                  // grip
    // Both legs start at {300, 98}, inside the barrel, and spread to x = 318 and 284.
    d = Union(d, Segment(q, {300, 98}, {318, 40}, 3.5f));               // bipod
    d = Union(d, Segment(q, {300, 98}, {284, 40}, 3.5f));
    return Union(d, TriggerGuard(q, {150, 82}, 11));
  };
  p.Fill(body, kWeaponBody);
  // The positive turn of 10 degrees lowers the left end of the second box by about 7 pixels,
  // following the stock down toward the butt.
  p.Fill([](Vector2 q) { return Union(Box(q, {170, 134}, {46, 6}, 5), Box(q, {60, 92}, {40, 8}, 6, 10)); },
         kWeaponShade);
  p.Fill([](Vector2 q) { return Union(Box(q, {232, 136}, {3, 12}, 1), Box(q, {10, 81}, {3, 22}, 1)); },
         kWeaponDetail);
}

void DrawWeaponLMG(Paint& p) {
  auto body = [](Vector2 q) {
    float d = Stock(q, 106, 124, 94, 10, 126, 80);
    d = Union(d, Box(q, {160, 110}, {60, 22}, 5));                      // receiver
    d = Union(d, Box(q, {164, 136}, {52, 6}, 3));                       // top cover
    d = Union(d, Intersect(Ring(q, {240, 136}, 16, 4), AboveY(q, 136)));  // carry handle
    d = Union(d, Box(q, {272, 112}, {58, 13}, 5));                      // barrel shroud
    d = Union(d, Box(q, {350, 112}, {38, 5}, 2));                       // barrel
    d = Union(d, Box(q, {386, 112}, {7, 9}, 2));                        // flash hider
    d = Union(d, Box(q, {178, 66}, {30, 23}, 4));                       // ammo box
    d = Union(d, Box(q, {120, 70}, {10, 22}, 5, -18));                  // grip
    d = Union(d, Segment(q, {318, 102}, {340, 36}, 4));                 // bipod
    d = Union(d, Segment(q, {318, 102}, {298, 36}, 4));
    return d;
  };
  p.Fill(body, kWeaponBody);
  p.Fill([](Vector2 q) { return Union(Box(q, {178, 66}, {24, 17}, 3), Stock(q, 98, 118, 100, 24, 118, 88) + 4); },
         kWeaponShade);
  p.Fill(
      [](Vector2 q) {
        float d = Box(q, {178, 80}, {28, 2}, 1);                        // ammo box lid
        // Circles at x = 236 to 308, 18 apart, within the shroud's 214 to 330.
        for (int i = 0; i < 5; ++i) d = Union(d, Circle(q, {236.0f + 18.0f * float(i), 112}, 4.5f));
        return Union(d, Box(q, {10, 103}, {4, 22}, 2));
      },
      kWeaponDetail);
}

void DrawWeaponFlameThrower(Paint& p) {
  auto body = [](Vector2 q) {
    float d = Box(q, {232, 104}, {92, 12}, 6);                          // fuel pipe
    d = Union(d, Box(q, {346, 104}, {30, 17}, 6));                      // nozzle
    d = Union(d, Box(q, {382, 104}, {8, 12}, 3));                       // tip
    d = Union(d, Circle(q, {344, 126}, 8));                             // pilot light
    d = Union(d, Box(q, {110, 58}, {92, 34}, 34));                      // fuel tank
    d = Union(d, Segment(q, {190, 74}, {236, 94}, 6));                  // hose
    d = Union(d, Box(q, {258, 76}, {10, 20}, 5, -12));                  // grip
    // The centre's height, 116, is the top edge of the fuel pipe, so the half ring stands on the
    // pipe with both ends.
    return Union(d, Intersect(Ring(q, {214, 116}, 22, 5), AboveY(q, 116)));  // handle
  };
  p.Fill(body, kWeaponBody);
  p.Fill([](Vector2 q) { return Box(q, {110, 52}, {84, 24}, 24); }, kWeaponShade);
  // This must follow the shade, whose top edge at y = 76 it overlaps, and it paints that strip
  // white again.
  p.Fill([](Vector2 q) { return Box(q, {104, 78}, {70, 4}, 4); }, kWeaponBody);  // highlight
  p.Fill(
      [](Vector2 q) {
        const float bands = Union(Box(q, {70, 58}, {4, 34}, 1), Box(q, {150, 58}, {4, 34}, 1));
        return Union(bands, Box(q, {346, 104}, {3, 14}, 1));
      },
      kWeaponDetail);
  p.Fill([](Vector2 q) { return Circle(q, {344, 126}, 4); }, {1.0f, 0.86f, 0.62f, 1});
}

void DrawWeaponGrenadeLauncher(Paint& p) {
  auto body = [](Vector2 q) {
    float d = Box(q, {300, 112}, {70, 18}, 8);                          // barrel
    d = Union(d, Box(q, {372, 112}, {8, 22}, 4));                       // muzzle ring
    d = Union(d, Box(q, {206, 104}, {42, 38}, 14));                     // drum
    d = Union(d, Box(q, {252, 140}, {110, 6}, 3));                      // top rail
    d = Union(d, Box(q, {142, 110}, {30, 22}, 6));                      // rear body
    d = Union(d, Segment(q, {120, 122}, {32, 114}, 6));                 // folding stock
    d = Union(d, Segment(q, {120, 98}, {34, 86}, 6));
    d = Union(d, Box(q, {28, 100}, {8, 26}, 4));
    d = Union(d, Box(q, {146, 70}, {11, 25}, 5, -18));                  // grip
    return Union(d, Box(q, {300, 76}, {10, 21}, 5));                    // front grip
  };
  p.Fill(body, kWeaponBody);
  p.Fill([](Vector2 q) { return Box(q, {206, 104}, {36, 32}, 10); }, kWeaponShade);
  p.Fill(
      [](Vector2 q) {
        float d = Union(Box(q, {206, 122}, {34, 3}, 1), Box(q, {206, 86}, {34, 3}, 1));
        d = Union(d, Box(q, {206, 104}, {34, 3}, 1));
        // The half height of 18 equals the barrel's, so these bands run across it from edge to
        // edge.
        return Union(d, Union(Box(q, {270, 112}, {3, 18}, 1), Box(q, {336, 112}, {3, 18}, 1)));
      },
      kWeaponDetail);
}

void DrawWeaponLazerGun(Paint& p) {
  auto body = [](Vector2 q) {
    const std::array<Vector2, 7> hull = {Vector2{112, 98},  Vector2{132, 136}, Vector2{290, 130}, Vector2{326, 116},
                                         Vector2{326, 96},  Vector2{290, 86},  Vector2{140, 84}};
    const std::array<Vector2, 4> fin = {Vector2{196, 128}, Vector2{244, 160}, Vector2{268, 160}, Vector2{252, 128}};
    const std::array<Vector2, 4> stock = {Vector2{116, 124}, Vector2{116, 92}, Vector2{24, 80}, Vector2{38, 116}};
    float d = Polygon(q, hull) - 6;
    d = Union(d, Polygon(q, fin) - 2);
    d = Union(d, Polygon(q, stock) - 4);
    d = Union(d, Box(q, {344, 108}, {22, 16}, 8));                      // emitter
    d = Union(d, Circle(q, {368, 108}, 15));
    d = Union(d, Box(q, {160, 56}, {12, 28}, 6, -15));                  // grip
    return Union(d, Box(q, {250, 72}, {32, 11}, 5));                    // energy cell
  };
  p.Fill(body, kWeaponBody);
  p.Fill([](Vector2 q) { return Union(Box(q, {250, 72}, {26, 6}, 3), Box(q, {220, 100}, {70, 8}, 4)); },
         kWeaponShade);
  p.Fill(
      [](Vector2 q) {
        float d = Box(q, {220, 116}, {84, 2.5f}, 1);
        for (int i = 0; i < 3; ++i) d = Union(d, Circle(q, {170.0f + 16.0f * float(i), 100}, 3.5f));
        return d;
      },
      kWeaponDetail);
  // Comes last, so that it lies on top of the shade bar in the cell. At the emitter, radius 9
  // within 15 leaves a white rim of 6 pixels.
  p.Fill([](Vector2 q) { return Union(Circle(q, {368, 108}, 9), Box(q, {250, 72}, {22, 3}, 2)); }, kWeaponGlow);
}

void DrawWeaponHaloGun(Paint& p) {
  auto body = [](Vector2 q) {
    const std::array<Vector2, 4> fin = {Vector2{110, 104}, Vector2{70, 140}, Vector2{58, 132}, Vector2{88, 98}};
    float d = Box(q, {182, 104}, {82, 36}, 36);                         // bulb
    // The prongs mirror each other about y = 104, with ends 26, 22 and 6 pixels from it. The two
    // pieces of a prong share the joint at x = 326, where the round ends close the bend.
    d = Union(d, Segment(q, {236, 130}, {326, 126}, 10));               // upper prong
    d = Union(d, Segment(q, {326, 126}, {350, 110}, 7));
    d = Union(d, Segment(q, {236, 78}, {326, 82}, 10));                 // lower prong
    d = Union(d, Segment(q, {326, 82}, {350, 98}, 7));
    d = Union(d, Polygon(q, fin) - 3);
    return Union(d, Segment(q, {160, 72}, {148, 24}, 11));              // handle
  };
  p.Fill(body, kWeaponBody);
  p.Fill([](Vector2 q) { return Intersect(Box(q, {182, 104}, {74, 28}, 28), BelowY(q, 100)); }, kWeaponShade);
  p.Fill(
      [](Vector2 q) {
        float d = Box(q, {182, 120}, {50, 3}, 2);
        for (int i = 0; i < 3; ++i) d = Union(d, Box(q, {150.0f + 24.0f * float(i), 96}, {3, 10}, 2));
        return d;
      },
      kWeaponDetail);
  // This ball hangs free in the gap between the prongs and touches no part of the body, so it adds
  // a separate spot to the silhouette.
  p.Fill([](Vector2 q) { return Circle(q, {300, 104}, 11); }, {0.86f, 0.80f, 1.0f, 1});
}

void DrawWeaponRocketLauncher(Paint& p) {
  auto body = [](Vector2 q) {
    // The outline mirrors about y = 108, the tube's own middle, and starts at x = 354, inside the
    // neck, so the parts join.
    const std::array<Vector2, 6> warhead = {Vector2{354, 108}, Vector2{370, 130}, Vector2{384, 126},
                                            Vector2{394, 108}, Vector2{384, 90},  Vector2{370, 86}};
    float d = Box(q, {182, 108}, {160, 16}, 5);                         // tube
    d = Union(d, Box(q, {28, 108}, {16, 23}, 4));                       // rear flare
    d = Union(d, Box(q, {348, 108}, {12, 10}, 3));                      // warhead neck
    d = Union(d, Polygon(q, warhead) - 2);
    d = Union(d, Box(q, {150, 72}, {10, 23}, 5, -12));                  // grips
    d = Union(d, Box(q, {222, 72}, {10, 23}, 5, -12));
    d = Union(d, Box(q, {196, 128}, {6, 6}, 2));                        // sight
    return Union(d, Box(q, {196, 138}, {16, 8}, 4));
  };
  p.Fill(body, kWeaponBody);
  p.Fill([](Vector2 q) { return Union(Box(q, {110, 108}, {30, 12}, 4), Box(q, {374, 108}, {12, 12}, 6)); },
         kWeaponShade);
  p.Fill(
      [](Vector2 q) {
        const float bands = Union(Box(q, {70, 108}, {3, 16}, 1), Box(q, {280, 108}, {3, 16}, 1));
        return Union(bands, Box(q, {182, 98}, {150, 2}, 1));
      },
      kWeaponDetail);
}

void DrawWeaponMinigun(Paint& p) {
  auto body = [](Vector2 q) {
    float d = Box(q, {104, 104}, {56, 36}, 12);                         // motor housing
    // The barrels lie at y = 88, 104 and 120. At 12 pixels thick they leave gaps of 4, which the
    // clamps and the front ring bridge.
    for (int i = 0; i < 3; ++i) d = Union(d, Box(q, {262, 88.0f + 16.0f * float(i)}, {118, 6}, 3));  // barrels
    d = Union(d, Box(q, {236, 104}, {8, 28}, 3));                       // barrel clamps
    d = Union(d, Box(q, {340, 104}, {7, 26}, 3));
    d = Union(d, Box(q, {378, 104}, {6, 28}, 3));                       // front ring
    d = Union(d, Box(q, {44, 104}, {10, 26}, 5));                       // rear cap
    // The ring's centre is level with the top of the housing, 104 + 36 = 140, so the half ring
    // stands on it.
    d = Union(d, Intersect(Ring(q, {120, 140}, 22, 5), AboveY(q, 140)));  // carry handle
    return Union(d, Segment(q, {140, 70}, {100, 20}, 9));               // ammo feed
  };
  p.Fill(body, kWeaponBody);
  p.Fill([](Vector2 q) { return Box(q, {104, 104}, {48, 28}, 8); }, kWeaponShade);
  p.Fill(
      [](Vector2 q) {
        float d = Box(q, {104, 118}, {40, 3}, 1);
        for (int i = 0; i < 4; ++i) d = Union(d, Circle(q, {74.0f + 20.0f * float(i), 96}, 4.5f));
        return Union(d, Segment(q, {132, 60}, {108, 30}, 3));
      },
      kWeaponDetail);
}

// The order here is the order of packing and of Names. Names must be unique, as Find returns the
// first match. Square has to stay in the table, and being first it is sure of a place: the
// constructor uses it without a test. A shelf is as tall as its tallest picture, so pictures of
// like height belong side by side.
const Recipe kRecipes[] = {
    {"Square", 32, 32, {}, kWhite, DrawSquare},
    {"Circle", 128, 128, {}, kWhite, DrawCircle},
    {"Ring", 128, 128, {}, kWhite, DrawRing},
    {"Gradient", 32, 128, {}, kWhite, DrawGradient},
    {"Backdrop", 16, 128, {}, {0.06f, 0.08f, 0.20f, 1}, DrawBackdrop},
    {"RoundedPanel", 128, 128, {48, 48, 48, 48}, kWhite, DrawRoundedPanel},
    {"Pill", 160, 136, {64, 64, 64, 64}, kWhite, DrawPill},
    {"Money", 128, 128, {}, {0.96f, 0.62f, 0.08f, 1}, DrawMoney},
    {"Star", 128, 128, {}, {0.93f, 0.50f, 0.05f, 1}, DrawStar},
    {"Gear", 128, 128, {}, kWhite, DrawGear},
    {"Play", 128, 128, {}, kWhite, DrawPlay},
    {"Lock", 128, 128, {}, kWhite, DrawLock},
    {"Sound", 128, 128, {}, kWhite, DrawSound},
    {"SoundOff", 128, 128, {}, kWhite, DrawSoundOff},
    {"Vibration", 128, 128, {}, kWhite, DrawVibration},
    {"VibrationOff", 128, 128, {}, kWhite, DrawVibrationOff},
    {"Hand", 128, 128, {}, kOutlineGrey, DrawHand},
    {"Arrow", 128, 128, {}, kWhite, DrawArrow},
    {"Check", 128, 128, {}, kWhite, DrawCheck},
    {"Cross", 128, 128, {}, kWhite, DrawCross},
    {"Gift", 128, 128, {}, {0.94f, 0.27f, 0.33f, 1}, DrawGift},
    {"Video", 128, 128, {}, {0.22f, 0.80f, 0.42f, 1}, DrawVideo},
    {"Heart", 128, 128, {}, {0.80f, 0.12f, 0.24f, 1}, DrawHeart},
    {"Gun", 128, 128, {}, kWhite, DrawGun},
    {"ButtonGreen", 128, 128, {48, 48, 48, 48}, {0.16f, 0.58f, 0.30f, 1}, DrawButtonGreen},
    {"ButtonGrey", 128, 128, {48, 48, 48, 48}, {0.52f, 0.55f, 0.62f, 1}, DrawButtonGrey},
    {"WeaponPistol", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponPistol},
    {"WeaponRevolver", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponRevolver},
    {"WeaponUzi", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponUzi},
    {"WeaponShotgun", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponShotgun},
    {"WeaponTaser", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponTaser},
    {"WeaponAssaultRifle", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponAssaultRifle},
    {"WeaponPaintballGun", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponPaintballGun},
    {"WeaponSniper", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponSniper},
    {"WeaponLMG", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponLMG},
    {"WeaponFlameThrower", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponFlameThrower},
    {"WeaponGrenadeLauncher", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponGrenadeLauncher},
    {"WeaponLazerGun", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponLazerGun},
    {"WeaponHaloGun", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponHaloGun},
    {"WeaponRocketLauncher", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponRocketLauncher},
    {"WeaponMinigun", kWeaponWidth, kWeaponHeight, {}, kWhite, DrawWeaponMinigun},
};

// The position in this list is the index that Inline takes. Adding at the end keeps the existing
// indices; a name without a sprite keeps its position and yields null.
constexpr const char* kInline[] = {"Money", "Video", "Star", "Heart", "Gift", "Lock", "Check", "Cross",
                                   "Play",  "Gun",   "Gear", "Arrow", "Hand", "Sound", "SoundOff", "Vibration",
                                   "VibrationOff"};

// Taller than wide: the weapon pictures take the upper rows.
constexpr int kAtlasWidth = 1024;
// With the present table the last shelf starts at y = 1708 and ends at 1884. Weapon pictures go
// two to a shelf and the last shelf has its two, so one more would need 1892 + 176 + 4 = 2072 rows
// and not fit.
constexpr int kAtlasHeight = 2048;
// Left free on all sides of a picture, which puts neighbours 8 pixels apart, so that filtered
// sampling at an edge does not pick up the next picture.
constexpr int kPadding = 4;

}  // namespace

// Built at the first call, which paints the whole table and so costs time then; later calls return
// the same object. The language makes this first construction safe between threads.
SpriteAtlas& SpriteAtlas::Default() {
  static SpriteAtlas atlas;
  return atlas;
}

SpriteAtlas::SpriteAtlas() : texture_(std::make_unique<Texture>(kAtlasWidth, kAtlasHeight)) {
  // Shelves from the bottom-left corner.
  int x = kPadding, y = kPadding, rowHeight = 0;
  for (const Recipe& r : kRecipes) {
    // The first shelf takes the pictures up to Star: Gear would need 956 + 128 + 4 = 1088 columns,
    // so it starts the next one at y = 4 + 136 + 8 = 148, 136 being the height of Pill.
    if (x + r.width + kPadding > kAtlasWidth) {
      x = kPadding;
      y += rowHeight + 2 * kPadding;
      rowHeight = 0;
    }
    // CopyTo does not check bounds, so this test must come before painting. x stays where it is
    // after a skip, and a lower picture further on may still find room.
    if (y + r.height + kPadding > kAtlasHeight) {
      Log::Error(std::string("sprite atlas: no room left for \"") + r.name +
                 "\"; images drawing it show a plain rectangle");
      continue;
    }
    Paint paint(r.width, r.height, r.base);
    r.draw(paint);
    paint.CopyTo(*texture_, x, y);
    Sprite s;
    s.name = r.name;
    s.x = x;
    s.y = y;
    s.width = r.width;
    s.height = r.height;
    s.border = r.border;
    const float invW = 1.0f / float(kAtlasWidth), invH = 1.0f / float(kAtlasHeight);
    // The corners are the outer edges of the picture and not pixel centres: Square at {4, 4} gets
    // 4/1024 to 36/1024 across and 4/2048 to 36/2048 up.
    s.uvMin = {float(x) * invW, float(y) * invH};
    s.uvMax = {float(x + r.width) * invW, float(y + r.height) * invH};
    sprites_.push_back(s);
    x += r.width + 2 * kPadding;
    rowHeight = std::max(rowHeight, r.height);
  }
  const Sprite* square = Find("Square");
  // The middle of Square, 16 pixels from its edges, so that sampling there reads plain white even
  // with filtering.
  whiteUv_ = (square->uvMin + square->uvMax) * 0.5f;
  for (const char* name : kInline) {
    const Sprite* s = Find(name);
    // Stored as a position and not as a pointer; -1 marks a name that has no sprite. This must
    // wait until the loop above is done, since push_back may move the sprites.
    inline_.push_back(s ? int(s - sprites_.data()) : -1);
  }
  // Comes after the last pixel has been written, once for the whole atlas.
  texture_->MarkChanged();
}

// Compares the names one by one, with case. The pointer leads into sprites_, so it is good as long
// as the atlas lives and nothing is added to the list.
const Sprite* SpriteAtlas::Find(std::string_view name) const {
  for (const Sprite& s : sprites_)
    if (s.name == name) return &s;
  return nullptr;
}

// An index out of range and a listed name without a sprite both give null, so callers need a
// single test.
const Sprite* SpriteAtlas::Inline(int index) const {
  if (index < 0 || index >= int(inline_.size()) || inline_[size_t(index)] < 0) return nullptr;
  return &sprites_[size_t(inline_[size_t(index)])];
}

std::span<const char* const> SpriteAtlas::InlineNames() { return kInline; }

// Answers from the recipe table without painting anything. It says that a picture is defined,
// whereas Find tells whether it was given a place.
bool SpriteAtlas::Has(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return true;
  return false;
}

// In table order. The views point to string literals, so they outlast the returned vector.
std::vector<std::string_view> SpriteAtlas::Names() {
  std::vector<std::string_view> names;
  for (const Recipe& r : kRecipes) names.emplace_back(r.name);
  return names;
}

}  // namespace rs
