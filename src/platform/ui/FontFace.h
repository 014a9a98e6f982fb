#pragma once
// The seam between the engine's text and a font rasteriser. A backend (FreeType)
// installs a loader at start-up; the engine asks it for metrics in em units
// (1 = the font size) and for glyph coverage images at pixel sizes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rs {

/// Where a glyph sits and how far it moves the pen, in em units, y up from the baseline.
struct GlyphMetrics {
  float advance = 0;
  float left = 0, bottom = 0, width = 0, height = 0;  ///< ink box
  bool present = false;  ///< false: the font has no glyph for the code point
};

/// A glyph's coverage image (0..255 per pixel), rows top to bottom.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;  ///< pixels from the pen to the image's left edge
  int top = 0;   ///< pixels from the baseline up to the image's top row
  std::vector<uint8_t> coverage;
};

class FontFace {
 public:
  virtual ~FontFace() = default;
  /// Line metrics in em units: ascender above the baseline (positive), descender
  /// below it (negative), and the distance between baselines.
  virtual float ascender() const = 0;
  virtual float descender() const = 0;
  virtual float lineHeight() const = 0;
  /// Metrics of a code point, regular or emboldened.
  virtual GlyphMetrics Metrics(char32_t codePoint, bool bold) = 0;
  /// Extra advance between two code points, em units (usually 0 or negative).
  virtual float Kerning(char32_t left, char32_t right) = 0;
  /// Renders a code point at a pixel size; false when it cannot.
  virtual bool Rasterize(char32_t codePoint, int pixelSize, bool bold, GlyphBitmap& out) = 0;

  /// Opens a font file; nullptr and a reason in `error` when it cannot.
  using Loader = std::unique_ptr<FontFace> (*)(const std::string& path, std::string& error);
  /// Installed by the rasteriser backend (a static registrar).
  static void SetLoader(Loader loader);
  static Loader loader();
};

}  // namespace rs
