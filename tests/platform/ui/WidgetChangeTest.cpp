// The frame's layout pass lays out only what changed, and controls keep the groups
// above them: what is laid out and how controls react must stay exactly what a
// full walk over every widget would give.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "platform/ui/WidgetTestSupport.h"
#include "support/VectorExpect.h"

using namespace rs;

namespace {

struct Tree {
  test::TestWorld tw;
  test::WidgetTree ui{tw};
  // Canvas → panel → strip (stretched into the panel's upper half) → dot, and a
  // side panel; a container outside any canvas holding a loose widget.
  RectTransform* panel = ui.Centred("Panel", nullptr, {0, 0}, {600, 400});
  RectTransform* strip = ui.Rect("Strip", panel, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* dot = ui.Rect("Dot", strip, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {20, 20});
  RectTransform* side = ui.Centred("Side", nullptr, {300, 0}, {100, 100});
  GameObject* outside = tw.world().CreateObject("Outside");
  RectTransform* loose = nullptr;

  Tree() {
    GameObject* go = tw.world().CreateObject("Loose", &outside->transform());
    loose = go->AddComponent<RectTransform>();
    loose->SetSizeDelta({40, 40});
  }
  // Where each widget's Transform is, as the frame left it.
  std::vector<Vector3> Places() const {
    return {panel->transform().localPosition(), strip->transform().localPosition(),
            dot->transform().localPosition(), side->transform().localPosition(),
            loose->transform().localPosition()};
  }
  // What laying every widget out again by hand changes: nothing, when the pass missed nothing.
  void ExpectNothingLeft(const char* what) {
    const std::vector<Vector3> before = Places();
    for (RectTransform* rt : {panel, strip, dot, side, loose}) rt->Sync();
    const std::vector<Vector3> after = Places();
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_TRUE(before[i] == after[i]) << what << ": widget " << i << " was left for a read";
  }
};

}  // namespace

// Each change reaches the widgets below it in the next frame's pass, with nothing
// else reading their layout in between.
TEST(LayoutChanges, TheNextFramesPassLaysOutWhatChangedBelow) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
    Vector2 dotOnScreen;  // the dot's centre after the frame
  };
  // The panel spans 240..840 × 760..1160: its upper half is 960..1160, the dot
  // sits 10 in from its top-right corner.
  const Case cases[] = {
      {"nothing", [](Tree&) {}, {830, 1150}},
      {"a parent's size", [](Tree& t) { t.panel->SetSizeDelta({800, 600}); }, {930, 1250}},
      {"a parent's anchors",
       [](Tree& t) { t.strip->SetAnchors({0, 0}, {0.5f, 0.5f}); }, {530, 950}},
      {"the screen", [](Tree& t) { t.tw.world().input().SetScreenSize(540, 960); }, {415, 575}},
      {"a moved parent", [](Tree& t) { t.panel->transform().SetPosition({640, 960, 0}); }, {930, 1150}},
      {"a new parent",
       [](Tree& t) { t.strip->transform().SetParent(&t.side->transform(), false); }, {880, 1000}},
      {"a parent changed while hidden, then shown",
       [](Tree& t) {
         t.panel->gameObject().SetActive(false);
         t.panel->SetSizeDelta({800, 600});
         t.tw.Frames(1);
         t.panel->gameObject().SetActive(true);
       },
       {930, 1250}},
  };
  for (const Case& c : cases) {
    Tree t;
    t.tw.Frames(1);
    c.change(t);
    t.tw.Frames(1);
    // Read the Transform, not the layout: a read would lay the dot out itself.
    ExpectNear(t.dot->transform().position().xy(), c.dotOnScreen);
    t.ExpectNothingLeft(c.what);
  }
}

// A widget told of a change while under no canvas is laid out once it is moved into one.
TEST(LayoutChanges, AWidgetBroughtIntoACanvasIsLaidOut) {
  Tree t;
  t.tw.Frames(1);
  t.loose->transform().SetLocalPosition({5, 5, 0});  // moved while outside: nothing lays it out
  t.tw.Frames(1);
  ExpectNear(t.loose->anchoredPosition, {0, 0});
  t.outside->transform().SetParent(&t.side->transform(), false);
  t.tw.Frames(1);
  ExpectNear(t.loose->anchoredPosition, {5, 5});
  t.ExpectNothingLeft("brought in");
}

