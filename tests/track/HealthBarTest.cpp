// The screen health bar: the bar, its number and the trailing white strip follow the
// hit points, kept within 0 and the total; the bar shrinks away at 0.
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetTestSupport.h"
#include "support/TestWorld.h"
#include "track/HealthBar.h"

namespace rs::test {
namespace {

// A health bar is assembled from a slider, a text and a strip under one root, then fed hit points.
// The bar finds the slider and the text itself in its first frame, whereas the strip is handed to
// it beforehand. InitializeHealthBar sets the total, and SetHealth then moves all three parts.
struct HealthBarTest : ::testing::Test {
  HealthBarTest() {
    RectTransform* root = ui.Centred("Health", nullptr, {0, 600}, {600, 60});
    bar = root->gameObject().AddComponent<HealthBar>();
    slider = ui.Add<Slider>("Bar", root, {0, 0}, {600, 60});
    text = ui.Add<Text>("Value", root, {0, 0}, {200, 60});
    strip = ui.Centred("White", root, {0, 0}, {2, 0.35f});
    bar->_whiteFollow = strip;
    tw.Frames(1);  // finds the slider and the text
  }
  TestWorld tw;
  WidgetTree ui{tw};
  HealthBar* bar = nullptr;
  Slider* slider = nullptr;
  Text* text = nullptr;
  RectTransform* strip = nullptr;
};

TEST_F(HealthBarTest, TheBarTheNumberAndTheStripFollowTheHealth) {
  EXPECT_EQ(bar->healthBar.Get(), slider);
  EXPECT_EQ(bar->healthValueText.Get(), text);
  // The fraction is dropped for display, not rounded, so 200.9 shows as 200.
  bar->InitializeHealthBar(200.9f);
  EXPECT_EQ(text->text(), "200");

  const struct {
    float health;
    float kept;
    // The slider gets the health fraction plus 0.05: 50.45 of 200.9 is 0.251, so it stands at
    // 0.301.
    float sliderValue;
    const char* shown;
    float stripX;
  } cases[] = {
      {50.45f, 50.45f, 50.45f / 200.9f + 0.05f, "50", 50.45f / 200.9f - 1},
      {900, 200.9f, 1, "200", 0},  // above the total: full (the slider tops out at 1)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.health);
    bar->SetHealth(c.health);
    EXPECT_FLOAT_EQ(bar->_currentHealth, c.kept);
    EXPECT_FLOAT_EQ(slider->value(), c.sliderValue);
    EXPECT_EQ(text->text(), c.shown);
    tw.Seconds(0.5f);
    EXPECT_NEAR(strip->transform().localPosition().x, c.stripX, 1e-4f);
    // The width is twice the fraction and the centre is the fraction minus 1, so the left edge
    // stays at -1 while the right one moves.
    EXPECT_NEAR(strip->sizeDelta.x, 2 * (c.stripX + 1), 1e-4f);
    EXPECT_NEAR(strip->sizeDelta.y, 0.35f, 1e-4f);
  }
  EXPECT_EQ(bar->transform().localScale(), Vector3::one());
}

TEST_F(HealthBarTest, AtZeroTheBarShrinksAwayAndTheStripGoesAtOnce) {
  bar->InitializeHealthBar(80);
  bar->SetHealth(-15);
  EXPECT_EQ(bar->_currentHealth, 0.0f);
  EXPECT_EQ(strip->transform().localScale(), Vector3::zero());
  // The 0.05 offset remains at zero health, so the slider itself does not reach 0.
  EXPECT_FLOAT_EQ(slider->value(), 0.05f);
  EXPECT_EQ(text->text(), "0");
  // The strip was gone within the call, but the bar needs this time to shrink.
  tw.Seconds(0.25f);
  EXPECT_EQ(bar->transform().localScale(), Vector3::zero());
}

}  // namespace
}  // namespace rs::test
