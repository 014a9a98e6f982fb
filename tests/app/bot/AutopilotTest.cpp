// The bot's lane choice on small hand-made stretches of track.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/bot/Autopilot.h"

namespace rs::bot {
namespace {

// A runner in the middle of the eight-unit road with a pistol and `stickmen` held.
Situation Runner(int stickmen) {
  Situation s;
  s.x = 0;
  s.front = 1;
  s.back = -1;
  s.radius = 0.5f;
  s.fireZ = 1.5f;
  s.stickmen = stickmen;
  s.mostStickmen = 50;
  s.damage = 1;
  s.fireInterval = 28.0f / 60.0f;
  s.range = 15;
  return s;
}

TrackItem Item(ItemKind kind, float x, float z, float width, int value = 0, int health = 0, float reward = 0) {
  TrackItem it;
  it.kind = kind;
  it.xMin = x - 0.5f * width;
  it.xMax = x + 0.5f * width;
  it.zMin = z - 0.5f;
  it.zMax = z + 0.5f;
  it.key = it.zMin;
  it.value = value;
  it.health = health;
  it.reward = reward;
  return it;
}

// A pair of gates across the road at `z`, left pane `left`, right pane `right`.
void Gates(std::vector<TrackItem>& items, float z, int left, int right) {
  const int first = static_cast<int>(items.size());
  items.push_back(Item(ItemKind::Gate, -2, z, 3.8f, left));
  items.push_back(Item(ItemKind::Gate, 2, z, 3.8f, right));
  items[static_cast<size_t>(first)].pair = first + 1;
  items[static_cast<size_t>(first) + 1].pair = first;
}

struct Case {
  std::string name;
  std::vector<TrackItem> items;
  int stickmen;
  float lo, hi;     // where the chosen lane must lie
  float avoid = 0;  // the half-width of an item in the road's middle that the lane must pass by
};

TEST(Autopilot, ChoosesTheLaneWorthMost) {
  std::vector<Case> cases;
  {
    Case c{"the better pane of a gate pair", {}, 3, -3.3f, -0.3f};
    Gates(c.items, 12, 5, -2);
    cases.push_back(c);
  }
  {
    Case c{"a negative pane that would take every stickman loses to a small one", {}, 3, 0.3f, 3.3f};
    Gates(c.items, 12, -4, -1);
    cases.push_back(c);
  }
  cases.push_back({"stickmen beside a hazard, not the hazard",
                   {Item(ItemKind::Hazard, -1.5f, 10, 2.5f, 3), Item(ItemKind::Stickman, 2, 10, 0.8f)},
                   5, 1.2f, 2.8f});
  cases.push_back({"stickmen behind a hazard in the same lane are left for a clear lane",
                   {Item(ItemKind::Stickman, 0, 8, 0.8f), Item(ItemKind::Hazard, 0, 12, 3, 4)},
                   3, -3.3f, 3.3f, 1.5f});
  cases.push_back({"a target the gun breaks in time, for its rewards",
                   {Item(ItemKind::Target, 0, 20, 2, 3, 3, 2)}, 2, -0.9f, 0.9f});
  cases.push_back({"a target too strong to break that would take every stickman: around it",
                   {Item(ItemKind::Target, 0, 20, 2, 5, 100, 2)}, 3, -3.3f, 3.3f, 1.0f});
  cases.push_back({"a target too strong for the gun, smashed through for what lies past it",
                   {Item(ItemKind::Target, 0, 10, 8, 1, 100), Item(ItemKind::Stickman, 0, 14, 0.8f),
                    Item(ItemKind::Stickman, 0, 15, 0.8f), Item(ItemKind::Stickman, 0, 16, 0.8f)},
                   5, -0.6f, 0.6f});
  for (Case& c : cases) {
    Autopilot pilot;
    const Situation s = Runner(c.stickmen);
    const Choice choice = pilot.Choose(s, c.items);
    EXPECT_GE(choice.x, c.lo) << c.name;
    EXPECT_LE(choice.x, c.hi) << c.name;
    // Anywhere but through the item in the middle.
    if (c.avoid > 0) {
      EXPECT_GE(std::abs(choice.x), c.avoid + s.radius) << c.name;
    }
  }
}

TEST(Autopilot, OnlyLanesWithinReachCount) {
  // Stickmen at the road's edge just ahead of a short runner cannot be reached at 12
  // units a second sideways before it has passed them: going for them gains nothing.
  const std::vector<TrackItem> items = {Item(ItemKind::Stickman, 3, 1.6f, 0.8f)};
  Autopilot pilot;
  Situation s = Runner(1);
  s.back = 0.9f;
  EXPECT_FLOAT_EQ(pilot.Score(s, items, 3.3f) + pilot.settings().movePenalty * 3.3f, 0.0f);
  const std::vector<TrackItem> later = {Item(ItemKind::Stickman, 3, 12, 0.8f)};
  EXPECT_GT(pilot.Score(s, later, 3.0f), 0.5f);
}

TEST(Autopilot, AMovingHazardIsMetWhereItWillBe) {
  // A bar swinging across the whole road: at the moment the runner gets there it is
  // on the left, so the right is clear (and the left is not).
  TrackItem bar = Item(ItemKind::Hazard, 2, 10, 3.2f, 3);
  bar.motion = Motion::Swing;
  bar.axisX = -4;  // from x 2 to x −2 and back
  bar.rate = 1;    // a leg a second
  bar.phase = 0;   // setting out now
  const std::vector<TrackItem> items = {bar};
  Autopilot pilot;
  Situation s = Runner(5);
  s.front = 1;
  s.back = 0;  // a short runner: it passes the bar in 1.3 s ... 1.5 s, the bar at the left end
  float x = 0, z = 0;
  Autopilot::Predict(bar, 1.0f, x, z);
  EXPECT_NEAR(x, -2, 1e-4);
  EXPECT_LT(pilot.Score(s, items, -2.5f), pilot.Score(s, items, 2.5f) - 2);
}

TEST(Autopilot, OnTheRoadTheWeakestPlaceOfTheNearestWall) {
  auto wall = [](float z, int left, int middle, int right) {
    std::vector<TrackItem> w = {Item(ItemKind::RoadWall, -2.67f, z, 2.6f, 1, left),
                                Item(ItemKind::RoadWall, 0, z, 2.6f, 1, middle),
                                Item(ItemKind::RoadWall, 2.67f, z, 2.6f, 1, right)};
    return w;
  };
  const Situation s = Runner(5);
  std::vector<TrackItem> road = wall(8, 9, 4, 7);
  for (const TrackItem& it : wall(16, 1, 1, 1)) road.push_back(it);
  EXPECT_NEAR(Autopilot::RoadWallLane(s, road, 5), 0, 1e-4) << "the fewest hit points";
  road[2].live = false;  // the right one is broken: a gap
  EXPECT_NEAR(Autopilot::RoadWallLane(s, road, 5), 2.67f, 1e-4) << "a gap first";
  EXPECT_EQ(Autopilot::RoadWallLane(s, {}, 5), 5) << "no wall ahead";
}

}  // namespace
}  // namespace rs::bot
