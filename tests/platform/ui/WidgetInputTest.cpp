// Pointer routing to widgets: hit testing (topmost, groups, canvases, hidden
// widgets), press/release/click rules, hold handlers, and the controls that use
// them (button, toggle, slider, input field).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/PointerEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/TestWorld.h"
#include "platform/ui/WidgetTestSupport.h"

using namespace rs;

namespace {

// Writes down the pointer events it receives.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
  std::vector<std::string> events;
};

// A tap: down, one frame held, up.
void Tap(test::TestWorld& tw, Vector2 p) {
  tw.Touch(p.x, p.y);
  tw.Frames(1);
  tw.Release();
  tw.Frames(1);
}

struct Pointer : ::testing::Test {
  test::TestWorld tw;  // 1080 × 1920: canvas units are pixels
  test::WidgetTree ui{tw};

  Button* MakeButton(const std::string& name, RectTransform* parent, Vector2 pos, Vector2 size, int* clicks) {
    auto* img = ui.Add<Image>(name, parent, pos, size);
    auto* b = img->gameObject().AddComponent<Button>();
    b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  // Screen point of a canvas point measured from the centre.
  static Vector2 At(Vector2 fromCentre) { return Vector2{540, 960} + fromCentre; }
};

}  // namespace

TEST_F(Pointer, TheTopmostWidgetTakesTheTap) {
  int under = 0, over = 0;
  MakeButton("Under", nullptr, {0, 0}, {400, 400}, &under);
  MakeButton("Over", nullptr, {100, 0}, {200, 200}, &over);  // later sibling: drawn on top
  Tap(tw, At({100, 0}));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  Tap(tw, At({-150, 0}));  // outside the upper one
  EXPECT_EQ(under, 1);
  Tap(tw, At({400, 400}));  // nothing there
  EXPECT_EQ(over + under, 2);
}

TEST_F(Pointer, ChildrenLieOverTheirParentAndHigherCanvasesOverLower) {
  int panelClicks = 0, childClicks = 0, topClicks = 0;
  Button* panel = MakeButton("Panel", nullptr, {0, 0}, {600, 600}, &panelClicks);
  MakeButton("Child", panel->GetComponent<RectTransform>(), {0, 0}, {100, 100}, &childClicks);
  Tap(tw, At({0, 0}));
  EXPECT_EQ(childClicks, 1);
  EXPECT_EQ(panelClicks, 0);

  // A canvas made later but sorted lower stays below; one sorted higher is on top.
  test::WidgetTree low(tw, "Low", -1), high(tw, "High", 5);
  int lowClicks = 0;
  auto* lowImg = low.Add<Image>("Cover", nullptr, {0, 0}, {1080, 1920});
  lowImg->gameObject().AddComponent<Button>()->onClick.Add([&] { ++lowClicks; });
  Tap(tw, At({0, 0}));
  EXPECT_EQ(childClicks, 2);
  EXPECT_EQ(lowClicks, 0);
  auto* highImg = high.Add<Image>("Cover", nullptr, {0, 0}, {1080, 1920});
  highImg->gameObject().AddComponent<Button>()->onClick.Add([&] { ++topClicks; });
  Tap(tw, At({0, 0}));
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(childClicks, 2);
}

