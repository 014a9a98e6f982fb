// The weapon bar: its markers and the tier name shown for each count.
#include <gmock/gmock.h>

#include "gun/GunFixture.h"
#include "gun/GunProgressionSlide.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rs::test {
namespace {

// Checks the strip of markers built at boot and the way it slides and names the tier as the count
// changes. SetUp assembles the bar by hand on top of the fixture, and it has to be in place before
// Boot, which fills in the markers and names. Counts then reach it directly through UpdateProgress
// or by way of collected stickmen.
class GunProgressionSlideTest : public GunFixture {
 protected:
  void SetUp() override {
    GunFixture::SetUp();
    GameObject* bar = tw.world().CreateObject("Bar");
    bar->AddComponent<RectTransform>();
    slide = bar->AddComponent<GunProgressionSlide>();
    GameObject* strip = tw.world().CreateObject("Strip", &bar->transform());
    slide->sliderTrasform = strip->AddComponent<RectTransform>();
    GameObject* label = tw.world().CreateObject("Name", &bar->transform());
    label->AddComponent<RectTransform>();
    slide->weaponNameText = label->AddComponent<Text>();
    slide->weaponIcons = {"IconSmall", "IconMedium", "IconLarge"};
    slide->waypoint = TemplateRef("prefabs/UI/Waypoint");
    slide->progress = TemplateRef("prefabs/UI/Progress");
  }
  GunProgressionSlide* slide = nullptr;
};

TEST_F(GunProgressionSlideTest, MarkersForEveryCountWithIconsWhereATierBegins) {
  Boot();
  // Each entry is the first count of a tier, and the last, 16 + 1 = 17, closes the list. It gets
  // no marker: the strip holds counts 0 to 16.
  EXPECT_THAT(slide->waypoints, testing::ElementsAre(0, 6, 11, 17));
  EXPECT_THAT(slide->names, testing::ElementsAre("Small", "Medium", "Large"));
  Transform& strip = slide->sliderTrasform->transform();
  ASSERT_EQ(strip.childCount(), 17);
  const char* icons[] = {"IconSmall", "IconMedium", "IconLarge"};
  int k = 0;
  for (int i = 0; i <= 16; ++i) {
    GameObject& marker = strip.GetChild(i)->gameObject();
    EXPECT_EQ(marker.GetComponent<RectTransform>()->anchoredPosition.x, 40.0f * i);
    const bool tierStart = i == 0 || i == 6 || i == 11;
    EXPECT_EQ(marker.name(), tierStart ? "Waypoint" : "Progress") << i;
    if (tierStart) {
      // k moves on only at a tier start, so the icons are matched to tiers, not to counts.
      EXPECT_EQ(marker.transform().GetChild(0)->gameObject().GetComponent<Image>()->sprite, icons[k++]);
    }
  }
}

TEST_F(GunProgressionSlideTest, TheNameOfTheTierEachCountReaches) {
  Boot();
  for (int count = 0; count <= 16; ++count) {
    slide->UpdateProgress(count);
    const char* expected = count <= 5 ? "Small" : count <= 10 ? "Medium" : "Large";
    EXPECT_EQ(slide->weaponNameText->text(), expected) << count;
  }
  // The strip slides over time, so its position is read after a wait. At 40 units a count it ends
  // at -640.
  tw.Seconds(0.25f);
  EXPECT_FLOAT_EQ(slide->sliderTrasform->anchoredPosition.x, 16 * -40.0f);
}

TEST_F(GunProgressionSlideTest, CollectingSlidesTheStrip) {
  Boot();
  Collect(7);
  tw.Seconds(0.25f);
  // Seven pickups put the strip at 7 * -40 = -280, inside the second tier's 6 to 10.
  EXPECT_FLOAT_EQ(slide->sliderTrasform->anchoredPosition.x, 7 * -40.0f);
  EXPECT_EQ(slide->weaponNameText->text(), "Medium");
}

}  // namespace
}  // namespace rs::test
