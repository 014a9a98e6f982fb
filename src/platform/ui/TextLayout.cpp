/*
 * Takes text from markup to textured rectangles in three cached stages. Parse makes the
 * characters, Layout breaks them into lines and places them, and Resolve fetches their glyphs and
 * sprites as quads. Stamps link the stages: a new parse makes Update lay out again, and a new
 * layout makes Resolve fetch again. Update must run before Draw, since the quads are built from
 * the placed characters. Colours, offsets and scales of single characters are applied while
 * drawing, so animating them repeats none of the stages.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/SpriteAtlas.h"
#include "platform/ui/UiPainter.h"

namespace rs {

namespace {

// Inline sprites: their height and drop below the baseline, and the gap after them, in sizes.
constexpr float kSpriteHeight = 1.0f;
// At size 50 a sprite is 50 high and reaches from 8 below the baseline to 42 above it, with 5 of
// gap.
constexpr float kSpriteDrop = -0.16f;
constexpr float kSpriteGap = 0.10f;

// Characters that allow a line break beside them without a space. The ranges take in full-width
// punctuation, which IsClosing and IsOpening then restrict.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that never starts a line, and that never ends one.
bool IsClosing(char32_t c) {
  static constexpr char32_t kClosing[] = {U',', U'.', U'!', U'?', U':', U';', U')', U']', U'}', U'%',
                                          U'，', U'。', U'！', U'？', U'、', U'：', U'；', U'）', U'》', U'」',
                                          U'』', U'】', U'〉', U'…', U'·', U'．', U'］', U'｝', U'～'};
  for (char32_t k : kClosing)
    if (k == c) return true;
  return false;
}
bool IsOpening(char32_t c) {
  static constexpr char32_t kOpening[] = {U'(', U'[', U'{', U'（', U'《', U'「', U'『', U'【', U'〈', U'$'};
  for (char32_t k : kOpening)
    if (k == c) return true;
  return false;
}

bool IsSpace(const RichChar& c) { return c.sprite < 0 && (c.code == ' ' || c.code == '\t' || c.code == 0x3000); }

}  // namespace

// ---------------------------------------------------------------- parsing

void TextLayout::Parse(const std::string& text, const TextStyle& style) {
  // Just the style fields that reach RichText are compared, so a new box or alignment does not
  // parse again.
  if (parsed_ && text == parsedText_ && style.fontSize == parsedStyle_.fontSize &&
      style.richText == parsedStyle_.richText && style.bold == parsedStyle_.bold)
    return;
  // Taken before parsedText_ is overwritten. If the text is the same but richText was switched,
  // the number of characters may differ, which also resets the animations so that the two arrays
  // keep equal length.
  const bool textChanged = !parsed_ || text != parsedText_;
  parsed_ = true;
  parsedText_ = text;
  parsedStyle_ = style;
  RichText::Options o;
  o.fontSize = style.fontSize;
  o.richText = style.richText;
  o.bold = style.bold;
  o.spriteCount = int(SpriteAtlas::InlineNames().size());
  RichText::Parse(text, o, chars_);
  // Character animations belong to the text they were made for.
  if (textChanged || anim_.size() != chars_.size()) anim_.assign(chars_.size(), Anim{});
  // Lets Update notice a parse that one of the per-character calls made in between.
  ++parseStamp_;
}

bool TextLayout::IsVisible(int i) const { return i >= 0 && i < characterCount() && chars_[size_t(i)].visible(); }

// An animation colour wins and is used unchanged. Sprites are white with the label's alpha, and a
// tag's alpha is multiplied by the label's: 0.5 and 0.5 give 0.25.
Color TextLayout::GetColor(int i, Color label) const {
  if (i < 0 || i >= characterCount()) return label;
  const Anim& a = anim_[size_t(i)];
  if (a.hasColor) return a.color;
  const RichChar& c = chars_[size_t(i)];
  if (c.sprite >= 0) return {1, 1, 1, label.a};
  if (c.hasColor) return {c.color.r, c.color.g, c.color.b, c.color.a * label.a};
  return label;
}

void TextLayout::SetColor(int i, Color c) {
  if (i < 0 || i >= characterCount()) return;
  anim_[size_t(i)].color = c;
  anim_[size_t(i)].hasColor = true;
}

Vector2 TextLayout::GetOffset(int i) const { return (i >= 0 && i < characterCount()) ? anim_[size_t(i)].offset : Vector2{}; }

void TextLayout::SetOffset(int i, Vector2 v) {
  if (i >= 0 && i < characterCount()) anim_[size_t(i)].offset = v;
}

float TextLayout::GetScale(int i) const { return (i >= 0 && i < characterCount()) ? anim_[size_t(i)].scale : 1.0f; }

void TextLayout::SetScale(int i, float s) {
  if (i >= 0 && i < characterCount()) anim_[size_t(i)].scale = s;
}

void TextLayout::ResetCharacters() { std::fill(anim_.begin(), anim_.end(), Anim{}); }

// ---------------------------------------------------------------- layout

float TextLayout::LineSize(const Line& line) const {
  float s = 0;
  for (int i = line.start; i < line.end; ++i) s = std::max(s, chars_[size_t(i)].size);
  if (s > 0) return s;
  // An empty line takes the size of the character before it, or the label's.
  if (line.start > 0) return chars_[size_t(line.start) - 1].size;
  return layoutStyle_.fontSize;
}

// Reads scale_ and layoutStyle_, so both must be set before any measuring. Kerning is skipped at a
// line start, where the previous character sits on another line.
float TextLayout::Advance(int i, Font& font, bool lineStart) const {
  const RichChar& c = chars_[size_t(i)];
  if (c.isBreak()) return 0.0f;
  const float size = c.size * scale_;
  float adv = 0.0f;
  if (c.sprite >= 0) {
    const Sprite* s = SpriteAtlas::Default().Inline(c.sprite);
    const float aspect = (s && s->height > 0) ? float(s->width) / float(s->height) : 1.0f;
    // A sprite twice as wide as high takes 40 * (2 + 0.1) = 84 at size 40. An unknown sprite is
    // measured as a square.
    adv = size * (kSpriteHeight * aspect + kSpriteGap);
  } else {
    adv = font.Char(c.code, c.bold).metrics.advance * size;
    if (i > 0 && !lineStart) {
      const RichChar& p = chars_[size_t(i) - 1];
      if (p.sprite < 0 && !p.isBreak()) adv += font.Kerning(p.code, c.code) * size;
    }
  }
  return adv + layoutStyle_.characterSpacing * scale_;
}

float TextLayout::LineGap(float above, float below, Font& font) const {
  // The line above's descent, this line's ascent and the font's gap at the larger
  // size: one line height between lines of one size, no overlap between sizes.
  const float A = font.ascender(), D = font.descender(), L = font.lineHeight();
  // D is negative below the baseline. With A 0.8, D -0.2 and L 1.2, two lines of size 50 give 10 +
  // 40 + 10 = 60; a line of 100 below one of 50 gives 10 + 80 + 20 = 110.
  const float gap = -D * above + A * below + (L - (A - D)) * std::max(above, below);
  return gap * layoutStyle_.lineSpacing;
}

// The order of the tests matters: a space always allows a break, then the punctuation rules forbid
// some, and what is left may break beside a wide character or sprite. Two Latin letters never part
// here.
bool TextLayout::CanBreakAfter(int i) const {
  const RichChar& c = chars_[size_t(i)];
  if (size_t(i) + 1 >= chars_.size()) return true;
  const RichChar& n = chars_[size_t(i) + 1];
  if (IsSpace(c)) return true;
  if (n.sprite < 0 && IsClosing(n.code)) return false;
  if (c.sprite < 0 && IsOpening(c.code)) return false;
  const bool cWide = c.sprite >= 0 || IsCjk(c.code);
  const bool nWide = n.sprite >= 0 || IsCjk(n.code);
  return cWide || nWide;
}

void TextLayout::BreakLines(float scale, Font& font, std::vector<Line>& lines, Vector2& size, float& oneLineWidth) {
  scale_ = scale;
  lines.clear();
  const TextStyle& st = layoutStyle_;
  // An infinite limit leaves just the line breaks in the text to end a line.
  const float limit = (st.wrap && st.box.x > 0) ? st.box.x : std::numeric_limits<float>::infinity();
  const int n = characterCount();
  int start = 0;
  float widest = 0, hardWidth = 0;
  oneLineWidth = 0;
  while (start < n) {
    float x = 0;
    // lastBreak is the index after the latest character that allows a break; -1 means none so far.
    int lastBreak = -1, end = -1;
    for (int i = start; i < n; ++i) {
      if (chars_[size_t(i)].isBreak()) {
        end = i + 1;
        break;
      }
      const float w = i == start ? Advance(i, font, true) : Advance(i, font, false);
      // The first character is taken however narrow the box is, so each line moves forward and the
      // outer loop ends. Spaces may hang over the edge, and the small margin absorbs rounding.
      if (x + w > limit + 1e-3f && i > start && !IsSpace(chars_[size_t(i)])) {
        // In "hello world" overflowing at the 'r', index 8, lastBreak is 6, so the next line
        // starts at the 'w'. A word too long for a line has no such place and is cut at i.
        end = lastBreak > start ? lastBreak : i;
        break;
      }
      x += w;
      if (CanBreakAfter(i)) lastBreak = i + 1;
    }
    if (end < 0) end = n;
    // The width is measured again below, because x may include characters after the chosen break.
    Line line{start, end, 0};
    // Width without the trailing spaces and break.
    float w = 0, trimmed = 0;
    for (int i = start; i < end; ++i) {
      const RichChar& c = chars_[size_t(i)];
      if (c.isBreak()) break;
      w += i == start ? Advance(i, font, true) : Advance(i, font, false);
      if (!IsSpace(c)) trimmed = w;
    }
    line.width = trimmed;
    widest = std::max(widest, trimmed);
    lines.push_back(line);
    start = end;
  }
  // Text ending in a break gets an empty last line, so "a\n" counts as two lines and is that much
  // higher.
  if (n > 0 && chars_[size_t(n) - 1].isBreak()) lines.push_back({n, n, 0});
  // The width on one line per break (no wrapping), for preferred sizes.
  for (int i = 0; i < n; ++i) {
    if (chars_[size_t(i)].isBreak()) {
      oneLineWidth = std::max(oneLineWidth, hardWidth);
      hardWidth = 0;
      continue;
    }
    hardWidth += Advance(i, font, hardWidth == 0);
  }
  // The last run has no break after it to record its width.
  oneLineWidth = std::max(oneLineWidth, hardWidth);
  // Height of the block of lines.
  float height = 0;
  const float A = font.ascender(), D = font.descender();
  for (size_t k = 0; k < lines.size(); ++k) {
    const float s = LineSize(lines[k]) * scale;
    // The first line adds its ascent and the last its descent: two lines of 50 with A 0.8, D -0.2,
    // L 1.2 and normal spacing make 40 + 60 + 10 = 110.
    height += k == 0 ? A * s : LineGap(LineSize(lines[k - 1]) * scale, s, font);
    if (k + 1 == lines.size()) height -= D * s;
  }
  size = {widest, height};
}

void TextLayout::Update(const std::string& text, const TextStyle& style, Font& font) {
  // Has to come first, as it may raise parseStamp_, which the next test compares.
  Parse(text, style);
  if (laidOut_ && style == layoutStyle_ && layoutFont_ == &font && layoutParse_ == parseStamp_) return;
  laidOut_ = true;
  // Stored before Layout runs, because the measuring methods read layoutStyle_ rather than take a
  // style.
  layoutStyle_ = style;
  layoutFont_ = &font;
  layoutParse_ = parseStamp_;
  Layout(font);
  ++layoutStamp_;
}

void TextLayout::Layout(Font& font) {
  const TextStyle& st = layoutStyle_;
  Vector2 size;
  float oneLine = 0;
  float scale = 1.0f;
  BreakLines(1.0f, font, lines_, size, oneLine);
  // Kept from this unscaled pass, so the preferred width does not depend on best fit.
  preferredWidth_ = oneLine;
  auto fits = [&](Vector2 s) { return s.x <= st.box.x + 1e-3f && s.y <= st.box.y + 1e-3f; };
  // The lower bound below is a scale: a minimum of 10 for a size of 48 gives about 0.21. A minimum
  // above the set size gives 1, so best fit never enlarges text.
  if (st.bestFit && st.box.x > 0 && st.box.y > 0 && st.fontSize > 0 && !fits(size)) {
    // The largest size between the minimum and the set size that fits.
    float lo = std::min(1.0f, std::max(1.0f, st.minFontSize) / st.fontSize), hi = 1.0f;
    BreakLines(lo, font, lines_, size, oneLine);
    // When even the minimum does not fit, the search is skipped and the text overflows at that
    // size.
    if (fits(size)) {
      for (int step = 0; step < 10; ++step) {
        const float mid = 0.5f * (lo + hi);
        BreakLines(mid, font, lines_, size, oneLine);
        // lo is at each step a scale that fits. Ten halvings cut the range by 1024: from 10 to 48
        // the result is within about 0.04 units.
        if (fits(size)) lo = mid;
        else hi = mid;
      }
    }
    scale = lo;
    // The last trial may have used a scale that did not fit, so lines and size are made again for
    // the one chosen.
    BreakLines(scale, font, lines_, size, oneLine);
  }
  scale_ = scale;
  fittedSize_ = st.fontSize * scale;
  textSize_ = size;

  // Place the lines in the box.
  placed_.assign(chars_.size(), Placed{});
  const float A = font.ascender();
  const float boxW = st.box.x, boxH = st.box.y;
  // The value counts row by row, three to a row: 5 gives column 2 and row 1, the right of the
  // middle row.
  const int column = int(st.alignment) % 3, row = int(st.alignment) / 3;  // 0 left/upper .. 2 right/lower
  // y grows upwards from the box's bottom. For text 110 high in a box of 200, top is 200, 155 or
  // 110 for the upper, middle and lower rows.
  float top = row == 0 ? boxH : (row == 1 ? (boxH + size.y) * 0.5f : size.y);
  float baseline = top;
  for (size_t k = 0; k < lines_.size(); ++k) {
    const Line& line = lines_[k];
    const float s = LineSize(line) * scale;
    // The same steps as the height sum in BreakLines; the two must stay alike or the block no
    // longer sits where its size says.
    baseline -= (k == 0) ? A * s : LineGap(LineSize(lines_[k - 1]) * scale, s, font);
    float x = column == 0 ? 0.0f : (column == 1 ? (boxW - line.width) * 0.5f : boxW - line.width);
    for (int i = line.start; i < line.end; ++i) {
      const float adv = i == line.start ? Advance(i, font, true) : Advance(i, font, false);
      placed_[size_t(i)] = {x, baseline, chars_[size_t(i)].size * scale, adv};
      x += adv;
    }
  }
}

Vector2 TextLayout::CharacterPosition(int i) const {
  // Tested against placed_, not chars_: a later parse can change the characters while the
  // positions are still those of the last layout.
  if (i < 0 || size_t(i) >= placed_.size()) return {};
  return {placed_[size_t(i)].x, placed_[size_t(i)].baseline};
}

// ---------------------------------------------------------------- drawing

void TextLayout::Resolve(UiPainter& painter, Font& font) {
  // Quads fetched at a pixel scale of 1 are reused from about 0.77 up to 1.05; beyond that the
  // glyphs are fetched at a new step.
  const float ps = painter.pixelScale();
  // Glyphs stay at their pixel step while the scale wanders a little (size tweens).
  if (quadStamp_ == layoutStamp_ && quadFont_ == &font && quadGeneration_ == font.atlasGeneration() &&
      ps <= quadPixelScale_ * 1.05f && ps >= quadPixelScale_ / 1.3f)
    return;
  quadStamp_ = layoutStamp_;
  quadFont_ = &font;
  quadPixelScale_ = ps;
  quads_.resize(chars_.size());
  const SpriteAtlas& atlas = SpriteAtlas::Default();
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Noted before the loop, because fetching a glyph can itself restart the atlas and leave quads
    // already filled with outdated positions.
    const uint32_t generation = font.atlasGeneration();
    for (size_t i = 0; i < chars_.size(); ++i) {
      const RichChar& c = chars_[i];
      const Placed& p = placed_[i];
      // Spaces, breaks and glyphs the font lacks leave the quad without a texture, which Draw
      // takes as nothing to paint.
      Quad q;
      if (c.sprite >= 0) {
        if (const Sprite* s = atlas.Inline(c.sprite)) {
          const float h = p.size * kSpriteHeight, w = h * float(s->width) / float(std::max(1, s->height));
          q.texture = &atlas.texture();
          // Half the gap goes before the sprite, so it is centred in the room Advance reserved.
          q.min = {p.x + p.size * kSpriteGap * 0.5f, p.baseline + p.size * kSpriteDrop};
          q.max = q.min + Vector2{w, h};
          q.uvMin = s->uvMin;
          q.uvMax = s->uvMax;
        }
      } else if (c.visible() && ps > 0) {
        const Font::CharInfo& info = font.Char(c.code, c.bold);
        AtlasGlyph g;
        if (info.metrics.present && font.Glyph(info.drawn, Font::StepFor(p.size * ps), c.bold, g) && g.texture) {
          // Turns the glyph's raster pixels into canvas units: a glyph made at 64 for a character
          // of size 48 has k = 0.75.
          const float k = p.size / float(g.size);
          q.texture = g.texture;
          q.min = {p.x + g.left * k, p.baseline + g.bottom * k};
          q.max = q.min + Vector2{g.width * k, g.height * k};
          q.uvMin = g.uvMin;
          q.uvMax = g.uvMax;
        }
      }
      quads_[i] = q;
    }
    quadGeneration_ = font.atlasGeneration();
    if (quadGeneration_ == generation) break;  // else the atlas started over midway: fetch again
  }
}

void TextLayout::Draw(UiPainter& painter, Vector2 boxMin, const TextLook& look, Font& font) {
  if (chars_.empty() || painter.pixelScale() <= 0 || !font.valid()) return;
  Resolve(painter, font);
  const Color tint = look.tint;
  auto finalColor = [&](size_t i) {
    Color c = GetColor(int(i), look.color);
    return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
  };
  auto emit = [&](size_t i, Vector2 shift, Color c) {
    const Quad& q = quads_[i];
    const Anim& a = anim_[i];
    const Vector2 centre = (q.min + q.max) * 0.5f;
    const Vector2 o = boxMin + a.offset + shift;
    // Scales about the quad's own centre and then moves it: an edge pair at 10 and 30 with scale
    // 1.5 becomes 5 and 35 before the offset.
    const Vector2 lo = centre + (q.min - centre) * a.scale + o, hi = centre + (q.max - centre) * a.scale + o;
    painter.Rect(lo, hi, q.uvMin, q.uvMax, c, q.texture);
  };
  // The outline of the whole text is painted before any fill, so one character's outline does not
  // cover its neighbour.
  if (look.outlineWidth > 0) {
    // One over the square root of two, which makes the diagonal copies shift as far as the
    // straight ones.
    static constexpr float kD = 0.70710678f;
    static constexpr Vector2 kDirs[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {kD, kD}, {-kD, kD}, {kD, -kD}, {-kD, -kD}};
    for (size_t i = 0; i < quads_.size(); ++i) {
      if (!quads_[i].texture || chars_[i].sprite >= 0) continue;
      Color oc = look.outlineColor;
      // The outline fades together with its character: at alpha 0.5 it is drawn at half its own
      // alpha.
      oc.a *= finalColor(i).a;
      for (const Vector2& d : kDirs) emit(i, d * look.outlineWidth, oc);
    }
  }
  for (size_t i = 0; i < quads_.size(); ++i)
    if (quads_[i].texture) emit(i, {}, finalColor(i));
}

}  // namespace rs