TEST_F(Pointer, GroupsDecideWhatTakesInput) {
  int below = 0, inGroup = 0;
  MakeButton("Below", nullptr, {0, 0}, {400, 400}, &below);
  RectTransform* panel = ui.Centred("Panel", nullptr, {0, 0}, {400, 400});
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  Button* b = MakeButton("InGroup", panel, {0, 0}, {200, 200}, &inGroup);

  struct Case {
    bool interactable, blocksRaycasts;
    int inGroup, below;  // clicks the tap gives
    bool over;           // IsPointerOverWidget while touching
  };
  const Case cases[] = {
      {true, true, 1, 0, true},    // a normal group
      {false, true, 0, 0, true},   // seen and blocking, but its button does nothing
      {true, false, 0, 1, true},   // the pointer passes through to what lies below
      {false, false, 0, 1, true},
  };
  for (const Case& c : cases) {
    group->interactable = c.interactable;
    group->blocksRaycasts = c.blocksRaycasts;
    inGroup = below = 0;
    tw.Touch(At({0, 0}).x, At({0, 0}).y);
    tw.Frames(1);
    EXPECT_EQ(EventSystem::IsPointerOverWidget(), c.over);
    EXPECT_EQ(b->IsInteractable(), c.interactable);
    tw.Release();
    tw.Frames(1);
    EXPECT_EQ(inGroup, c.inGroup) << c.interactable << c.blocksRaycasts;
    EXPECT_EQ(below, c.below) << c.interactable << c.blocksRaycasts;
  }
  // A group that ignores its parents is not held back by them.
  group->interactable = false;
  auto* inner = b->gameObject().AddComponent<CanvasGroup>();
  inner->ignoreParentGroups = true;
  EXPECT_TRUE(b->IsInteractable());
}

TEST_F(Pointer, TheEventSystemKnowsWhetherTouchZeroBeganOnAWidget) {
  auto* img = ui.Add<Image>("Button", nullptr, {0, 0}, {200, 200});
  tw.Frames(1);
  EXPECT_FALSE(EventSystem::TouchBeganOnWidget()) << "no touch";

  tw.Touch(At({0, 0}).x, At({0, 0}).y);
  tw.Frames(1);
  EXPECT_TRUE(EventSystem::TouchBeganOnWidget());
  tw.Drag(At({400, 0}).x, At({400, 0}).y, 0.1f);
  EXPECT_TRUE(EventSystem::TouchBeganOnWidget()) << "wherever the touch is now";
  img->gameObject().SetActive(false);
  tw.Frames(1);
  EXPECT_TRUE(EventSystem::TouchBeganOnWidget()) << "whatever became of the widget";
  tw.Release();
  tw.Frames(2);
  EXPECT_FALSE(EventSystem::TouchBeganOnWidget()) << "the touch is over";

  img->gameObject().SetActive(true);
  tw.Touch(At({400, 0}).x, At({400, 0}).y);
  tw.Frames(1);
  EXPECT_FALSE(EventSystem::TouchBeganOnWidget()) << "began on the open screen";
  tw.Drag(At({0, 0}).x, At({0, 0}).y, 0.1f);
  EXPECT_FALSE(EventSystem::TouchBeganOnWidget()) << "moving onto a widget changes nothing";
  EXPECT_TRUE(EventSystem::IsPointerOverWidget());
  tw.Release();
  tw.Frames(2);
}

TEST_F(Pointer, HiddenAndNonTargetWidgetsLetThePointerThrough) {
  int below = 0, hidden = 0;
  MakeButton("Below", nullptr, {0, 0}, {400, 400}, &below);
  Button* h = MakeButton("ScaledAway", nullptr, {0, 0}, {400, 400}, &hidden);
  h->transform().SetLocalScale({0, 0, 0});  // the way panels hide buttons
  auto* label = ui.Add<Text>("Label", nullptr, {0, 0}, {400, 400});
  label->raycastTarget = false;
  auto* off = ui.Add<Image>("Inactive", nullptr, {0, 0}, {400, 400});
  off->gameObject().SetActive(false);
  Tap(tw, At({0, 0}));
  EXPECT_EQ(below, 1);
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(EventSystem::Raycast(At({0, 0}))->gameObject().name(), "Below");
}

