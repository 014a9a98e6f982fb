// What the bot sees of the track gallery, where every kind of track object stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/bot/TrackView.h"
#include "support/TestWorld.h"
#include "track/EscapingGiant.h"

namespace rs::bot {
namespace {

TEST(TrackView, ListsEveryKindOfTheGalleryInOrder) {
  test::TestWorld tw;
  ASSERT_TRUE(tw.LoadScene("TrackGallery"));
  tw.Frames(2);
  TrackView view;
  view.Build(tw.world());
  ASSERT_TRUE(view.Update(AutopilotSettings{}.horizon, 1.0f / 60.0f));

  const auto items = view.items();
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const TrackItem& a, const TrackItem& b) { return a.key < b.key; }));
  std::map<ItemKind, int> kinds;
  std::map<Motion, int> motions;
  for (const TrackItem& it : items) {
    ++kinds[it.kind];
    if (it.kind == ItemKind::Hazard) ++motions[it.motion];
    EXPECT_LT(it.xMin, it.xMax);
    EXPECT_LT(it.zMin, it.zMax);
  }
  EXPECT_EQ(kinds[ItemKind::Gate], 2);
  EXPECT_EQ(kinds[ItemKind::Giant], 1);
  EXPECT_EQ(kinds[ItemKind::Crate], 3) << "the barrel, the skin case and the safe";
  EXPECT_EQ(kinds[ItemKind::Ramp], 1);
  EXPECT_GE(kinds[ItemKind::Target], 1);
  EXPECT_GE(kinds[ItemKind::Coin], 6);
  EXPECT_EQ(motions[Motion::Orbit], 2) << "the saws on the turning arm";
  EXPECT_EQ(motions[Motion::Swing], 1) << "the sliding bar";
  EXPECT_EQ(motions[Motion::Still], 2) << "the saw and the spikes";

  // The gate pair: each pane knows the other, +20 on the left and −3 on the right.
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != ItemKind::Gate) continue;
    ASSERT_GE(items[i].pair, 0);
    const TrackItem& other = items[static_cast<size_t>(items[i].pair)];
    EXPECT_EQ(other.pair, static_cast<int>(i));
    EXPECT_EQ(items[i].CentreX() < other.CentreX() ? items[i].value : other.value, 20);
  }

  const Situation& s = view.situation();
  EXPECT_NEAR(s.minX, -3.3f, 1e-4);
  EXPECT_NEAR(s.maxX, 3.3f, 1e-4);
  EXPECT_FLOAT_EQ(s.lateralSpeed, 12);
  EXPECT_LT(s.back, s.front);
  EXPECT_GT(s.damage, 0);
}

bool InKeyOrder(std::span<const TrackItem> items) {
  return std::is_sorted(items.begin(), items.end(), [](const TrackItem& a, const TrackItem& b) { return a.key < b.key; });
}

// Each gate's pair is a gate that names it back.
bool PairsLinked(std::span<const TrackItem> items) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != ItemKind::Gate) continue;
    const int j = items[i].pair;
    if (j < 0 || static_cast<size_t>(j) >= items.size() || items[static_cast<size_t>(j)].kind != ItemKind::Gate ||
        items[static_cast<size_t>(j)].pair != static_cast<int>(i))
      return false;
  }
  return true;
}

TEST(TrackView, StickmenAGiantShedsTakeTheirPlacesInTheOrder) {
  // The gallery's giant stands past its gates; it is also moved ahead of them (the gates'
  // places in the list move on) and past everything (the new stickmen end the list).
  struct Case {
    const char* name;
    float giantZ;  // 0: where it stands
  } cases[] = {{"where it stands", 0}, {"ahead of the gates", 8}, {"past everything", 5000}};
  for (const Case& c : cases) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene("TrackGallery"));
    tw.Frames(2);
    EscapingGiant* giant = tw.world().FindObjectOfType<EscapingGiant>();
    ASSERT_NE(giant, nullptr);
    if (c.giantZ != 0) {
      const Vector3 at = giant->transform().position();
      giant->transform().SetPosition({at.x, at.y, c.giantZ});
    }
    TrackView view;
    view.Build(tw.world());
    constexpr float kWholeTrack = 1e5f;  // the giant is looked at wherever it stands
    ASSERT_TRUE(view.Update(kWholeTrack, 1.0f / 60.0f));
    auto stickmen = [&view] {
      return std::count_if(view.items().begin(), view.items().end(),
                           [](const TrackItem& it) { return it.kind == ItemKind::Stickman; });
    };
    const auto before = stickmen();
    const int toShed = giant->rewardStickmanAmount;
    // Twice: stickmen shed at one place, then the rest as it dies, among those listed before.
    giant->TakeDamage(giant->startHealth / 2);
    ASSERT_TRUE(view.Update(kWholeTrack, 1.0f / 60.0f));
    const int shed = toShed - giant->rewardStickmanAmount;
    ASSERT_GT(shed, 1) << c.name;
    EXPECT_EQ(stickmen(), before + shed) << c.name;
    EXPECT_TRUE(InKeyOrder(view.ahead())) << c.name;
    EXPECT_TRUE(PairsLinked(view.items())) << c.name;
    giant->TakeDamage(giant->health);
    ASSERT_TRUE(view.Update(kWholeTrack, 1.0f / 60.0f));
    EXPECT_EQ(stickmen(), before + toShed) << c.name;
    EXPECT_TRUE(InKeyOrder(view.ahead())) << c.name;
    EXPECT_TRUE(PairsLinked(view.items())) << c.name;
  }
}

}  // namespace
}  // namespace rs::bot
