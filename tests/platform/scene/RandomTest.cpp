/*
 * Checks that RandomSource repeats its sequence for a seed and keeps its values within the
 * requested bounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/scene/Random.h"

using namespace rs;

TEST(Random, SameSeedSameSequence) {
  RandomSource a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    float x = a.Range(0.0f, 1.0f);
    EXPECT_EQ(x, b.Range(0.0f, 1.0f));
    differs |= x != c.Range(0.0f, 1.0f);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, RangesStayInsideTheirBounds) {
  RandomSource r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3) << "the upper bound of an int range is excluded";
    seen.insert(v);
    float f = r.Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    ASSERT_LE(r.InsideUnitSphere().Magnitude(), 1.0f + 1e-6f);
  }
  // The possible values are -2, -1, 0, 1 and 2.
  EXPECT_EQ(seen.size(), 5u);
  // An empty or reversed int range gives its first argument back.
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(4, 1), 4);
}
