// Rich-text markup: a table of texts and what each character comes out as.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Utf8.h"
#include "platform/ui/RichText.h"

using namespace rs;

namespace {

// One character per entry: the character (or "#N" for sprite N, "^" for a break),
// then "b" when bold, "@rrggbb" when tag-coloured, ":size" when not 40.
std::string Describe(const std::vector<RichChar>& chars) {
  std::string out;
  for (const RichChar& c : chars) {
    if (!out.empty()) out += ' ';
    if (c.sprite >= 0) out += "#" + std::to_string(c.sprite);
    else if (c.isBreak()) out += "^";
    else Utf8::Append(out, c.code);
    if (c.bold) out += "b";
    if (c.hasColor) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "@%02x%02x%02x", int(c.color.r * 255 + 0.5f), int(c.color.g * 255 + 0.5f),
                    int(c.color.b * 255 + 0.5f));
      out += hex;
      if (c.color.a < 1) out += "~";
    }
    if (c.size != 40) out += ":" + std::to_string(int(c.size + 0.5f));
  }
  return out;
}

std::string Parse(const std::string& text, bool rich = true) {
  RichText::Options o;
  o.fontSize = 40;
  o.richText = rich;
  o.spriteCount = 3;
  std::vector<RichChar> chars;
  RichText::Parse(text, o, chars);
  return Describe(chars);
}

}  // namespace

TEST(RichText, TagsAndWhatTheyDoToEachCharacter) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"ab", "a b"},
      {"<b>a</b>b", "ab b"},
      {"<B>a</B>", "ab"},  // tag names are not case-sensitive
      {"<color=yellow>a</color>b", "a@ffff00 b"},
      {"<color=#A0DDFF>a", "a@a0ddff"},
      {"<color=#f00>a", "a@ff0000"},
      {"<color=#FF000080>a", "a@ff0000~"},
      {"<color=\"red\">a", "a@ff0000"},
      {"<size=60>a</size>b", "a:60 b"},
      {"<size=50%>a", "a:20"},
      {"<size=+10>a<size=50%>b</size>c", "a:50 b:25 c:50"},
      // Nesting: the innermost wins, closing tags restore the outer style.
      {"<b><color=red>a<color=blue>b</color>c</color>d</b>e", "ab@ff0000 bb@0000ff cb@ff0000 db e"},
      {"<sprite=0> $120", "#0   $ 1 2 0"},
      {"<size=60><sprite=2></size>", "#2:60"},
      {"a\nb<br>c", "a ^ b ^ c"},
      {"a\r\nb", "a ^ b"},
      // The level-start line of the game: Chinese characters keep their style.
      {"<b>关卡 <color=yellow>开始</color></b>", "关b 卡b  b 开b@ffff00 始b@ffff00"},
      {"解锁\n<size=60><color=#A0DDFF>现在!</color></size>", "解 锁 ^ 现@a0ddff:60 在@a0ddff:60 !@a0ddff:60"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.text;
}

TEST(RichText, WhatIsNotATagIsShownAsText) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"<i>a</i>", "< i > a < / i >"},              // not a tag this engine knows
      {"<color=nope>a", "< c o l o r = n o p e > a"},
      {"<size=0>a", "< s i z e = 0 > a"},
      {"<sprite=3>", "< s p r i t e = 3 >"},       // only sprites 0..2 exist here
      {"<sprite=x>", "< s p r i t e = x >"},
      {"</b>a", "< / b > a"},                       // closes nothing
      {"a < b", "a   <   b"},
      {"1<2>", "1 < 2 >"},
      {"<b", "< b"},
      {"<b\n>", "< b ^ >"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.text;
  // With rich text off every character shows as it is.
  EXPECT_EQ(Parse("<b>a</b>", false), "< b > a < / b >");
}

TEST(RichText, ColoursByNameAndHex) {
  Color c;
  EXPECT_TRUE(RichText::ParseColor("orange", c));
  EXPECT_EQ(c, (Color{1, 0.5f, 0, 1}));
  EXPECT_TRUE(RichText::ParseColor("WHITE", c));
  EXPECT_TRUE(RichText::ParseColor("#00000000", c));
  EXPECT_EQ(c.a, 0.0f);
  for (const char* bad : {"", "#", "#12345", "#GG0000", "reddish"}) EXPECT_FALSE(RichText::ParseColor(bad, c)) << bad;
}

TEST(Utf8, DecodesAndCountsCodePoints) {
  const std::string s = "a关\xF0\x9F\x98\x80";  // a, a CJK character, an emoji
  EXPECT_EQ(Utf8::Count(s), 3u);
  size_t i = 0;
  EXPECT_EQ(Utf8::Next(s, i), U'a');
  EXPECT_EQ(Utf8::Next(s, i), U'关');
  EXPECT_EQ(Utf8::Next(s, i), char32_t(0x1F600));
  // Broken bytes read as replacement characters, one byte at a time.
  const std::string bad = "\xC3(\xE5\x85";
  i = 0;
  EXPECT_EQ(Utf8::Next(bad, i), Utf8::kReplacement);
  EXPECT_EQ(Utf8::Next(bad, i), U'(');
  EXPECT_EQ(Utf8::Next(bad, i), Utf8::kReplacement);
  std::string t = "ab关";
  Utf8::PopBack(t);
  EXPECT_EQ(t, "ab");
}
