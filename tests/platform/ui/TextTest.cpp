// Text: the font, line breaking and alignment, best fit, per-character access,
// glyph drawing and its caches, world texts, and a missing font.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/WorldText.h"
#include "support/TestWorld.h"
#include "platform/ui/WidgetTestSupport.h"

using namespace rs;

namespace {

struct Label : ::testing::Test {
  test::TestWorld tw;
  test::WidgetTree ui{tw};
  UiDrawList list;

  void SetUp() override { ASSERT_TRUE(Font::Default().valid()) << "the CJK font of the distribution is needed"; }
  Text* Make(const std::string& s, Vector2 box, float size = 40) {
    auto* t = ui.Add<Text>("Label", nullptr, {0, 0}, box);
    t->fontSize = size;
    t->SetText(s);
    return t;
  }
  void Build() {
    UiBuilder::Build(tw.world(), tw.world().input().screenWidth(), tw.world().input().screenHeight(), list);
  }
  int Quads() const { return int(list.vertices.size() / 4); }
  Vector2 QuadMin(int q) const { return list.vertices[size_t(q) * 4].position; }
};

}  // namespace

TEST(Font, TheDistributionsCjkFontDrawsChineseAndLatin) {
  EXPECT_EQ(Settings::Defaults().fontFile, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  EXPECT_EQ(Settings::Load(Paths::InAssets("config/settings.json")).fontFile, Settings::Defaults().fontFile);
  Font& f = Font::Default();
  ASSERT_TRUE(f.valid());
  EXPECT_GT(f.ascender(), 0.5f);
  EXPECT_LT(f.descender(), 0.0f);
  EXPECT_GE(f.lineHeight(), f.ascender() - f.descender());
  for (char32_t cp : {U'关', U'卡', U'开', U'始', U'加', U'载', U'A', U'7'}) {
    const Font::CharInfo& c = f.Char(cp, false);
    EXPECT_TRUE(c.metrics.present);
    EXPECT_EQ(c.drawn, cp);
    EXPECT_GT(c.metrics.advance, 0.3f);
  }
  // Bold is wider; a code point the font lacks falls back to a stand-in glyph.
  EXPECT_GT(f.Char(U'W', true).metrics.advance, f.Char(U'W', false).metrics.advance);
  EXPECT_NE(f.Char(char32_t(0x10FFFD), false).drawn, char32_t(0x10FFFD));
  // The pixel-size ladder: the step at or above the size, capped.
  EXPECT_EQ(Font::StepFor(9), 10);
  EXPECT_EQ(Font::StepFor(40), 40);
  EXPECT_EQ(Font::StepFor(41), 48);
  EXPECT_EQ(Font::StepFor(1000), 256);
}

TEST(Font, AMissingFontIsOneErrorLineAndNoText) {
  test::LogCapture log;
  Font missing("/no/such/font.ttf");
  EXPECT_FALSE(missing.valid());
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("/no/such/font.ttf"), std::string::npos);
  AtlasGlyph g;
  EXPECT_FALSE(missing.Glyph(U'A', 40, false, g));

  test::TestWorld tw;
  test::WidgetTree ui(tw);
  auto* t = ui.Add<Text>("Label", nullptr, {0, 0}, {400, 100});
  t->SetFont(&missing);
  t->SetText("<b>关卡 1</b>");
  UiDrawList list;
  UiBuilder::Build(tw.world(), 1080, 1920, list);
  EXPECT_TRUE(list.vertices.empty());
  EXPECT_EQ(t->characterCount(), 4);  // the text is still there for the game to use
  tw.Frames(2);
  EXPECT_EQ(log.errors.size(), 1u);

  // The settings name the font; a file that is not there is the same one line.
  Settings s = Settings::Defaults();
  s.fontFile = "/no/such/other.ttf";
  Settings::SetCurrent(s);
  Font::ResetDefault();
  EXPECT_FALSE(Font::Default().valid());
  EXPECT_EQ(log.errors.size(), 2u);
  Settings::ResetCurrent();
  Font::ResetDefault();
  EXPECT_TRUE(Font::Default().valid());
}

