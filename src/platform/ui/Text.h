#pragma once
// A text label. Rich-text tags (<b>, <color=...>, <size=...>, <sprite=N>, <br>;
// see RichText.h) are read when richText is on; Chinese text renders with the
// CJK font. Lines break at the rectangle's width (at spaces, and between Chinese
// characters) and align in it; best fit shrinks the size until the text fits.
//
// Per-character access for text animations: characters are counted without the
// tags (spaces and line breaks count); each can be given its own colour (used as
// it is), an offset (canvas units) and a scale (about its centre). Changing the
// text forgets them.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace rs {

class Font;

class Text : public Graphic {
 public:
  static void DeclareFields(FieldList<Text>& f);

  /// The label's text (with tags when richText is on).
  const std::string& text() const { return text_; }
  void SetText(std::string value);

  float fontSize = 48.0f;       ///< canvas units
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool richText = true;
  bool bold = false;
  bool wrap = true;             ///< break lines at the rectangle's width
  float lineSpacing = 1.0f;     ///< times the font's line height
  float characterSpacing = 0.0f;  ///< canvas units after each character
  bool bestFit = false;         ///< shrink down to minFontSize until the text fits the rectangle
  float minFontSize = 10.0f;
  Color outlineColor{0.1f, 0.1f, 0.15f, 1.0f};
  float outlineWidth = 0.0f;    ///< canvas units; 0: no outline

  // ---- Per-character access ----
  int characterCount();
  bool IsCharacterVisible(int i);
  Color GetCharacterColor(int i);
  void SetCharacterColor(int i, Color c);
  Vector2 GetCharacterOffset(int i);
  void SetCharacterOffset(int i, Vector2 offset);
  float GetCharacterScale(int i);
  void SetCharacterScale(int i, float scale);
  /// Back to the text's own colours, no offsets, scale 1.
  void ResetCharacters();

  /// Size the text needs: width on one line per break, height within the rectangle's width.
  float preferredWidth();
  float preferredHeight();
  /// The size drawn after best fit.
  float fittedFontSize();
  int lineCount();

  /// The font drawn with (default: the game's font).
  Font& font() const;
  void SetFont(Font* font) { font_ = font; }

  void Draw(UiPainter& painter) override;

 private:
  TextStyle Style();
  TextLayout& Laid();
  std::string text_;
  Font* font_ = nullptr;
  TextLayout layout_;
};

}  // namespace rs
