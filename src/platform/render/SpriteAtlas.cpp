#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace rs {

namespace {

// ---------------------------------------------------------------- shapes
// Signed distances in pixels (negative inside), y up.

using Sdf = std::function<float(Vector2)>;

float Len(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vector2 Abs(Vector2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }
Vector2 Max0(Vector2 v) { return {std::max(v.x, 0.0f), std::max(v.y, 0.0f)}; }

Vector2 Rotate(Vector2 p, float deg) {
  const float a = deg * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float Circle(Vector2 p, Vector2 c, float r) { return Len(p - c) - r; }

float Ring(Vector2 p, Vector2 c, float r, float halfThickness) { return std::fabs(Len(p - c) - r) - halfThickness; }

// A rounded box: centre, half size, corner radius, turned by `deg` about its centre.
float Box(Vector2 p, Vector2 c, Vector2 half, float radius, float deg = 0) {
  Vector2 q = Rotate(p - c, -deg);
  q = Abs(q) - half + Vector2{radius, radius};
  return Len(Max0(q)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A capsule from a to b.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
  const Vector2 pa = p - a, ba = b - a;
  const float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(1e-6f, Vector2::Dot(ba, ba)));
  return Len(pa - ba * h) - r;
}

// Exact distance to a closed polygon (any winding).
float Polygon(Vector2 p, std::span<const Vector2> v) {
  float d = Vector2::Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vector2 e = v[j] - v[i], w = p - v[i];
    const Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
    d = std::min(d, Vector2::Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A heart of unit height with its point at the origin.
float HeartUnit(Vector2 p) {
  p.x = std::fabs(p.x);
  auto dot2 = [](Vector2 v) { return v.x * v.x + v.y * v.y; };
  if (p.y + p.x > 1.0f) return std::sqrt(dot2(p - Vector2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4.0f;
  const float a = dot2(p - Vector2{0.0f, 1.0f});
  const float m = 0.5f * std::max(p.x + p.y, 0.0f);
  const float b = dot2(p - Vector2{m, m});
  return std::sqrt(std::min(a, b)) * (p.x - p.y > 0 ? 1.0f : -1.0f);
}

float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }
float Intersect(float a, float b) { return std::max(a, b); }

// A star with `points` tips.
std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int points, float turnDeg = 90) {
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
  Paint(int w, int h, Color base) : w_(w), h_(h), px_(size_t(w) * size_t(h), Color{base.r, base.g, base.b, 0}) {}

  // Covers the shape (anti-aliased over one pixel) with a colour.
  void Fill(const Sdf& shape, Color c) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const float cov = Mathf::Clamp01(0.5f - shape({float(x) + 0.5f, float(y) + 0.5f}));
        if (cov > 0) Over(px_[size_t(y) * size_t(w_) + size_t(x)], c, cov);
      }
  }
  // A colour per pixel (gradients).
  void FillWith(const std::function<Color(Vector2)>& colour) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) px_[size_t(y) * size_t(w_) + size_t(x)] = colour({float(x) + 0.5f, float(y) + 0.5f});
  }
  // The shape with an outline of `width` pixels around it.
  void Outlined(const Sdf& shape, Color fill, Color outline, float width) {
    Fill([&](Vector2 p) { return shape(p) - width; }, outline);
    Fill(shape, fill);
  }

  void CopyTo(Texture& t, int x0, int y0) const {
    auto& out = t.pixels();
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const Color& c = px_[size_t(y) * size_t(w_) + size_t(x)];
        uint8_t* d = out.data() + (size_t(y0 + y) * size_t(t.width()) + size_t(x0 + x)) * 4;
        d[0] = uint8_t(Mathf::Clamp01(c.r) * 255.0f + 0.5f);
        d[1] = uint8_t(Mathf::Clamp01(c.g) * 255.0f + 0.5f);
        d[2] = uint8_t(Mathf::Clamp01(c.b) * 255.0f + 0.5f);
        d[3] = uint8_t(Mathf::Clamp01(c.a) * 255.0f + 0.5f);
      }
  }

