// What the widget pass hands the renderer: draw order, group alpha, image
// geometry (sliced, filled horizontal/vertical/radial), the sprite atlas.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/render/SpriteAtlas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiDrawList.h"
#include "support/TestWorld.h"
#include "platform/ui/WidgetTestSupport.h"

using namespace rs;

namespace {

// Sums up what a draw list covers, so tests can check a shape without depending on how it was cut
// into triangles. With no triangles, area stays 0 and min stays above max.
struct Triangles {
  float area = 0;
  Vector2 centroid;  // area-weighted
  Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};

// Walks the index list three at a time and adds up each triangle's area. Overlapping triangles are
// counted twice, so a total that matches the expected shape also speaks against overlap.
Triangles Measure(const UiDrawList& list) {
  Triangles t;
  Vector2 weighted;
  // Comparing i + 2 with the size keeps an empty list from wrapping round, as size() - 2 would in
  // unsigned arithmetic.
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const Vector2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                  c = list.vertices[list.indices[i + 2]].position;
    // Half the cross product of two edges; fabs makes the winding order irrelevant.
    const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    t.area += area;
    // A triangle's centroid is the mean of its corners; weighting it by area lets the division
    // after the loop give the centroid of the whole shape.
    weighted += (a + b + c) * (area / 3.0f);
    for (Vector2 p : {a, b, c}) {
      t.min = {std::min(t.min.x, p.x), std::min(t.min.y, p.y)};
      t.max = {std::max(t.max.x, p.x), std::max(t.max.y, p.y)};
    }
  }
  // Skipped for zero area, which would divide by zero.
  if (t.area > 0) t.centroid = weighted / t.area;
  return t;
}

// Alpha sits in the top byte of a packed colour.
uint8_t Alpha(uint32_t packed) { return uint8_t(packed >> 24); }

struct Draw : ::testing::Test {
  test::TestWorld tw;
  // Declared after tw because it is built from it; members are destroyed in reverse, so the tree
  // goes before its world.
  test::WidgetTree ui{tw};
  UiDrawList list;
  // Each call replaces what the list held, so a test can change a widget, build again and read
  // from index 0.
  void Build() { UiBuilder::Build(tw.world(), 1080, 1920, list); }
};

}  // namespace

TEST_F(Draw, TheBuilderIsInstalledAndDrawsInSiblingOrder) {
  // Build() calls UiBuilder directly, so this check is what ties these tests to the function
  // installed on UiDrawList.
  EXPECT_EQ(UiDrawList::builder(), &UiBuilder::Build);
  auto* back = ui.Add<Image>("Back", nullptr, {0, 0}, {400, 400});
  back->color = Color::red();
  auto* front = ui.Add<Image>("Front", nullptr, {0, 0}, {200, 200});
  front->color = Color::blue();
  auto* child = ui.Add<Image>("Child", back->rectTransform(), {0, 0}, {100, 100});
  child->color = Color::green();
  Build();
  // Parent, its child, then the later sibling: one quad each, in that order.
  ASSERT_EQ(list.vertices.size(), 12u);
  EXPECT_EQ(list.vertices[0].color, PackColor(Color::red()));
  EXPECT_EQ(list.vertices[4].color, PackColor(Color::green()));
  EXPECT_EQ(list.vertices[8].color, PackColor(Color::blue()));
  // All from the sprite atlas: one draw command.
  ASSERT_EQ(list.commands.size(), 1u);
  // Images without a sprite sample the atlas's white spot, which is why plain colours can share
  // one texture and one command.
  EXPECT_EQ(list.commands[0].texture, &SpriteAtlas::Default().texture());
  // Vertex 0 of a quad is its bottom-left corner: the centre (540, 960) less half of 200 each way.
  EXPECT_EQ(list.vertices[8].position, (Vector2{440, 860}));

  front->transform().SetAsFirstSibling();
  Build();
  EXPECT_EQ(list.vertices[0].color, PackColor(Color::blue()));
}

