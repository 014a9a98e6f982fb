/*
 * Checks ObjectPool by counting its callbacks, and the Layers table by its name lookups and masks.
 * Layers is shared static state, so its test resets the table both before and after use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/Layers.h"
#include "platform/core/ObjectPool.h"

using namespace rs;

TEST(ObjectPool, ReusesItemsAndDiscardsBeyondItsSize) {
  int made = 0, discarded = 0, gets = 0, releases = 0;
  // The callbacks run on creation, on Get, on Release and on discarding, in that order.
  ObjectPool<int> pool({[&] { return ++made; }, [&](int&) { ++gets; }, [&](int&) { ++releases; },
                        [&](int&) { ++discarded; }},
                       2, 2);
  int a = pool.Get(), b = pool.Get(), c = pool.Get();
  EXPECT_EQ(made, 3);
  EXPECT_EQ(pool.countActive(), 3);
  pool.Release(a);
  pool.Release(b);
  pool.Release(c);  // pool holds at most two idle items
  // The items are 1, 2 and 3. With 1 and 2 already idle, 3 is discarded, though its release
  // callback still ran.
  EXPECT_EQ(discarded, 1);
  EXPECT_EQ(pool.countInactive(), 2);
  EXPECT_EQ(pool.Get(), b) << "the last returned item comes out first";
  EXPECT_EQ(made, 3);
  EXPECT_EQ(gets, 4);
  EXPECT_EQ(releases, 3);
  pool.Clear();
  EXPECT_EQ(discarded, 2);
  // Three were made and two discarded, so only b, which is still handed out, is counted.
  EXPECT_EQ(pool.countAll(), 1);
}

TEST(Layers, NamesAndMasks) {
  Layers::Reset();
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_TRUE(Layers::Define(8, "Player"));
  EXPECT_TRUE(Layers::Define(9, "Obstacle"));
  EXPECT_FALSE(Layers::Define(32, "TooFar"));
  // Unknown names add no bit: the mask is 256 | 512 = 768.
  EXPECT_EQ(Layers::GetMask({"Player", "Obstacle", "Unknown"}), (1u << 8) | (1u << 9));
  EXPECT_EQ(Layers::LayerToName(8), "Player");
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  Layers::Reset();
}