 private:
  static void Over(Color& d, Color s, float cov) {
    const float sa = s.a * cov;
    const float oa = sa + d.a * (1.0f - sa);
    if (oa <= 0) return;
    const float k = d.a * (1.0f - sa);
    d = {(s.r * sa + d.r * k) / oa, (s.g * sa + d.g * k) / oa, (s.b * sa + d.b * k) / oa, oa};
  }
  int w_, h_;
  std::vector<Color> px_;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kOutlineGrey{0.22f, 0.24f, 0.30f, 1};

struct Recipe {
  const char* name;
  int width, height;
  Vector4 border;
  Color base;  // colour of the clear pixels around the shape (no dark fringes when sampled)
  void (*draw)(Paint&);
};

void DrawCircle(Paint& p) { p.Fill([](Vector2 q) { return Circle(q, {64, 64}, 62); }, kWhite); }
void DrawRing(Paint& p) { p.Fill([](Vector2 q) { return Ring(q, {64, 64}, 53, 9); }, kWhite); }
void DrawSquare(Paint& p) { p.Fill([](Vector2) { return -10.0f; }, kWhite); }
void DrawGradient(Paint& p) {
  p.FillWith([](Vector2 q) { return Color{1, 1, 1, Mathf::Clamp01((q.y - 0.5f) / 127.0f)}; });
}
// The panels' backdrop: deep blue, a little lighter and clearer toward the middle.
void DrawBackdrop(Paint& p) {
  p.FillWith([](Vector2 q) {
    const float t = std::abs(q.y - 64.0f) / 64.0f;  // 0 in the middle, 1 at the edges
    return Color{0.04f + 0.05f * (1 - t), 0.05f + 0.07f * (1 - t), 0.14f + 0.10f * (1 - t), 1.0f};
  });
}
void DrawRoundedPanel(Paint& p) { p.Fill([](Vector2 q) { return Box(q, {64, 64}, {63, 63}, 40); }, kWhite); }
void DrawPill(Paint& p) {
  // A darker lower lip under the face: the classic pressable button.
  p.Fill([](Vector2 q) { return Box(q, {80, 68}, {79, 67}, 64); }, {0.78f, 0.78f, 0.80f, 1});
  p.Fill([](Vector2 q) { return Box(q, {80, 73}, {79, 62}, 60); }, kWhite);
}

void DrawMoney(Paint& p) {
  p.Fill([](Vector2 q) { return Circle(q, {64, 62}, 60); }, {0.78f, 0.46f, 0.04f, 1});
  p.Fill([](Vector2 q) { return Circle(q, {64, 66}, 56); }, {0.96f, 0.62f, 0.08f, 1});
  p.Fill([](Vector2 q) { return Circle(q, {64, 66}, 47); }, {1.0f, 0.80f, 0.18f, 1});
  p.Fill([](Vector2 q) { return Ring(q, {64, 66}, 38, 2.5f); }, {0.93f, 0.62f, 0.08f, 1});
  const auto star = StarPoints({64, 64}, 27, 12, 5);
  p.Fill([&](Vector2 q) { return Polygon(q, star) - 2; }, {0.94f, 0.60f, 0.06f, 1});
  // A shine across the upper left.
  p.Fill([](Vector2 q) { return Intersect(Ring(q, {64, 66}, 43, 3), Box(q, {40, 90}, {22, 22}, 0, 45)); },
         {1, 1, 1, 0.75f});
}

void DrawStar(Paint& p) {
  const auto star = StarPoints({64, 60}, 56, 25, 5);
  p.Outlined([&](Vector2 q) { return Polygon(q, star) - 3; }, {1.0f, 0.84f, 0.16f, 1}, {0.93f, 0.50f, 0.05f, 1}, 5);
  const auto shine = StarPoints({64, 60}, 38, 17, 5);
  p.Fill([&](Vector2 q) { return Intersect(Polygon(q, shine) - 2, -(q.y - 66)); }, {1, 0.95f, 0.55f, 0.8f});
}

void DrawGear(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        float d = Circle(q, {64, 64}, 40);
        for (int i = 0; i < 8; ++i) {
          const float a = float(i) * 45.0f;
          const Vector2 c = Vector2{64, 64} + Rotate({47, 0}, a);
          d = Union(d, Box(q, c, {12, 10}, 3, a));
        }
        return Cut(d, Circle(q, {64, 64}, 17));
      },
      kWhite);
}