TEST_F(Label, AlignsLinesInItsRectangle) {
  Text* t = Make("Hello", {600, 200});
  const float w = t->preferredWidth();
  EXPECT_GT(w, 50.0f);
  EXPECT_LT(w, 200.0f);
  struct Case {
    TextAlignment a;
    float firstX;  // pen position of the first character, from the box's left edge
  };
  const Case cases[] = {{TextAlignment::UpperLeft, 0}, {TextAlignment::MiddleCenter, (600 - w) / 2},
                        {TextAlignment::LowerRight, 600 - w}};
  Font& f = Font::Default();
  for (const Case& c : cases) {
    t->alignment = c.a;
    t->lineCount();  // lays out
    TextLayout l;
    TextStyle st;
    st.fontSize = 40;
    st.alignment = c.a;
    st.box = {600, 200};
    l.Update("Hello", st, f);
    EXPECT_NEAR(l.CharacterPosition(0).x, c.firstX, 1e-3f);
    const float baseline = l.CharacterPosition(0).y;
    const int row = int(c.a) / 3;
    if (row == 0) {
      EXPECT_NEAR(baseline, 200 - f.ascender() * 40, 1e-3f);
    }
    if (row == 2) {
      EXPECT_NEAR(baseline, -f.descender() * 40, 1e-3f);
    }
  }
}

TEST_F(Label, BreaksLinesAtSpacesAndBetweenChineseCharacters) {
  Font& f = Font::Default();
  auto layout = [&](const std::string& s, float width, bool wrap = true) {
    TextLayout l;
    TextStyle st;
    st.fontSize = 40;
    st.box = {width, 400};
    st.wrap = wrap;
    st.alignment = TextAlignment::UpperLeft;
    l.Update(s, st, f);
    return l;
  };
  // Words move to the next line whole.
  TextLayout words = layout("one two three", 40 * 5.0f);
  EXPECT_EQ(words.lineCount(), 2);
  EXPECT_NEAR(words.CharacterPosition(8).x, 0.0f, 1e-3f);  // "three" starts the second line
  EXPECT_LT(words.CharacterPosition(8).y, words.CharacterPosition(0).y);
  EXPECT_LE(words.textSize().x, 200.0f);
  // Chinese breaks between any two characters, but a closing mark stays with the one before it.
  TextLayout cjk = layout("关卡关卡关卡", 40 * 4.5f);
  EXPECT_EQ(cjk.lineCount(), 2);
  EXPECT_NEAR(cjk.CharacterPosition(4).x, 0.0f, 1e-3f);
  TextLayout mark = layout("关卡关卡！好", 40 * 4.5f);
  EXPECT_NEAR(mark.CharacterPosition(3).x, 0.0f, 1e-3f);  // "卡！" moved down together
  // Breaks in the text always count; without wrapping nothing else does.
  EXPECT_EQ(layout("a\nb\n", 400).lineCount(), 3);
  EXPECT_EQ(layout("one two three four five", 100, false).lineCount(), 1);
  // A word longer than the line is cut where it must be.
  EXPECT_GE(layout("abcdefghijklmnop", 100).lineCount(), 3);
}

TEST_F(Label, BestFitShrinksUntilTheTextFits) {
  Text* t = Make("加载中，请稍候。这是一段比较长的说明文字。", {300, 100}, 60);
  t->bestFit = true;
  t->minFontSize = 12;
  const float fitted = t->fittedFontSize();
  EXPECT_LT(fitted, 60.0f);
  EXPECT_GE(fitted, 12.0f);
  EXPECT_LE(t->preferredHeight(), 100.0f + 1e-2f);
  t->SetText("开始");
  EXPECT_FLOAT_EQ(t->fittedFontSize(), 60.0f);  // fits as it is
}

