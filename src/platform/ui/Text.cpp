/*
 * Joins a label's fields to the TextLayout that does the work of parsing, breaking, placing and
 * drawing. Nothing is computed when a field changes: each query or draw takes a fresh TextStyle
 * and lets the layout compare it with what it last used. Per-character calls need just the parsed
 * characters, while sizes, line counts and drawing go through the full layout.
 */
#include "platform/ui/Text.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace rs {

void Text::DeclareFields(FieldList<Text>& f) {
  f.Inherit<Graphic>()
      .Add("text", &Text::text_)
      .Add("fontSize", &Text::fontSize)
      .Add("alignment", &Text::alignment)
      .Add("richText", &Text::richText)
      .Add("bold", &Text::bold)
      .Add("wrap", &Text::wrap)
      .Add("lineSpacing", &Text::lineSpacing)
      .Add("characterSpacing", &Text::characterSpacing)
      .Add("bestFit", &Text::bestFit)
      .Add("minFontSize", &Text::minFontSize)
      .Add("outlineColor", &Text::outlineColor)
      .Add("outlineWidth", &Text::outlineWidth);
}

RS_REGISTER_COMPONENT(Text);

void Text::SetText(std::string value) { text_ = std::move(value); }

Font& Text::font() const { return font_ ? *font_ : Font::Default(); }

// Gathers what affects parsing or placement. Colours and the outline are left out and handed over
// in Draw, so changing them causes no new layout. Without a rect transform the box keeps its
// default.
TextStyle Text::Style() {
  TextStyle s;
  s.fontSize = fontSize;
  s.alignment = alignment;
  s.richText = richText;
  s.bold = bold;
  s.wrap = wrap;
  s.bestFit = bestFit;
  s.minFontSize = minFontSize;
  s.lineSpacing = lineSpacing;
  s.characterSpacing = characterSpacing;
  if (RectTransform* rt = rectTransform()) s.box = rt->rect().size();
  return s;
}

TextLayout& Text::Laid() {
  layout_.Update(text_, Style(), font());
  return layout_;
}

// Parsing alone settles the count, so no font or line breaking is involved.
int Text::characterCount() {
  layout_.Parse(text_, Style());
  return layout_.characterCount();
}

bool Text::IsCharacterVisible(int i) {
  layout_.Parse(text_, Style());
  return layout_.IsVisible(i);
}

Color Text::GetCharacterColor(int i) {
  layout_.Parse(text_, Style());
  return layout_.GetColor(i, color);
}

// Parsing must come first: a pending text change resets the per-character data, and a colour
// written before that would be lost.
void Text::SetCharacterColor(int i, Color c) {
  layout_.Parse(text_, Style());
  layout_.SetColor(i, c);
}

Vector2 Text::GetCharacterOffset(int i) {
  layout_.Parse(text_, Style());
  return layout_.GetOffset(i);
}

void Text::SetCharacterOffset(int i, Vector2 offset) {
  layout_.Parse(text_, Style());
  layout_.SetOffset(i, offset);
}

float Text::GetCharacterScale(int i) {
  layout_.Parse(text_, Style());
  return layout_.GetScale(i);
}

void Text::SetCharacterScale(int i, float scale) {
  layout_.Parse(text_, Style());
  layout_.SetScale(i, scale);
}

void Text::ResetCharacters() {
  layout_.Parse(text_, Style());
  layout_.ResetCharacters();
}

float Text::preferredWidth() { return Laid().preferredWidth(); }
float Text::preferredHeight() { return Laid().preferredHeight(); }
float Text::fittedFontSize() { return Laid().fittedSize(); }
int Text::lineCount() { return Laid().lineCount(); }

void Text::Draw(UiPainter& painter) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  TextLayout& l = Laid();
  TextLook look;
  look.color = color;
  look.tint = stateTint();
  look.outlineColor = outlineColor;
  look.outlineWidth = outlineWidth;
  // Characters are placed relative to the box's lower left corner; rect().min() moves them into
  // the widget's space.
  l.Draw(painter, rt->rect().min(), look, font());
}

}  // namespace rs