void DrawPlay(Paint& p) {
  const std::array<Vector2, 3> tri = {Vector2{38, 26}, Vector2{38, 102}, Vector2{104, 64}};
  p.Fill([&](Vector2 q) { return Polygon(q, tri) - 6; }, kWhite);
}

void DrawLock(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        const float body = Box(q, {64, 44}, {42, 34}, 10);
        const float arch = Intersect(Ring(q, {64, 80}, 25, 7), -(q.y - 80));
        const float legs = Union(Segment(q, {39, 80}, {39, 66}, 7), Segment(q, {89, 80}, {89, 66}, 7));
        const float hole = Union(Circle(q, {64, 50}, 9), Box(q, {64, 38}, {4, 10}, 2));
        return Union(Cut(body, hole), Union(arch, legs));
      },
      kWhite);
}

float Speaker(Vector2 q, float x) {
  const std::array<Vector2, 6> v = {Vector2{x, 48}, Vector2{x + 18, 48}, Vector2{x + 42, 26},
                                    Vector2{x + 42, 102}, Vector2{x + 18, 80}, Vector2{x, 80}};
  return Polygon(q, v) - 3;
}

void DrawSound(Paint& p) {
  p.Fill(
      [](Vector2 q) {
        const std::array<Vector2, 3> wedge = {Vector2{60, 64}, Vector2{140, 140}, Vector2{140, -12}};
        const float waves = Intersect(Union(Ring(q, {60, 64}, 24, 5), Ring(q, {60, 64}, 42, 5)), Polygon(q, wedge));
        return Union(Speaker(q, 14), waves);
      },
      kWhite);
}

void DrawSoundOff(Paint& p) {
  p.Fill(
      [](Vector2 q) {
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
        return Union(Cut(Union(phone, button), gap), slash);
      },
      kWhite);
}

// A square button face over a darker lip, in its own colours, for Sliced images.
void DrawButtonFace(Paint& p, Color lip, Color face, Color shine) {
  p.Fill([](Vector2 q) { return Box(q, {64, 64}, {62, 62}, 40); }, lip);
  p.Fill([](Vector2 q) { return Box(q, {64, 70}, {62, 56}, 38); }, face);
  p.Fill([](Vector2 q) { return Box(q, {64, 104}, {44, 8}, 8); }, shine);
}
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
  p.Outlined(hand, kWhite, kOutlineGrey, 5);
  // Knuckle creases.
  p.Fill([](Vector2 q) { return Union(Segment(q, {70, 52}, {70, 68}, 2), Segment(q, {84, 50}, {84, 64}, 2)); },
         {0.70f, 0.72f, 0.78f, 1});
}

void DrawArrow(Paint& p) {
  const std::array<Vector2, 3> head = {Vector2{66, 24}, Vector2{110, 64}, Vector2{66, 104}};
  p.Fill([&](Vector2 q) { return Union(Box(q, {46, 64}, {30, 13}, 4), Polygon(q, head) - 4); }, kWhite);
}

void DrawCheck(Paint& p) {
  p.Fill([](Vector2 q) { return Union(Segment(q, {26, 66}, {52, 40}, 11), Segment(q, {52, 40}, {102, 94}, 11)); },
         kWhite);
}