TEST_F(Draw, GroupsMultiplyAlphaAndHideTheirSubtreeAtZero) {
  RectTransform* panel = ui.Centred("Panel", nullptr, {0, 0}, {400, 400});
  auto* outer = panel->gameObject().AddComponent<CanvasGroup>();
  auto* img = ui.Add<Image>("Img", panel, {0, 0}, {100, 100});
  auto* inner = img->gameObject().AddComponent<CanvasGroup>();
  img->color = {1, 1, 1, 0.8f};
  outer->alpha = 0.5f;
  inner->alpha = 0.5f;
  Build();
  ASSERT_EQ(list.vertices.size(), 4u);
  // 0.8 × 0.5 × 0.5 = 0.2, and 0.2 × 255 = 51; the added 0.5 rounds to nearest.
  EXPECT_EQ(Alpha(list.vertices[0].color), uint8_t(0.8f * 0.25f * 255 + 0.5f));
  // The inner group's own 0.5 still counts and only the outer one drops out: 0.8 × 0.5 × 255 =
  // 102.
  inner->ignoreParentGroups = true;
  Build();
  EXPECT_EQ(Alpha(list.vertices[0].color), uint8_t(0.8f * 0.5f * 255 + 0.5f));
  outer->alpha = 0;
  // Must be cleared again, or the outer group's zero would not reach the image.
  inner->ignoreParentGroups = false;
  Build();
  EXPECT_TRUE(list.vertices.empty());
  // Restored so that the empty list below comes from the disabled image and not from the group.
  outer->alpha = 1;
  img->SetEnabled(false);
  Build();
  EXPECT_TRUE(list.vertices.empty());
}

TEST_F(Draw, FilledImagesCoverTheirShare) {
  auto* img = ui.Add<Image>("Timer", nullptr, {0, 0}, {400, 200});  // x 340..740, y 860..1060
  img->type = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;       // share of the rectangle
    Vector2 centroid;  // expected, screen
  };
  const Vector2 c{540, 960};
  // Radial origins run 0 bottom, 1 right, 2 top, 3 left. The sweep is stretched to the rectangle:
  // an eighth clockwise from the left ends at the top-left corner, giving the triangle (0, 0),
  // (-200, 0), (-200, 100) about the centre. Its area is 10000 of 80000 and its centroid (-400/3,
  // 100/3). A true 45° ray would cover 15000.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {340 + 50, 960}},
      {FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {740 - 50, 960}},
      {FillMethod::Vertical, 1, true, 0.5f, 0.5f, {540, 1010}},
      {FillMethod::Radial360, 0, true, 0.0f, 0.0f, {0, 0}},
      // A quarter from the bottom, clockwise: the bottom-left quarter.
      {FillMethod::Radial360, 0, true, 0.25f, 0.25f, c + Vector2{-100, -50}},
      {FillMethod::Radial360, 0, false, 0.25f, 0.25f, c + Vector2{100, -50}},
      {FillMethod::Radial360, 2, true, 0.25f, 0.25f, c + Vector2{100, 50}},
      {FillMethod::Radial360, 1, true, 0.5f, 0.5f, c + Vector2{0, -50}},
      {FillMethod::Radial360, 3, true, 0.125f, 0.125f, c + Vector2{-400.0f / 3, 200.0f / 6}},
      {FillMethod::Radial360, 0, true, 1.0f, 1.0f, c},
  };
  for (const Case& k : cases) {
    img->fillMethod = k.method;
    img->fillOrigin = k.origin;
    img->fillClockwise = k.clockwise;
    img->fillAmount = k.amount;
    Build();
    const Triangles t = Measure(list);
    const std::string what = std::to_string(int(k.method)) + "/" + std::to_string(k.origin) + "/" +
                             std::to_string(k.clockwise) + "/" + std::to_string(k.amount);
    EXPECT_NEAR(t.area, k.area * 400 * 200, 1.0f) << what;
    // An empty fill has no centroid to compare.
    if (k.area > 0) {
      EXPECT_NEAR(t.centroid.x, k.centroid.x, 0.5f) << what;
      EXPECT_NEAR(t.centroid.y, k.centroid.y, 0.5f) << what;
      EXPECT_GE(t.min.x, 340 - 1e-3f);
      EXPECT_LE(t.max.y, 1060 + 1e-3f);
    }
  }
}