TEST_F(Label, PerCharacterColourOffsetAndScale) {
  Text* t = Make("<b>关卡 <color=yellow>开始</color></b>", {600, 200});
  t->color = {1, 1, 1, 0.5f};
  ASSERT_EQ(t->characterCount(), 5);
  EXPECT_FALSE(t->IsCharacterVisible(2));
  EXPECT_EQ(t->GetCharacterColor(0), t->color);
  EXPECT_EQ(t->GetCharacterColor(3), (Color{1, 1, 0, 0.5f}));  // tag colour, label alpha
  Build();
  ASSERT_EQ(Quads(), 4);  // the space draws nothing
  const Vector2 before = QuadMin(1);

  t->SetCharacterColor(1, Color::red());
  t->SetCharacterOffset(1, {0, 50});
  Build();
  EXPECT_EQ(list.vertices[4].color, PackColor(Color::red()));  // used as it is: no label alpha
  EXPECT_NEAR(QuadMin(1).y, before.y + 50, 1e-3f);
  // Scale about the character's centre.
  t->SetCharacterOffset(1, {0, 0});
  t->SetCharacterScale(1, 2.0f);
  Build();
  const Vector2 lo = QuadMin(1), hi = list.vertices[6].position;
  EXPECT_GT(hi.x - lo.x, 1.9f * (list.vertices[2].position.x - QuadMin(0).x) * 0.9f);
  EXPECT_LT(lo.x, before.x);

  t->ResetCharacters();
  EXPECT_EQ(t->GetCharacterScale(1), 1.0f);
  t->SetCharacterOffset(0, {5, 5});
  t->SetText("开始");  // a new text forgets the old animation
  EXPECT_EQ(t->GetCharacterOffset(0), (Vector2{0, 0}));
  // Out-of-range indices are ignored.
  t->SetCharacterColor(99, Color::red());
  EXPECT_EQ(t->GetCharacterColor(-1), t->color);
}

TEST_F(Label, GlyphsAreCachedAndSharpAtEachScreenSize) {
  Text* t = Make("关卡 1", {600, 200}, 64);
  Build();
  ASSERT_EQ(Quads(), 3);
  const Texture* page = list.commands.back().texture;
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page, &SpriteAtlas::Default().texture());
  const uint32_t version = page->version();
  const auto first = list.vertices;
  Build();
  EXPECT_EQ(page->version(), version);  // nothing drawn into the atlas again
  ASSERT_EQ(list.vertices.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(list.vertices[i].position, first[i].position);

  // At half the screen size the same text is half as big on screen (glyph centres
  // move by half; the glyphs themselves come from a smaller step, so stay sharp).
  auto centre = [&](int q) { return (list.vertices[size_t(q) * 4].position + list.vertices[size_t(q) * 4 + 2].position) * 0.5f; };
  const float fullGap = centre(1).x - centre(0).x;
  tw.world().input().SetScreenSize(540, 960);
  Build();
  EXPECT_NEAR(centre(1).x - centre(0).x, fullGap / 2, 1.0f);
  // A small scale tween keeps the glyphs it has; a big one fetches larger ones.
  const uint32_t small = page->version();
  t->transform().SetLocalScale({1.03f, 1.03f, 1});
  Build();
  EXPECT_EQ(page->version(), small);
  t->transform().SetLocalScale({4, 4, 1});
  Build();
  EXPECT_GT(page->version(), small);
}

TEST_F(Label, OutlinesAndInlineSprites) {
  Text* t = Make("<sprite=0> 12", {600, 200});
  Build();
  ASSERT_EQ(Quads(), 3);
  EXPECT_EQ(list.commands.front().texture, &SpriteAtlas::Default().texture());  // the coin comes first
  t->outlineWidth = 3;
  Build();
  EXPECT_EQ(Quads(), 1 + 2 * 9);  // eight outline copies under each glyph, none for sprites
}

