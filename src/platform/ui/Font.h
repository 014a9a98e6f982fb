#pragma once
// A font as text uses it: metrics in em units (1 = the font size) and glyph
// images drawn at a ladder of pixel sizes into a growing atlas, so that text is
// sharp at any screen size while a size tween does not fill the atlas with every
// size in between. The game's font is the "fontFile" setting (the CJK font of
// the distribution by default); when it cannot be opened, one error line is
// logged and texts draw nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/math/Math.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/GlyphAtlas.h"

namespace rs {

class Texture;

/// A glyph image in the atlas, placed from the pen on the baseline, in pixels
/// at the size it was drawn at (y up).
struct AtlasGlyph {
  const Texture* texture = nullptr;  ///< nullptr: nothing to draw (a space)
  Vector2 uvMin, uvMax;
  float left = 0, bottom = 0, width = 0, height = 0;
  int size = 0;  ///< the pixel size it was drawn at
};

class Font {
 public:
  /// Opens a font file (an error line when it cannot; the font is then not valid).
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The game's font, opened from the settings on first use.
  static Font& Default();
  /// Forgets the game's font; the next Default() opens the settings' file again.
  static void ResetDefault();

  bool valid() const { return face_ != nullptr; }
  const std::string& path() const { return path_; }
  /// Line metrics in em units (see FontFace).
  float ascender() const;
  float descender() const;
  float lineHeight() const;

  /// Metrics of a code point (cached). A code point the font lacks shows as a
  /// box (or '?'): `drawn` tells which one.
  struct CharInfo {
    GlyphMetrics metrics;
    char32_t drawn = 0;
  };
  const CharInfo& Char(char32_t codePoint, bool bold);
  /// Kerning between two code points, em units.
  float Kerning(char32_t left, char32_t right);

  /// The pixel size glyphs are drawn at for text shown at `pixelSize`: the next
  /// step of the ladder at or above it (the largest step for larger text).
  static int StepFor(float pixelSize);
  /// The glyph image of a code point at a ladder step, drawn on first use. The
  /// returned value is a copy: the atlas may start over (see atlasGeneration).
  bool Glyph(char32_t codePoint, int step, bool bold, AtlasGlyph& out);
  /// Changes when the atlas starts over: glyphs fetched before are stale.
  uint32_t atlasGeneration() const { return atlas_.generation(); }
  const GlyphAtlas& atlas() const { return atlas_; }

 private:
  std::string path_;
  std::unique_ptr<FontFace> face_;
  std::unordered_map<uint32_t, CharInfo> chars_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  GlyphAtlas atlas_;
};

}  // namespace rs
