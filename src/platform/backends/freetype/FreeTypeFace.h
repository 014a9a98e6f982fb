#pragma once
// A font face read by FreeType: metrics without hinting (so that they scale
// linearly with size), glyph images anti-aliased, bold by emboldening outlines.
#include <memory>
#include <string>

#include "platform/ui/FontFace.h"

namespace rs {

class FreeTypeFace : public FontFace {
 public:
  /// Opens the first face of a font file (.ttf, .otf, .ttc).
  static std::unique_ptr<FontFace> Open(const std::string& path, std::string& error);
  ~FreeTypeFace() override;

  float ascender() const override { return ascender_; }
  float descender() const override { return descender_; }
  float lineHeight() const override { return lineHeight_; }
  GlyphMetrics Metrics(char32_t codePoint, bool bold) override;
  float Kerning(char32_t left, char32_t right) override;
  bool Rasterize(char32_t codePoint, int pixelSize, bool bold, GlyphBitmap& out) override;

 private:
  struct Handles;
  explicit FreeTypeFace(std::unique_ptr<Handles> h);
  bool Load(char32_t codePoint, int pixelSize, bool bold);
  std::unique_ptr<Handles> h_;
  float ascender_ = 0.8f, descender_ = -0.2f, lineHeight_ = 1.2f;
};

}  // namespace rs
