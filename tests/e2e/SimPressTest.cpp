// The script's widget commands on a small canvas: a press taps a button through the
// pointer routing and says why it cannot; expect visible / hidden read what is shown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/SimScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/WidgetTestSupport.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

using ::testing::HasSubstr;

// A 1080 × 1920 canvas (canvas units are pixels): a button on its own, one in a group,
// an inactive one, one switched off, one below the screen, one under a cover, an image
// without a control, and two buttons of the same name of which the first is inactive.
struct PanelScene {
  // The world is declared before the tree that is built on it: members are constructed in this
  // order and destroyed in reverse.
  test::TestWorld tw;
  test::WidgetTree ui{tw};
  RectTransform* panel = nullptr;
  CanvasGroup* group = nullptr;
  Button* secondTwin = nullptr;
  std::map<std::string, int> clicks;  // by button

  // Positions are offsets from the canvas centre at (540, 960), so {-300, -700} puts Under at
  // (240, 260) and {0, 2000} puts Away at (540, 2960), outside the height of 1920. The expected
  // errors below spell out these centres, so a widget moved here needs its text changed as well.
  PanelScene() {
    MakeButton("Play Button", nullptr, {0, 600});
    panel = ui.Centred("Panel", nullptr, {0, 0}, {800, 800});
    group = panel->gameObject().AddComponent<CanvasGroup>();
    MakeButton("InPanel", panel, {0, 0});
    MakeButton("Hidden", nullptr, {0, -500})->gameObject().SetActive(false);
    MakeButton("Off", nullptr, {300, -500})->interactable = false;
    MakeButton("Away", nullptr, {0, 2000});
    MakeButton("Under", nullptr, {-300, -700});
    // Cover is added after Under at the same centre and is larger, 300 by 300 against 200 by 120,
    // so no part of the button is left for the pointer.
    ui.Add<Image>("Cover", nullptr, {-300, -700}, {300, 300});
    ui.Add<Image>("Label", nullptr, {300, -700}, {200, 100});
    // The twins share a widget name, so each counts under a key of its own; otherwise a click
    // could not be traced to the active one.
    MakeButton("Twin", nullptr, {-300, 600}, "first twin")->gameObject().SetActive(false);
    secondTwin = MakeButton("Twin", nullptr, {300, 600}, "second twin");
  }

  Button* MakeButton(const std::string& name, RectTransform* parent, Vector2 position, std::string counter = {}) {
    auto* b = ui.Add<Image>(name, parent, position, {200, 120})->gameObject().AddComponent<Button>();
    // The handler keeps this scene's address, so a PanelScene must not be copied or moved while
    // its buttons can be clicked. The key is held by value because the parameters end with this
    // call.
    b->onClick.Add([this, key = counter.empty() ? name : counter] { ++clicks[key]; });
    return b;
  }
  // The sum over all keys shows a click that landed on some other button. A lookup of a missing
  // key in clicks inserts a zero, which leaves the sum as it was.
  int totalClicks() const {
    int n = 0;
    for (const auto& [name, count] : clicks) n += count;
    return n;
  }
  // Runs a script; its error, empty when every command passed.
  std::string Run(const std::string& text) {
    // Each call starts a new script on the same world and driver, so a second Run in one test goes
    // on from the state the first one left.
    SimScript script;
    std::string error;
    // A parse error ends the call before any command runs. A failure without a text is returned as
    // "?", since an empty string means success to the callers.
    if (!script.Parse(text, error) || !script.Run(tw.driver(), error)) return error.empty() ? "?" : error;
    return {};
  }
};

using Arrange = std::function<void(PanelScene&)>;
const Arrange kAsBuilt = [](PanelScene&) {};