TEST_F(Draw, SlicedImagesKeepTheirCorners) {
  auto* img = ui.Add<Image>("Panel", nullptr, {0, 0}, {600, 300});
  img->sprite = "RoundedPanel";
  img->type = ImageType::Sliced;
  Build();
  ASSERT_EQ(list.vertices.size(), 9u * 4u);
  // The border is read from the atlas, so the expected corners follow the sprite if its border
  // changes.
  const Sprite* s = SpriteAtlas::Default().Find("RoundedPanel");
  ASSERT_NE(s, nullptr);
  // The bottom-left corner quad is the sprite's border, unstretched.
  EXPECT_EQ(list.vertices[0].position, (Vector2{240, 810}));
  // Vertex 2 is the corner diagonally opposite vertex 0 in the same quad.
  EXPECT_EQ(list.vertices[2].position, (Vector2{240 + s->border.x, 810 + s->border.y}));
  EXPECT_EQ(list.vertices[0].uv, s->uvMin);
  // Smaller than its borders: they shrink to fit, still nine quads, no overlap.
  img->rectTransform()->SetSizeDelta({60, 300});
  Build();
  const Triangles t = Measure(list);
  // Measure counts overlap twice, so corners running into each other would push the sum above
  // 18000.
  EXPECT_NEAR(t.area, 60 * 300, 1.0f);
  // Twice the multiplier: half the border.
  img->rectTransform()->SetSizeDelta({600, 300});
  img->pixelsPerUnitMultiplier = 2;
  Build();
  EXPECT_EQ(list.vertices[2].position, (Vector2{240 + s->border.x / 2, 810 + s->border.y / 2}));
}

TEST_F(Draw, ImagesWithoutASpriteArePlainAndUnknownNamesAreReportedOnce) {
  test::LogCapture log;
  auto* a = ui.Add<Image>("A", nullptr, {0, 0}, {100, 100});
  auto* b = ui.Add<Image>("B", nullptr, {0, 0}, {100, 100});
  a->sprite = b->sprite = "NoSuchSprite";
  Build();
  Build();
  // Two images over two builds make four lookups of the same missing name, yet one error.
  EXPECT_EQ(log.errors.size(), 1u);
  // An unknown sprite still draws its quad, as a plain one.
  ASSERT_EQ(list.vertices.size(), 8u);
  EXPECT_EQ(list.vertices[0].uv, SpriteAtlas::Default().whiteUv());
  a->preserveAspect = true;
  a->sprite = "Pill";  // 160 × 136 fitted into 100 × 100
  Build();
  // Width is the tighter side: 100 / 160 = 0.625, so the height becomes 136 × 0.625 = 85.
  EXPECT_NEAR(list.vertices[2].position.y - list.vertices[0].position.y, 100 * 136.0f / 160.0f, 1e-3f);
}

TEST(SpriteAtlas, DrawsEveryNamedSpriteWithSoftEdges) {
  const SpriteAtlas& atlas = SpriteAtlas::Default();
  const char* names[] = {"Circle", "Ring",  "RoundedPanel", "Pill",  "Square",    "Gradient", "Money",
                         "Star",   "Gear",  "Play",         "Lock",  "Sound",     "SoundOff", "Vibration",
                         "Hand",   "Arrow", "Check",        "Cross", "Gift",      "Video",    "Heart", "Gun",
                         "VibrationOff", "ButtonGreen", "ButtonGrey"};
  const auto& px = atlas.texture().pixels();
  const int w = atlas.texture().width();
  for (const char* name : names) {
    const Sprite* s = atlas.Find(name);
    ASSERT_NE(s, nullptr) << name;
    // Something opaque, something clear or half-covered (anti-aliased edges), nothing outside.
    std::set<int> alphas;
    // Pixels are four bytes each with alpha last, hence the × 4 + 3; rows are as wide as the whole
    // texture, not the sprite.
    for (int y = s->y; y < s->y + s->height; ++y)
      for (int x = s->x; x < s->x + s->width; ++x) alphas.insert(px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]);
    EXPECT_TRUE(alphas.count(255)) << name;
    if (std::string(name) != "Square") {
      // A hard-edged shape would show only two levels, 0 and 255.
      EXPECT_GT(alphas.size(), 10u) << name;
    }
  }
  // Every recipe found room in the texture.
  for (std::string_view name : SpriteAtlas::Names()) {
    const Sprite* s = atlas.Find(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_LE(s->x + s->width, w) << name;
    EXPECT_LE(s->y + s->height, atlas.texture().height()) << name;
  }
  EXPECT_EQ(atlas.Find("circle"), nullptr);  // names are exact
  // Inline sprites are looked up by position, so reordering InlineNames changes which picture an
  // index gives.
  EXPECT_EQ(atlas.Inline(0)->name, "Money");
  EXPECT_EQ(atlas.Inline(1)->name, "Video");
  EXPECT_EQ(atlas.Inline(2)->name, "Star");
  // One past the last index gives null.
  EXPECT_EQ(atlas.Inline(int(SpriteAtlas::InlineNames().size())), nullptr);
  EXPECT_EQ(atlas.Inline(16)->name, "VibrationOff");
  EXPECT_TRUE(atlas.Find("RoundedPanel")->hasBorder());
  EXPECT_TRUE(atlas.Find("ButtonGreen")->hasBorder());
}