TEST(LayoutChanges, AFrameWithoutChangesLaysOutNothing) {
  Tree t;
  t.tw.Frames(2);
  uint64_t before = EventSystem::layoutVisits();
  t.tw.Frames(3);
  EXPECT_EQ(EventSystem::layoutVisits(), before);

  // A moved widget is laid out, and its children only when its rectangle changes.
  t.strip->transform().SetLocalPosition({0, 50, 0});
  before = EventSystem::layoutVisits();
  t.tw.Frames(1);
  EXPECT_EQ(EventSystem::layoutVisits(), before + 1);
  ExpectNear(t.strip->anchoredPosition, {0, -50});
  t.panel->SetSizeDelta({700, 400});  // laid out at once; strip, then dot, by the pass
  before = EventSystem::layoutVisits();
  t.tw.Frames(1);
  EXPECT_EQ(EventSystem::layoutVisits(), before + 2);
  before = EventSystem::layoutVisits();
  t.tw.Frames(1);
  EXPECT_EQ(EventSystem::layoutVisits(), before);
}

// Controls keep the groups above them; the groups' fields, written straight by game
// code, still count on the next frame, and so do groups added, removed or moved over.
TEST(GroupChanges, ControlsTintForTheGroupsAboveThemNow) {
  struct Case {
    const char* what;
    std::function<void(CanvasGroup& outer, CanvasGroup*& inner, RectTransform& button, RectTransform& free)> change;
    bool interactable;
  };
  const Case cases[] = {
      {"as built", [](CanvasGroup&, CanvasGroup*&, RectTransform&, RectTransform&) {}, true},
      {"outer switched off",
       [](CanvasGroup& o, CanvasGroup*&, RectTransform&, RectTransform&) { o.interactable = false; }, false},
      {"outer off but disabled",
       [](CanvasGroup& o, CanvasGroup*&, RectTransform&, RectTransform&) {
         o.interactable = false;
         o.SetEnabled(false);
       },
       true},
      {"inner ignores the outer that is off",
       [](CanvasGroup& o, CanvasGroup*& i, RectTransform&, RectTransform&) {
         o.interactable = false;
         i->ignoreParentGroups = true;
       },
       true},
      {"a new group off on the button",
       [](CanvasGroup&, CanvasGroup*&, RectTransform& b, RectTransform&) {
         b.gameObject().AddComponent<CanvasGroup>()->interactable = false;
       },
       false},
      {"inner off, then destroyed",
       [](CanvasGroup&, CanvasGroup*& i, RectTransform&, RectTransform&) {
         i->interactable = false;
         i->gameObject().world().Destroy(i);
         i = nullptr;
       },
       true},
      {"moved under an outer that is off",
       [](CanvasGroup& o, CanvasGroup*&, RectTransform& b, RectTransform& f) {
         o.interactable = false;
         b.transform().SetParent(&f.transform(), false);
         b.transform().SetParent(&o.transform(), false);
       },
       false},
      {"moved out from under the outer that is off",
       [](CanvasGroup& o, CanvasGroup*&, RectTransform& b, RectTransform& f) {
         o.interactable = false;
         b.transform().SetParent(&f.transform(), false);
       },
       true},
  };
  for (const Case& c : cases) {
    test::TestWorld tw;
    test::WidgetTree ui(tw);
    RectTransform* outerRect = ui.Centred("Outer", nullptr, {0, 0}, {600, 600});
    RectTransform* innerRect = ui.Centred("Inner", outerRect, {0, 0}, {400, 400});
    RectTransform* freeRect = ui.Centred("Free", nullptr, {0, 0}, {600, 600});
    auto* outer = outerRect->gameObject().AddComponent<CanvasGroup>();
    CanvasGroup* inner = innerRect->gameObject().AddComponent<CanvasGroup>();
    auto* image = ui.Add<Image>("Button", innerRect, {0, 0}, {100, 100});
    auto* button = image->gameObject().AddComponent<Button>();
    tw.Frames(1);
    ASSERT_EQ(image->stateTint(), button->normalColor);
    c.change(*outer, inner, *button->GetComponent<RectTransform>(), *freeRect);
    tw.Frames(2);  // a destroyed group goes at the end of the frame
    EXPECT_EQ(button->IsInteractable(), c.interactable) << c.what;
    EXPECT_EQ(image->stateTint(), c.interactable ? button->normalColor : button->disabledColor) << c.what;
    EXPECT_EQ(button->IsInteractable(), CanvasGroup::Resolve(button->gameObject()).interactable) << c.what;
  }
}
