// The settings sprites: the struck-through vibration icon and the two button
// faces are drawn with soft edges; the icon is also an inline sprite.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/SpriteAtlas.h"

using namespace rs;

TEST(SpriteAtlasTest, TheSettingsSpritesAreDrawn) {
  const SpriteAtlas& atlas = SpriteAtlas::Default();
  const auto& px = atlas.texture().pixels();
  const int w = atlas.texture().width();
  for (const char* name : {"VibrationOff", "ButtonGreen", "ButtonGrey"}) {
    const Sprite* s = atlas.Find(name);
    ASSERT_NE(s, nullptr) << name;
    std::set<int> alphas;
    for (int y = s->y; y < s->y + s->height; ++y)
      for (int x = s->x; x < s->x + s->width; ++x) alphas.insert(px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]);
    EXPECT_TRUE(alphas.count(255)) << name;
    EXPECT_TRUE(alphas.count(0)) << name;
    EXPECT_GT(alphas.size(), 10u) << name;
  }
  EXPECT_TRUE(atlas.Find("ButtonGreen")->hasBorder());
  EXPECT_EQ(atlas.Inline(16)->name, "VibrationOff");
}