TEST_F(Pointer, ClickOnlyWhenReleasedOverThePressedWidget) {
  auto* img = ui.Add<Image>("Hold", nullptr, {0, 0}, {200, 200});
  auto* rec = img->gameObject().AddComponent<Recorder>();
  // Released inside: down, up, click.
  Tap(tw, At({0, 0}));
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));
  // Dragged off before release: the press still ends with up, but no click.
  rec->events.clear();
  tw.Touch(At({0, 0}).x, At({0, 0}).y);
  tw.Frames(1);
  EXPECT_EQ(EventSystem::pressedObject(), &img->gameObject());
  tw.Drag(At({400, 0}).x, At({400, 0}).y, 0.1f);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down"}));  // held: nothing more yet
  tw.Release();
  tw.Frames(1);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(EventSystem::pressedObject(), nullptr);
  // Pressed elsewhere and released over it: nothing at all.
  rec->events.clear();
  tw.Touch(At({400, 0}).x, At({400, 0}).y);
  tw.Frames(1);
  tw.Drag(At({0, 0}).x, At({0, 0}).y, 0.1f);
  tw.Release();
  tw.Frames(1);
  EXPECT_TRUE(rec->events.empty());
}

TEST_F(Pointer, EventsGoToTheNearestHandlerAboveTheHitWidget) {
  // A hold-to-repeat area: the handler sits on the parent, the child image is hit.
  RectTransform* area = ui.Centred("Area", nullptr, {0, 0}, {300, 300});
  auto* rec = area->gameObject().AddComponent<Recorder>();
  auto* icon = ui.Add<Image>("Icon", area, {0, 0}, {100, 100});
  auto* inner = icon->gameObject().AddComponent<Recorder>();
  inner->SetEnabled(false);  // a disabled handler does not count
  tw.Touch(At({0, 0}).x, At({0, 0}).y);
  tw.Frames(1);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down"}));
  tw.Frames(30);  // held: no repeats from the engine, the game counts time itself
  tw.Release();
  tw.Frames(1);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_TRUE(inner->events.empty());
}

TEST_F(Pointer, AHandlerMayCloseTheScreen) {
  // A tap that hides the only canvas (its frame hook goes with it) ends the routing cleanly.
  int clicks = 0;
  Button* b = MakeButton("Close", nullptr, {0, 0}, {200, 100}, &clicks);
  b->onClick.Add([&] { ui.canvas->gameObject().SetActive(false); });
  Tap(tw, {540, 960});
  EXPECT_EQ(clicks, 1);
  Tap(tw, {540, 960});
  EXPECT_FALSE(EventSystem::IsPointerOverWidget({540, 960}));
  ui.canvas->gameObject().SetActive(true);
  b->onClick.Clear();
  b->onClick.Add([&] { ++clicks; });
  Tap(tw, {540, 960});
  EXPECT_EQ(clicks, 2);
}

TEST_F(Pointer, ButtonsTintWhilePressedAndWhenDisabled) {
  int clicks = 0;
  Button* b = MakeButton("B", nullptr, {0, 0}, {200, 100}, &clicks);
  auto* img = b->GetComponent<Image>();
  tw.Frames(1);
  EXPECT_EQ(img->stateTint(), b->normalColor);
  tw.Touch(540, 960);
  tw.Frames(1);
  EXPECT_TRUE(b->isPressed());
  EXPECT_EQ(img->stateTint(), b->pressedColor);
  tw.Release();
  tw.Frames(1);
  EXPECT_EQ(img->stateTint(), b->normalColor);
  b->interactable = false;
  tw.Frames(1);
  EXPECT_EQ(img->stateTint(), b->disabledColor);
  Tap(tw, {540, 960});
  EXPECT_EQ(clicks, 1);  // the first tap only
}

