#pragma once
// The engine's text layout, shared by screen labels and world texts: parses the
// markup, breaks lines (at spaces, and between Chinese characters), aligns them
// in a box, optionally shrinks the size until the text fits (best fit), and
// turns the characters into glyph quads. Each step is cached until what it
// depends on changes, so an unchanged label costs only its quads each frame.
// Per-character colour, offset and scale (for text animations) apply when drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"

namespace rs {

class Texture;
class UiPainter;

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
RS_ENUM_NAMES(TextAlignment, {TextAlignment::UpperLeft, "UpperLeft"}, {TextAlignment::UpperCenter, "UpperCenter"},
              {TextAlignment::UpperRight, "UpperRight"}, {TextAlignment::MiddleLeft, "MiddleLeft"},
              {TextAlignment::MiddleCenter, "MiddleCenter"}, {TextAlignment::MiddleRight, "MiddleRight"},
              {TextAlignment::LowerLeft, "LowerLeft"}, {TextAlignment::LowerCenter, "LowerCenter"},
              {TextAlignment::LowerRight, "LowerRight"})

/// What a layout depends on besides the text and the font.
struct TextStyle {
  float fontSize = 48.0f;  ///< canvas units
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool richText = true;
  bool bold = false;
  bool wrap = true;        ///< break lines at the box's width
  bool bestFit = false;    ///< shrink (down to minFontSize) until the text fits the box
  float minFontSize = 10.0f;
  float lineSpacing = 1.0f;       ///< times the font's line height
  float characterSpacing = 0.0f;  ///< canvas units added after each character
  Vector2 box;             ///< layout box; 0 × 0: no box, lines centred on the origin
  bool operator==(const TextStyle&) const = default;
};

/// How the characters are drawn this frame.
struct TextLook {
  Color color = Color::white();      ///< the label's colour
  Color tint = Color::white();       ///< multiplied in (control states)
  Color outlineColor = Color::black();
  float outlineWidth = 0.0f;         ///< canvas units; 0: no outline
};

class TextLayout {
 public:
  /// Parses and lays out when the text, the style or the font changed.
  void Update(const std::string& text, const TextStyle& style, Font& font);
  /// Parses only (enough for per-character access).
  void Parse(const std::string& text, const TextStyle& style);
  /// Draws the glyphs; the layout box's bottom-left corner is at `boxMin` in the
  /// painter's space.
  void Draw(UiPainter& painter, Vector2 boxMin, const TextLook& look, Font& font);

  /// Characters of the text, tags not counted (spaces and line breaks are).
  int characterCount() const { return int(chars_.size()); }
  /// Character i as parsed (0 <= i < characterCount()).
  const RichChar& character(int i) const { return chars_[size_t(i)]; }
  /// True when character i shows something (not a space or a break).
  bool IsVisible(int i) const;
  /// The character's colour: set by SetColor, else its tag's, else `labelColor`.
  Color GetColor(int i, Color labelColor) const;
  void SetColor(int i, Color c);
  Vector2 GetOffset(int i) const;
  void SetOffset(int i, Vector2 offset);
  float GetScale(int i) const;
  void SetScale(int i, float scale);
  /// Forgets every per-character colour, offset and scale.
  void ResetCharacters();

  /// Lines of the last layout.
  int lineCount() const { return int(lines_.size()); }
  /// The size used after best fit.
  float fittedSize() const { return fittedSize_; }
  /// Width of the widest line and height of all lines, canvas units.
  Vector2 textSize() const { return textSize_; }
  /// Width the text needs on one line per break; height it needs in the box's width.
  float preferredWidth() const { return preferredWidth_; }
  float preferredHeight() const { return textSize_.y; }
  /// Where character i was put: pen position on its baseline, relative to the box's bottom-left.
  Vector2 CharacterPosition(int i) const;

 private:
  struct Placed {
    float x = 0, baseline = 0, size = 0, advance = 0;
  };
  struct Line {
    int start = 0, end = 0;  // characters [start, end)
    float width = 0;
  };
  struct Quad {
    const Texture* texture = nullptr;  // nullptr: nothing drawn
    Vector2 min, max, uvMin, uvMax;
  };
  struct Anim {
    Color color;
    bool hasColor = false;
    Vector2 offset;
    float scale = 1.0f;
  };

  float Advance(int i, Font& font, bool lineStart) const;
  float LineSize(const Line& line) const;
  float LineGap(float above, float below, Font& font) const;
  bool CanBreakAfter(int i) const;
  void BreakLines(float scale, Font& font, std::vector<Line>& lines, Vector2& size, float& oneLineWidth);
  void Layout(Font& font);
  void Resolve(UiPainter& painter, Font& font);

  std::string parsedText_;
  bool parsed_ = false;
  TextStyle parsedStyle_;
  std::vector<RichChar> chars_;
  std::vector<Anim> anim_;

  bool laidOut_ = false;
  TextStyle layoutStyle_;
  const Font* layoutFont_ = nullptr;
  uint32_t parseStamp_ = 0;   // changes with every parse
  uint32_t layoutParse_ = 0;  // the parse the layout was made from
  uint32_t layoutStamp_ = 1;  // changes with every layout
  std::vector<Placed> placed_;
  std::vector<Line> lines_;
  float fittedSize_ = 0;
  float scale_ = 1.0f;
  Vector2 textSize_;
  float preferredWidth_ = 0;

  // Glyph quads for a pixel scale and atlas generation.
  std::vector<Quad> quads_;
  uint32_t quadStamp_ = 0;
  float quadPixelScale_ = 0;
  uint32_t quadGeneration_ = 0;
  const Font* quadFont_ = nullptr;
};

}  // namespace rs
