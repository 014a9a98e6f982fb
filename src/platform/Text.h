#pragma once
// A text label. Rich-text tags (<b>, <color=...>, <size=...>, <sprite=N>) are
// read when richText is on; Chinese text renders with the CJK font.
#include <string>

#include "platform/Graphic.h"

namespace rs {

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

 private:
  std::string text_;
};

}  // namespace rs