// One click under the expected key and one in total together prove that the right button was hit,
// and hit once. In the last case the earlier touch at (10, 10) meets no button, so it adds nothing
// to the count.
TEST(SimPress, APressTapsTheFirstQualifyingWidgetOnceThroughThePointer) {
  const struct {
    const char* name;
    Arrange setup;
    const char* script;
    const char* clicked;
  } cases[] = {
      {"a name with a space", kAsBuilt, "press Play Button\n", "Play Button"},
      {"a group fading in", [](PanelScene& s) { s.group->alpha = 0.5f; }, "press InPanel\n", "InPanel"},
      {"the first of a name is inactive", kAsBuilt, "press Twin\n", "second twin"},
      {"after a released touch", kAsBuilt, "touch 10 10\nrelease\npress InPanel\n", "InPanel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PanelScene s;
    c.setup(s);
    const int framesBefore = s.tw.world().clock().frameCount;
    EXPECT_EQ(s.Run(c.script), "");
    EXPECT_EQ(s.clicks[c.clicked], 1);
    EXPECT_EQ(s.totalClicks(), 1);
    EXPECT_GE(s.tw.world().clock().frameCount - framesBefore, 2) << "down in one frame, up in the next";
    // A press has to clean up after itself: a touch left down would make the next press fail, as
    // the last case of the following test shows.
    EXPECT_FALSE(s.tw.driver().touching());
    EXPECT_EQ(EventSystem::pressedObject(), nullptr);
  }
}

// The number in front counts lines of the script including blank ones, so the press after an empty
// second line reports 3. A name that no object has gets the bare message; otherwise a reason
// follows for the objects found. Different reasons are joined by a semicolon, equal ones are given
// once with the number of objects, as the two Twin cases show.
TEST(SimPress, APressThatCannotTapSaysWhyWithItsLine) {
  const std::string none = "no active, interactable widget named ";
  const struct {
    Arrange setup;
    const char* script;
    std::string error;
  } cases[] = {
      {kAsBuilt, "wait 0\n\npress retryButton\n", "3: " + none + "'retryButton'"},
      {kAsBuilt, "press Hidden\n", "1: " + none + "'Hidden': inactive"},
      {kAsBuilt, "press Label\n", "1: " + none + "'Label': no selectable"},
      {kAsBuilt, "press Off\n", "1: " + none + "'Off': not interactable (its own flag is off)"},
      {[](PanelScene& s) { s.group->interactable = false; }, "press InPanel\n",
       "1: " + none + "'InPanel': not interactable (a group above is not interactable)"},
      {[](PanelScene& s) { s.group->blocksRaycasts = false; }, "press InPanel\n",
       "1: " + none + "'InPanel': not interactable (a group above does not block raycasts)"},
      {[](PanelScene& s) { s.panel->transform().SetLocalScale(Vector3::zero()); }, "press InPanel\n",
       "1: " + none + "'InPanel': scaled to 0"},
      {kAsBuilt, "press Away\n", "1: " + none + "'Away': off screen (its centre is at (540, 2960))"},
      {kAsBuilt, "press Under\n", "1: " + none + "'Under': covered by 'Cover' at its centre (240, 260)"},
      {[](PanelScene& s) { s.secondTwin->GetComponent<RectTransform>()->SetAnchoredPosition({0, 3000}); },
       "press Twin\n",
       "1: " + none + "'Twin': inactive; off screen (its centre is at (540, 3960))"},
      {[](PanelScene& s) { s.secondTwin->gameObject().SetActive(false); }, "press Twin\n",
       "1: " + none + "'Twin': inactive (2 objects)"},
      {kAsBuilt, "touch 10 10\npress Play Button\n",
       "2: touch 0 is down (a touch without a release); release it before a press"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    PanelScene s;
    c.setup(s);
    EXPECT_EQ(s.Run(c.script), c.error);
    EXPECT_EQ(s.totalClicks(), 0);
  }
}

// Half alpha still counts as shown, a zero on one scale axis is enough to hide, and one shown
// object is enough for a shared name. A name that no object has counts as hidden.
TEST(SimPress, ExpectVisibleAndHiddenReadWhatIsShown) {
  const struct {
    Arrange setup;
    const char* name;
    const char* hidden;  // why it is not shown; empty: shown
  } cases[] = {
      {kAsBuilt, "Play Button", ""},
      {[](PanelScene& s) { s.group->alpha = 0.5f; }, "InPanel", ""},
      {[](PanelScene& s) { s.group->alpha = 0; }, "InPanel", "its group alpha is 0"},
      {[](PanelScene& s) { s.panel->transform().SetLocalScale({1, 0, 1}); }, "InPanel", "scaled to 0"},
      {[](PanelScene& s) { s.panel->gameObject().SetActive(false); }, "InPanel", "inactive"},
      {kAsBuilt, "Twin", ""},
      {kAsBuilt, "Nothing", "there is no object of that name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PanelScene s;
    c.setup(s);
    const std::string name = c.name, why = c.hidden;
    const std::string notShown = "1: expected '" + name + "' visible: " + why;
    const std::string shown = "1: expected '" + name + "' hidden, it is shown";
    // The two commands are opposites on the same scene: exactly one of them passes, and the other
    // must give its reason.
    EXPECT_EQ(s.Run("expect visible " + name + "\n"), why.empty() ? "" : notShown);
    EXPECT_EQ(s.Run("expect hidden " + name + "\n"), why.empty() ? shown : "");
  }
}

// These lines fail in Parse already, so no world is needed. Trailing blanks do not count as a
// name.
TEST(SimPress, TheWidgetCommandsNeedAName) {
  for (const char* line : {"press", "expect visible", "expect hidden  "}) {
    SCOPED_TRACE(line);
    SimScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(line, error));
    EXPECT_THAT(error, HasSubstr("1: usage: "));
  }
}

}  // namespace
