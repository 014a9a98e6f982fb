/*
 * Reads glyph outlines through FreeType and turns them into size-independent metrics and coverage
 * bitmaps. Open creates the library and face handles and hands them to the object, which owns them
 * from then on. Metrics and Rasterize both go through Load, which leaves the glyph in the face's
 * single glyph slot. Each Load overwrites that slot, so results are copied out before the next
 * one.
 */
#include "platform/backends/freetype/FreeTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

namespace rs {

namespace {
// Metrics are read at one large size; without hinting they scale linearly.
constexpr int kMetricsSize = 256;
// Emboldening strength as a fraction of the pixel size.
constexpr int kBoldDivisor = 18;

// The initializer runs during static initialization and registers Open as the font loader; the
// comma expression only supplies a value for the constant.
[[maybe_unused]] const bool kInstalled = (FontFace::SetLoader(&FreeTypeFace::Open), true);
}  // namespace

struct FreeTypeFace::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int size = 0;
  // The face goes first: FT_Done_FreeType also destroys the faces of its library, so the other
  // order would release the face twice.
  ~Handles() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FreeTypeFace::FreeTypeFace(std::unique_ptr<Handles> h) : h_(std::move(h)) {
  const FT_Face f = h_->face;
  const float em = float(f->units_per_EM > 0 ? f->units_per_EM : 2048);
  // Fonts with both values zero keep the defaults from the header. Otherwise font units become
  // fractions of the em: 800 of 1000 gives 0.8.
  if (f->ascender != 0 || f->descender != 0) {
    ascender_ = float(f->ascender) / em;
    descender_ = float(f->descender) / em;
    lineHeight_ = std::max(float(f->height) / em, ascender_ - descender_);
  }
}

FreeTypeFace::~FreeTypeFace() = default;

std::unique_ptr<FontFace> FreeTypeFace::Open(const std::string& path, std::string& error) {
  auto h = std::make_unique<Handles>();
  if (FT_Init_FreeType(&h->library) != 0) {
    error = "FreeType did not start";
    return nullptr;
  }
  if (const FT_Error e = FT_New_Face(h->library, path.c_str(), 0, &h->face); e != 0) {
    // Keeps the destructor of Handles from releasing a face that was not opened.
    h->face = nullptr;
    error = e == FT_Err_Cannot_Open_Resource ? "cannot open the file" : "not a font file FreeType can read";
    return nullptr;
  }
  // Load accepts only outlines, so a bitmap-only font would have no usable glyph.
  if (!FT_IS_SCALABLE(h->face)) {
    error = "not a scalable font";
    return nullptr;
  }
  FT_Select_Charmap(h->face, FT_ENCODING_UNICODE);
  return std::unique_ptr<FontFace>(new FreeTypeFace(std::move(h)));
}

bool FreeTypeFace::Load(char32_t cp, int pixelSize, bool bold) {
  FT_Face f = h_->face;
  const FT_UInt index = FT_Get_Char_Index(f, FT_ULong(cp));
  // Index 0 is the font's missing-glyph box; failing here lets the caller tell that the character
  // is absent.
  if (index == 0) return false;
  // The size stays set on the face, so it is changed only when the request differs from the last
  // one.
  if (h_->size != pixelSize) {
    if (FT_Set_Pixel_Sizes(f, 0, FT_UInt(pixelSize)) != 0) return false;
    h_->size = pixelSize;
  }
  if (FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (bold) {
    // Outline units are 1/64 pixel: at 36 pixels the strength is 36 * 64 / 18 = 128 units, or 2
    // pixels.
    const FT_Pos strength = FT_Pos(pixelSize) * 64 / kBoldDivisor;
    FT_Outline_Embolden(&f->glyph->outline, strength);
    // Emboldening grows the outline on both sides; keep the ink on the pen's side.
    FT_Outline_Translate(&f->glyph->outline, strength / 2, 0);
    // The advance grows by the same strength, so bold letters do not crowd each other.
    f->glyph->advance.x += strength;
  }
  return true;
}

GlyphMetrics FreeTypeFace::Metrics(char32_t cp, bool bold) {
  GlyphMetrics m;
  if (!Load(cp, kMetricsSize, bold)) return m;
  const FT_GlyphSlot g = h_->face->glyph;
  FT_BBox box;
  FT_Outline_Get_CBox(&g->outline, &box);
  // One em is 64 * 256 = 16384 outline units here, so an advance of 8192 becomes 0.5 em.
  const float scale = 1.0f / (64.0f * float(kMetricsSize));
  m.present = true;
  m.advance = float(g->advance.x) * scale;
  m.left = float(box.xMin) * scale;
  m.bottom = float(box.yMin) * scale;
  m.width = float(box.xMax - box.xMin) * scale;
  m.height = float(box.yMax - box.yMin) * scale;
  return m;
}

float FreeTypeFace::Kerning(char32_t left, char32_t right) {
  FT_Face f = h_->face;
  if (!FT_HAS_KERNING(f)) return 0.0f;
  const FT_UInt a = FT_Get_Char_Index(f, FT_ULong(left)), b = FT_Get_Char_Index(f, FT_ULong(right));
  if (a == 0 || b == 0) return 0.0f;
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(f, a, b, FT_KERNING_UNSCALED, &k) != 0) return 0.0f;
  // Unscaled kerning is in font units, so -50 in a 1000-unit em becomes -0.05 em.
  return float(k.x) / float(f->units_per_EM);
}

bool FreeTypeFace::Rasterize(char32_t cp, int pixelSize, bool bold, GlyphBitmap& out) {
  out = GlyphBitmap{};
  if (pixelSize <= 0 || !Load(cp, pixelSize, bold)) return false;
  FT_GlyphSlot g = h_->face->glyph;
  if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& b = g->bitmap;
  out.width = int(b.width);
  out.height = int(b.rows);
  out.left = g->bitmap_left;
  out.top = g->bitmap_top;
  out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
  for (int y = 0; y < out.height; ++y) {
    // Rows in FreeType's bitmap lie pitch bytes apart, which can be more than the width, while the
    // output is packed; each pixel is one byte of coverage.
    const unsigned char* row = b.buffer + std::ptrdiff_t(y) * b.pitch;
    std::memcpy(out.coverage.data() + size_t(y) * size_t(out.width), row, size_t(out.width));
  }
  return true;
}

}  // namespace rs