TEST_F(Pointer, ToggleFlipsOnTap) {
  auto* img = ui.Add<Image>("Toggle", nullptr, {0, 0}, {120, 120});
  auto* check = ui.Add<Image>("Check", img->rectTransform(), {0, 0}, {80, 80});
  auto* t = img->gameObject().AddComponent<Toggle>();
  t->graphic = check;
  std::vector<bool> changes;
  t->onValueChanged.Add([&](bool on) { changes.push_back(on); });
  EXPECT_TRUE(t->isOn());
  Tap(tw, {540, 960});  // the check mark is hit; the toggle above it takes the click
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(check->enabled());
  Tap(tw, {540, 960});
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  t->SetIsOnWithoutNotify(false);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Pointer, SliderFollowsTheDraggedPointer) {
  // A 600-wide slider, the way the demo panel builds one.
  RectTransform* s = ui.Centred("Slider", nullptr, {0, 0}, {600, 60});
  auto* bg = s->gameObject().AddComponent<Image>();
  (void)bg;
  RectTransform* fillArea = ui.Rect("Fill Area", s, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* fill = ui.Rect("Fill", fillArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill->gameObject().AddComponent<Image>();
  RectTransform* handleArea = ui.Rect("Handle Area", s, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* handle = ui.Rect("Handle", handleArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {60, 20});
  handle->gameObject().AddComponent<Image>();
  auto* slider = s->gameObject().AddComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->minValue = 0;
  slider->maxValue = 10;
  std::vector<float> values;
  slider->onValueChanged.Add([&](float v) { values.push_back(v); });

  // Press at a quarter: the value jumps there; the layout follows.
  tw.Touch(240 + 150, 960);
  tw.Frames(1);
  EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
  EXPECT_NEAR(fill->size().x, 150.0f, 1e-2f);
  EXPECT_NEAR(handle->transform().position().x, 390.0f, 1e-2f);
  // Drag past the end: clamped.
  tw.Drag(1000, 960, 0.2f);
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  tw.Release();
  tw.Frames(1);
  // Grabbing the handle off its centre does not make it jump.
  slider->SetValue(5);
  tw.Frames(1);
  tw.Touch(540 + 20, 960);
  tw.Frames(1);
  EXPECT_NEAR(slider->value(), 5.0f, 1e-3f);
  tw.Drag(540 + 80, 960, 0.1f);
  EXPECT_NEAR(slider->value(), 6.0f, 1e-2f);
  tw.Release();
  tw.Frames(1);
  // Whole numbers and no reaction while not interactable.
  slider->wholeNumbers = true;
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  slider->interactable = false;
  Tap(tw, {240 + 600, 960});
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  EXPECT_FALSE(values.empty());
}

TEST_F(Pointer, InputFieldTakesTypedTextUntilTheEditEnds) {
  auto* box = ui.Add<Image>("Name", nullptr, {0, 300}, {600, 100});
  auto* label = ui.Add<Text>("Text", box->rectTransform(), {0, 0}, {580, 90});
  auto* hint = ui.Add<Text>("Placeholder", box->rectTransform(), {0, 0}, {580, 90});
  hint->SetText("名字...");
  auto* field = box->gameObject().AddComponent<InputField>();
  field->textComponent = label;
  field->placeholder = hint;
  field->characterLimit = 5;
  std::vector<std::string> changed, ended;
  field->onValueChanged.Add([&](const std::string& s) { changed.push_back(s); });
  field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });

  auto& keys = tw.driver().input();
  keys.Type("ab");  // not focused yet: ignored
  tw.Frames(1);
  EXPECT_EQ(field->text(), "");
  Tap(tw, {540, 1260});
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(EventSystem::focusedInputField(), field);
  keys.Type("关卡<b>");  // over the limit: cut at 5 code points; tags are typed text
  tw.Frames(1);
  EXPECT_EQ(field->text(), "关卡<b>");
  keys.Type("x");
  keys.Press(Key::Backspace);
  tw.Frames(1);
  EXPECT_EQ(field->text(), "关卡<b");
  EXPECT_FALSE(label->richText);
  EXPECT_EQ(label->text().rfind("关卡<b", 0), 0u);
  keys.Press(Key::Enter);
  tw.Frames(1);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(label->text(), "关卡<b");  // no caret once the edit ends
  EXPECT_EQ(ended, (std::vector<std::string>{"关卡<b"}));

  // A tap elsewhere ends the edit too; an empty field shows its placeholder.
  Tap(tw, {540, 1260});
  field->SetText("");
  Tap(tw, {540, 200});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 2u);
  EXPECT_TRUE(hint->enabled());
  EXPECT_EQ(changed.back(), "");
}
