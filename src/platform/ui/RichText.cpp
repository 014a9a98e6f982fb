/*
 * Turns marked-up label text into a flat list of entries, in one pass from left to right. Parse
 * tries each '<' as a tag by handing the text before the next '>' to ApplyTag, which changes the
 * running Style, appends an entry of its own (a break or a sprite) or refuses. After a refusal the
 * '<' is emitted as an ordinary character and scanning resumes right behind it. Every text
 * character copies the style in force when it is read, so later stages need no knowledge of tags.
 */
#include "platform/ui/RichText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/Ascii.h"
#include "platform/core/Utf8.h"

namespace rs {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  Color color;
};
constexpr NamedColor kNames[] = {
    {"black", {0, 0, 0, 1}},           {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},             {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},            {"yellow", {1, 1, 0, 1}},
    {"orange", {1, 0.5f, 0, 1}},       {"purple", {0.627f, 0.125f, 0.941f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},   {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"cyan", {0, 1, 1, 1}},            {"magenta", {1, 0, 1, 1}},
    {"pink", {1, 0.41f, 0.71f, 1}},    {"lime", {0.5f, 1, 0, 1}},
    {"brown", {0.6f, 0.4f, 0.2f, 1}},
};

// The view is copied because strtof needs a terminated string. The whole text must be consumed, so
// "12px" fails, and so do "inf" and "nan".
bool ParseNumber(std::string_view s, float& out) {
  if (s.empty() || s.size() > 32) return false;
  std::string text(s);
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

// from_chars reports overflow as an error and takes no leading '+' or space. A minus sign does
// parse, so the caller has to check the range.
bool ParseIndex(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Removes one matching pair of quotes. A single quote character alone is kept, as the size test
// demands two.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    return v.substr(1, v.size() - 2);
  return v;
}

// The style in force while parsing.
struct Style {
  // Innermost value last; an empty stack means the label's own colour or size applies. Each kind
  // of tag has its own stack or counter, so overlapping tags such as <b><color=red></b></color>
  // still close properly.
  std::vector<Color> colors;
  std::vector<float> sizes;
  int boldDepth = 0;
};

// Applies one tag (the text between '<' and '>'); false when it is not a tag we know.
bool ApplyTag(std::string_view tag, const RichText::Options& o, Style& st, std::vector<RichChar>& out) {
  std::string_view name = tag, value;
  bool hasValue = false;
  if (size_t eq = tag.find('='); eq != std::string_view::npos) {
    name = tag.substr(0, eq);
    value = Unquote(tag.substr(eq + 1));
    hasValue = true;
  }
  // The size around the tag, which percentages and signed values build on: in a 48 label
  // <size=50%> gives 24, and <size=+10> inside that gives 34.
  const float current = st.sizes.empty() ? o.fontSize : st.sizes.back();
  if (!hasValue) {
    if (ascii::EqualsIgnoreCase(name, "b")) { ++st.boldDepth; return true; }
    if (ascii::EqualsIgnoreCase(name, "/b")) {
      if (st.boldDepth == 0) return false;
      --st.boldDepth;
      return true;
    }
    if (ascii::EqualsIgnoreCase(name, "/color")) {
      if (st.colors.empty()) return false;
      st.colors.pop_back();
      return true;
    }
    if (ascii::EqualsIgnoreCase(name, "/size")) {
      if (st.sizes.empty()) return false;
      st.sizes.pop_back();
      return true;
    }
    if (ascii::EqualsIgnoreCase(name, "br")) {
      RichChar c;
      c.code = '\n';
      c.size = current;
      out.push_back(c);
      return true;
    }
    return false;
  }
  if (ascii::EqualsIgnoreCase(name, "color")) {
    Color c;
    if (!RichText::ParseColor(value, c)) return false;
    st.colors.push_back(c);
    return true;
  }
  if (ascii::EqualsIgnoreCase(name, "size")) {
    float size = 0;
    if (!value.empty() && value.back() == '%') {
      float pct = 0;
      if (!ParseNumber(value.substr(0, value.size() - 1), pct)) return false;
      size = current * pct / 100.0f;
    } else if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
      float delta = 0;
      if (!ParseNumber(value, delta)) return false;
      size = current + delta;
    } else if (!ParseNumber(value, size)) {
      return false;
    }
    // A result of zero or less refuses the tag: <size=-60> in a 48 label would give -12, so it is
    // shown as text.
    if (!(size > 0)) return false;
    st.sizes.push_back(size);
    return true;
  }
  if (ascii::EqualsIgnoreCase(name, "sprite")) {
    int index = -1;
    if (!ParseIndex(value, index) || index < 0 || index >= o.spriteCount) return false;
    RichChar c;
    c.sprite = index;
    c.size = current;
    c.bold = o.bold || st.boldDepth > 0;
    out.push_back(c);
    return true;
  }
  return false;
}

}  // namespace

bool RichText::ParseColor(std::string_view v, Color& out) {
  v = Unquote(v);
  if (!v.empty() && v[0] == '#') {
    const std::string_view hex = v.substr(1);
    int d[8];
    // Checked before the digits are read, which keeps the loop inside d[8].
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (size_t i = 0; i < hex.size(); ++i)
      if ((d[i] = HexDigit(hex[i])) < 0) return false;
    float ch[4] = {1, 1, 1, 1};
    if (hex.size() <= 4) {
      // One digit stands for itself doubled: 8 becomes 8 * 17 = 136, the same as 88 in hex.
      // Without alpha digits ch[3] keeps its 1.
      for (size_t i = 0; i < hex.size(); ++i) ch[i] = float(d[i] * 17) / 255.0f;
    } else {
      for (size_t i = 0; i < hex.size() / 2; ++i) ch[i] = float(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  for (const NamedColor& n : kNames)
    if (ascii::EqualsIgnoreCase(v, n.name)) {
      out = n.color;
      return true;
    }
  return false;
}

void RichText::Parse(std::string_view text, const Options& o, std::vector<RichChar>& out) {
  out.clear();
  Style st;
  size_t i = 0;
  while (i < text.size()) {
    if (o.richText && text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      // A tag never spans a '<' or a line break.
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        // ApplyTag comes last in the condition because it changes the style. In "a < b <b>x" the
        // first candidate, " b <b", holds a '<' and is dropped; the real tag is tried when the
        // scan reaches it.
        if (tag.find_first_of("<\n") == std::string_view::npos && ApplyTag(tag, o, st, out)) {
          i = close + 1;
          continue;
        }
      }
    }
    // Moves i past the code point read, which is how the loop advances whenever no tag was taken.
    const char32_t cp = Utf8::Next(text, i);
    if (cp == '\r') continue;  // "\r\n" is one line break
    RichChar c;
    c.code = cp;
    c.size = st.sizes.empty() ? o.fontSize : st.sizes.back();
    c.bold = o.bold || st.boldDepth > 0;
    if (!st.colors.empty()) {
      c.color = st.colors.back();
      c.hasColor = true;
    }
    out.push_back(c);
  }
}

}  // namespace rs