void DrawCross(Paint& p) {
  p.Fill([](Vector2 q) { return Union(Segment(q, {32, 32}, {96, 96}, 11), Segment(q, {32, 96}, {96, 32}, 11)); },
         kWhite);
}

void DrawGift(Paint& p) {
  const Color ribbon{1.0f, 0.84f, 0.22f, 1};
  p.Fill([](Vector2 q) { return Union(Ring(q, {48, 100}, 13, 5), Ring(q, {80, 100}, 13, 5)); }, ribbon);
  p.Fill([](Vector2 q) { return Box(q, {64, 44}, {44, 36}, 6); }, {0.94f, 0.27f, 0.33f, 1});
  p.Fill([](Vector2 q) { return Box(q, {64, 82}, {52, 12}, 5); }, {0.82f, 0.16f, 0.25f, 1});
  p.Fill([](Vector2 q) { return Box(q, {64, 56}, {9, 45}, 2); }, ribbon);
  p.Fill([](Vector2 q) { return Circle(q, {64, 96}, 8); }, ribbon);
}

void DrawVideo(Paint& p) {
  p.Fill([](Vector2 q) { return Box(q, {64, 62}, {62, 46}, 18); }, {0.12f, 0.62f, 0.30f, 1});
  p.Fill([](Vector2 q) { return Box(q, {64, 66}, {62, 42}, 18); }, {0.22f, 0.80f, 0.42f, 1});
  const std::array<Vector2, 3> tri = {Vector2{50, 42}, Vector2{50, 90}, Vector2{90, 66}};
  p.Fill([&](Vector2 q) { return Polygon(q, tri) - 4; }, kWhite);
}

void DrawHeart(Paint& p) {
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
};

constexpr const char* kInline[] = {"Money", "Video", "Star", "Heart", "Gift", "Lock", "Check", "Cross",
                                   "Play",  "Gun",   "Gear", "Arrow", "Hand", "Sound", "SoundOff", "Vibration",
                                   "VibrationOff"};

constexpr int kAtlasSize = 1024;
constexpr int kPadding = 4;

}  // namespace

SpriteAtlas& SpriteAtlas::Default() {
  static SpriteAtlas atlas;
  return atlas;
}

SpriteAtlas::SpriteAtlas() : texture_(std::make_unique<Texture>(kAtlasSize, kAtlasSize)) {
  // Shelves from the bottom-left corner.
  int x = kPadding, y = kPadding, rowHeight = 0;
  for (const Recipe& r : kRecipes) {
    if (x + r.width + kPadding > kAtlasSize) {
      x = kPadding;
      y += rowHeight + 2 * kPadding;
      rowHeight = 0;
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
    const float inv = 1.0f / float(kAtlasSize);
    s.uvMin = {float(x) * inv, float(y) * inv};
    s.uvMax = {float(x + r.width) * inv, float(y + r.height) * inv};
    sprites_.push_back(s);
    x += r.width + 2 * kPadding;
    rowHeight = std::max(rowHeight, r.height);
  }
  const Sprite* square = Find("Square");
  whiteUv_ = (square->uvMin + square->uvMax) * 0.5f;
  for (const char* name : kInline) {
    const Sprite* s = Find(name);
    inline_.push_back(s ? int(s - sprites_.data()) : -1);
  }
  texture_->MarkChanged();
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  for (const Sprite& s : sprites_)
    if (s.name == name) return &s;
  return nullptr;
}

const Sprite* SpriteAtlas::Inline(int index) const {
  if (index < 0 || index >= int(inline_.size()) || inline_[size_t(index)] < 0) return nullptr;
  return &sprites_[size_t(inline_[size_t(index)])];
}

std::span<const char* const> SpriteAtlas::InlineNames() { return kInline; }

bool SpriteAtlas::Has(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return true;
  return false;
}

std::vector<std::string_view> SpriteAtlas::Names() {
  std::vector<std::string_view> names;
  for (const Recipe& r : kRecipes) names.emplace_back(r.name);
  return names;
}

}  // namespace rs
