/*
 * Serves texts with glyph metrics and images, cached by code point and weight, images also by
 * pixel step. Char settles which code point stands in for a missing one; Glyph rasterises on first
 * use, packs the result into the atlas and turns its slot into texture coordinates and pen
 * offsets. Without a face, line metrics are fixed values and Glyph returns false.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <array>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"

namespace rs {

namespace {
// Pixel sizes glyphs are drawn at; a text picks the step at or above its size.
constexpr std::array<int, 19> kSteps = {10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 256};
constexpr int kPadding = 2;
constexpr char32_t kMissingBox = 0x25A1;

std::unique_ptr<Font>& DefaultSlot() {
  static std::unique_ptr<Font> font;
  return font;
}
}  // namespace

Font::Font(const std::string& path) : path_(path) {
  FontFace::Loader load = FontFace::loader();
  std::string error;
  if (!load) error = "no font rasteriser is linked in";
  else face_ = load(path, error);
  if (!face_) Log::Error("font: " + path + ": " + error + "; texts are not drawn");
}

Font::~Font() = default;

Font& Font::Default() {
  std::unique_ptr<Font>& slot = DefaultSlot();
  if (!slot) {
    std::string path = Settings::Current().fontFile;
    if (!path.empty() && path[0] != '/') path = Paths::InAssets(path);
    slot = std::make_unique<Font>(path);
  }
  return *slot;
}

// Destroys the font, so references taken from Default() earlier dangle.
void Font::ResetDefault() { DefaultSlot().reset(); }

float Font::ascender() const { return face_ ? face_->ascender() : 0.8f; }
float Font::descender() const { return face_ ? face_->descender() : -0.2f; }
float Font::lineHeight() const { return face_ ? face_->lineHeight() : 1.2f; }

const Font::CharInfo& Font::Char(char32_t cp, bool bold) {
  // Unicode stops at 0x10FFFF, so bit 31 is free to keep bold apart from regular.
  const uint32_t key = uint32_t(cp) | (bold ? 0x80000000u : 0u);
  if (auto it = chars_.find(key); it != chars_.end()) return it->second;
  CharInfo info;
  if (face_) {
    // If even '?' is absent, its metrics and code point are what stays in `info`.
    for (char32_t candidate : {cp, kMissingBox, char32_t('?')}) {
      info.metrics = face_->Metrics(candidate, bold);
      info.drawn = candidate;
      if (info.metrics.present) break;
    }
  }
  return chars_.emplace(key, info).first->second;
}

float Font::Kerning(char32_t left, char32_t right) { return face_ ? face_->Kerning(left, right) : 0.0f; }

// 17 gives 20, 20 stays 20, and 300 gives 256.
int Font::StepFor(float pixelSize) {
  for (int s : kSteps)
    if (float(s) >= pixelSize) return s;
  return kSteps.back();
}

bool Font::Glyph(char32_t cp, int step, bool bold, AtlasGlyph& out) {
  if (!face_) return false;
  // The largest step, 256, reaches bit 40, clear of the bold flag at bit 48.
  const uint64_t key = uint64_t(cp) | (uint64_t(step) << 32) | (bold ? (1ull << 48) : 0ull);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    out = it->second;
    return true;
  }
  GlyphBitmap bmp;
  AtlasGlyph g;
  g.size = step;
  if (face_->Rasterize(cp, step, bold, bmp) && bmp.width > 0 && bmp.height > 0) {
    GlyphAtlas::Slot slot;
    if (!atlas_.Add(bmp.width, bmp.height, bmp.coverage.data(), kPadding, slot)) {
      // Every page is full: start over with only what is drawn from now on.
      atlas_.Clear();
      // Cached entries point at rectangles in the wiped pages; if kept, they would show other
      // glyphs' pixels.
      glyphs_.clear();
      if (!atlas_.Add(bmp.width, bmp.height, bmp.coverage.data(), kPadding, slot)) return false;
    }
    const float inv = 1.0f / float(atlas_.pageSize());
    g.texture = atlas_.page(slot.page);
    g.uvMin = {float(slot.x) * inv, float(slot.y) * inv};
    g.uvMax = {float(slot.x + slot.width) * inv, float(slot.y + slot.height) * inv};
    // The slot includes the border, so the origin moves out by it: a bitmap left of 1 becomes -1.
    g.left = float(bmp.left - kPadding);
    g.bottom = float(bmp.top - bmp.height - kPadding);
    g.width = float(slot.width);
    g.height = float(slot.height);
  }
  // A glyph without ink is stored too, with a null texture, so it is not rasterised again.
  out = glyphs_.emplace(key, g).first->second;
  return true;
}

}  // namespace rs
