// A constant rotator turns by its axis every second and eases a burst of speed back to
// normal; each rotator's burst is its own.
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"
#include "track/ConstantRotator.h"

namespace rs::test {
namespace {

TEST(ConstantRotator, TurnsByItsAxisAndABurstFadesBackInASecondAndAHalf) {
  TestWorld tw;
  auto* slow = tw.Spawn<ConstantRotator>("Slow");
  slow->axis = {0, 90, 0};
  auto* other = tw.Spawn<ConstantRotator>("Other");
  other->axis = {0, 0, 60};
  tw.Frames(1);
  const float start = slow->transform().localEulerAngles().y;
  tw.Seconds(1.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(start, slow->transform().localEulerAngles().y), 90.0f, 2.0f) << "a quarter turn a second";

  other->SetRotaionSpeed(3);
  tw.Seconds(0.5f);
  slow->SetRotaionSpeed(4);
  EXPECT_FLOAT_EQ(slow->rotateSpeed, 4.0f);
  const float otherFading = other->rotateSpeed;
  EXPECT_GT(otherFading, 1.0f);
  EXPECT_LT(otherFading, 3.0f);
  tw.Seconds(0.5f);
  EXPECT_LT(other->rotateSpeed, otherFading) << "a burst on another rotator leaves this one's fade running";
  tw.Seconds(1.1f);
  EXPECT_FLOAT_EQ(slow->rotateSpeed, 1.0f);
  EXPECT_FLOAT_EQ(other->rotateSpeed, 1.0f);
  const float before = slow->transform().localEulerAngles().y;
  tw.Seconds(1.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(before, slow->transform().localEulerAngles().y), 90.0f, 2.0f) << "back to normal";
}

}  // namespace
}  // namespace rs::test