// A world text's size follows its object's world scale (parent included), x across
// and y up; a zero scale hides it. Sizes are measured against the same text unscaled.
TEST(WorldTextTest, FollowsItsObjectsWorldScaleAndHidesAtZero) {
  test::TestWorld tw;
  ASSERT_TRUE(Font::Default().valid());
  auto* cam = tw.Spawn<Camera>("Cam");
  cam->transform().SetPosition({0, 0, -10});
  auto* holder = tw.world().CreateObject("Target");
  auto* number = tw.world().CreateObject("HitPoints", &holder->transform());
  auto* label = number->AddComponent<WorldText>();
  label->SetText("125");
  UiDrawList list;
  // Width and height of everything drawn (0 when nothing is).
  auto drawnSize = [&]() -> Vector2 {
    UiBuilder::Build(tw.world(), 1080, 1920, list);
    if (list.vertices.empty()) return {0, 0};
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const UiVertex& v : list.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return hi - lo;
  };
  const Vector2 plain = drawnSize();
  ASSERT_GT(plain.x, 10.0f);
  ASSERT_GT(plain.y, 10.0f);

  struct Case {
    const char* what;
    Vector3 parent, own;
    Vector2 factor;  // expected size ÷ plain size; 0: nothing drawn
  };
  const Case cases[] = {
      {"parent punched up", {1.5f, 1.5f, 1.5f}, {1, 1, 1}, {1.5f, 1.5f}},
      {"parent and own scale multiply", {2, 2, 2}, {0.25f, 0.25f, 0.25f}, {0.5f, 0.5f}},
      {"x across, y up, z ignored", {2, 1, 7}, {1, 0.5f, 1}, {2, 0.5f}},
      {"mirrored: the size only", {-1, 1, 1}, {1, 1, 1}, {1, 1}},
      {"parent scaled to zero", {0, 0, 0}, {1, 1, 1}, {0, 0}},
      {"own scale zero", {1, 1, 1}, {0, 0, 0}, {0, 0}},
      {"flattened in y", {1, 1, 1}, {1, 0, 1}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    holder->transform().SetLocalScale(c.parent);
    number->transform().SetLocalScale(c.own);
    const Vector2 size = drawnSize();
    // Glyphs are rasterised for the size they are drawn at: a few pixels of play.
    EXPECT_NEAR(size.x, plain.x * c.factor.x, 0.06f * plain.x * c.factor.x + 2);
    EXPECT_NEAR(size.y, plain.y * c.factor.y, 0.06f * plain.y * c.factor.y + 2);
  }
  // The distance scale is the same whatever the object's scale.
  holder->transform().SetLocalScale({1, 1, 1});
  number->transform().SetLocalScale({1, 1, 1});
  const float k = label->pixelScale();
  holder->transform().SetLocalScale({3, 3, 3});
  EXPECT_FLOAT_EQ(label->pixelScale(), k);
  EXPECT_EQ(label->objectScale(), Vector2(3, 3));
}

TEST(WorldTextTest, FollowsItsTargetOnScreenAndHidesBehindTheCamera) {
  test::TestWorld tw;
  ASSERT_TRUE(Font::Default().valid());
  auto* cam = tw.Spawn<Camera>("Cam");
  cam->transform().SetPosition({0, 0, -10});
  auto* target = tw.world().CreateObject("Target");
  auto* label = target->AddComponent<WorldText>();
  label->SetText("125");
  UiDrawList list;
  UiBuilder::Build(tw.world(), 1080, 1920, list);
  ASSERT_GT(list.vertices.size(), 3u * 4u);  // the digits and their outlines
  // Centred on the projected point.
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const UiVertex& v : list.vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
  }
  EXPECT_NEAR((lo.x + hi.x) / 2, 540.0f, 4.0f);
  EXPECT_NEAR((lo.y + hi.y) / 2, 960.0f, 12.0f);
  const float nearScale = label->pixelScale();
  // Twice as far: half the size.
  target->transform().SetPosition({0, 0, 10});
  EXPECT_NEAR(label->pixelScale(), nearScale / 2, 1e-4f);
  label->scaleWithDistance = false;
  EXPECT_NEAR(label->pixelScale(), 1.0f, 1e-4f);
  // Behind the camera: nothing.
  target->transform().SetPosition({0, 0, -20});
  UiBuilder::Build(tw.world(), 1080, 1920, list);
  EXPECT_TRUE(list.vertices.empty());
  Vector3 sp;
  EXPECT_FALSE(label->ScreenPosition(sp));
}
