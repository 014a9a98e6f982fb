// The endless pulse: its pace and size from the two choices, the punch that
// swells out and back once per interval.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "presentation/UIComponentBounceAnimation.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

TEST(UIComponentBounceAnimationTest, PaceAndSizeComeFromTheChoices) {
  const struct {
    BounceSpeed speed;
    BounceSize size;
    float interval, amount;
  } cases[] = {{BounceSpeed::Fast, BounceSize::Wide, 0.35f, 0.4f},
               {BounceSpeed::Normal, BounceSize::Normal, 0.75f, 0.25f},
               {BounceSpeed::Slow, BounceSize::Narrow, 1.2f, 0.1f}};
  for (const auto& c : cases) {
    test::TestWorld tw;
    auto* bounce = tw.Spawn<UIComponentBounceAnimation>("Hand");
    bounce->bounceSpeed = c.speed;
    bounce->bounceSize = c.size;
    tw.Frames(1);
    EXPECT_EQ(bounce->bounceInterval, c.interval);
    EXPECT_EQ(bounce->bounceSizeValue, c.amount);
  }
}

TEST(UIComponentBounceAnimationTest, FastAndWidePunchesByPointFourEveryThirtyFiveHundredths) {
  test::TestWorld tw;
  auto* bounce = tw.Spawn<UIComponentBounceAnimation>("Hand");
  bounce->bounceSpeed = BounceSpeed::Fast;
  bounce->bounceSize = BounceSize::Wide;
  Transform& t = bounce->transform();
  // Three pulses sampled every frame: each swells to 1.4 and is back at 1 as the
  // next one begins.
  for (int pulse = 0; pulse < 3; ++pulse) {
    float highest = 0;
    for (int frame = 0; frame < 21; ++frame) {  // 0.35 s
      tw.Frames(1);
      highest = std::max(highest, t.localScale().x);
      EXPECT_EQ(t.localScale().x, t.localScale().y);
    }
    EXPECT_NEAR(highest, 1.4f, 0.03f) << "pulse " << pulse;
    EXPECT_NEAR(t.localScale().x, 1.0f, 0.03f) << "the end of pulse " << pulse;
  }
}

}  // namespace
