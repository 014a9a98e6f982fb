#pragma once
// Rich-text markup of labels, read into one entry per character shown:
//   <b>…</b>                    bold
//   <color=yellow>…</color>     a named colour, or <color=#RRGGBB>, #RRGGBBAA, #RGB, #RGBA
//   <size=60>…</size>           size in canvas units; <size=50%> of the size around it,
//                               <size=+10> / <size=-10> relative to it
//   <sprite=N>                  inline sprite N of the sprite atlas's inline list
//   <br> or a line feed         line break
// Tags nest; names are not case-sensitive and values may be quoted. A tag that is
// not one of these (or has a bad value) is shown as text, as are a lone '<' and
// closing tags that close nothing.
// Colour names: black, white, red, green, blue, yellow, orange, purple, grey
// (gray), cyan, magenta, pink, lime, brown.
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace rs {

/// One character of a parsed text.
struct RichChar {
  char32_t code = 0;      ///< the code point; '\n' for a line break; 0 for a sprite
  int sprite = -1;        ///< inline sprite index, -1 for text
  Color color = Color::white();
  bool hasColor = false;  ///< coloured by a tag (otherwise the label's colour)
  bool bold = false;
  float size = 0;         ///< canvas units

  bool isBreak() const { return sprite < 0 && code == '\n'; }
  /// Shows something (not a space or a line break).
  bool visible() const { return sprite >= 0 || (code != ' ' && code != '\n' && code != '\t' && code != 0x3000); }
};

class RichText {
 public:
  struct Options {
    float fontSize = 48.0f;  ///< the label's size, canvas units
    bool richText = true;    ///< false: every character is shown as it is
    bool bold = false;       ///< the label is bold throughout
    int spriteCount = 0;     ///< inline sprites that exist (higher indices are shown as text)
  };
  /// Parses `text` into `out` (cleared first).
  static void Parse(std::string_view text, const Options& options, std::vector<RichChar>& out);
  /// Reads a colour name or a hex colour ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA").
  static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace rs
