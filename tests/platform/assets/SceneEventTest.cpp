// Calls bound to widget events in data files: they run before the signal's
// listeners with the event's value, bad bindings are refused with a clear line,
// a lost target is skipped, and clones call their own copies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "support/ScratchDir.h"
#include "support/TestWorld.h"
#include "platform/ui/WidgetTestSupport.h"

namespace rs::test {
namespace {

// Writes down the operations a file calls on it.
class CallProbe : public Component {
 public:
  // One method for each kind of argument a call can pass: none, bool, float and int. The order of
  // declaration matters, because the error messages list the methods in this order and a test
  // below spells that list out.
  static void DeclareFields(FieldList<CallProbe>& f) {
    f.Add("label", &CallProbe::label)
        .Method("Ping", &CallProbe::Ping)
        .Method("SetFlag", &CallProbe::SetFlag)
        .Method("SetAmount", &CallProbe::SetAmount)
        .Method("SetCount", &CallProbe::SetCount);
  }
  void Ping() { log.push_back(label + ":Ping"); }
  void SetFlag(bool on) { log.push_back(label + ":flag=" + (on ? "true" : "false")); }
  // std::to_string writes a float with six decimals, so 1.5 is logged as "1.500000", and the
  // expected strings follow that form.
  void SetAmount(float v) { log.push_back(label + ":amount=" + std::to_string(v)); }
  void SetCount(int n) { log.push_back(label + ":count=" + std::to_string(n)); }

  // Begins each log line, so giving a probe another label shows which copy a call reached.
  std::string label = "probe";
  // Shared by all probes and by the listeners the tests add, which puts calls and listeners in one
  // sequence whose order can be checked. Being static, it outlives a test and has to be emptied in
  // SetUp.
  static inline std::vector<std::string> log;
};
// Data files name the component by this type name, both when they place it on an object and when
// they bind a call to it.
RS_REGISTER_COMPONENT(CallProbe);

// Builds one call without an "argument", so the method gets the event's own value or nothing. The
// names are pasted in unescaped and must not contain quotes or backslashes.
std::string Call(const std::string& target, const std::string& method, const std::string& component = "CallProbe") {
  return R"({"target": ")" + target + R"(", "component": ")" + component + R"(", "method": ")" + method + R"("})";
}

// A tree with a probe, a button, a toggle and a slider; `button`, `toggle` and
// `slider` are the fields of those widgets.
std::string Widgets(const std::string& button, const std::string& toggle = "{}", const std::string& slider = "{}") {
  // The order of the children is relied on below: Target is 0, Button 1, Toggle 2 and Slider 3.
  // Error paths such as /children/3/components/0 and the lookups in written JSON count on it.
  return R"({"name": "Panel", "children": [
    {"name": "Target", "components": [{"type": "CallProbe"}]},
    {"name": "Button", "components": [{"type": "Button", "fields": )" + button + R"(}]},
    {"name": "Toggle", "components": [{"type": "Toggle", "fields": )" + toggle + R"(}]},
    {"name": "Slider", "components": [{"type": "Slider", "fields": )" + slider + R"(}]}]})";
}

// Gives each test its own asset tree and world. Tests go through Make, which turns JSON text into
// a live object, and reach the widgets with On.
struct SceneEvents : ::testing::Test {
  void SetUp() override {
    tw.UseAssets(dir.Path());
    CallProbe::log.clear();
  }
  // Creates the parent folders first, since a file stream does not. The stream is a temporary, so
  // the text is flushed and the file closed before the function returns.
  void Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path p = std::filesystem::path(dir.Path()) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // Writes the text as the one Panel prefab and instantiates it. The result is null when the file
  // is refused, which the tests of bad bindings depend on.
  GameObject* Make(const std::string& text) {
    Write("prefabs/Panel.json", text);
    // Each call reuses the same path, so a template kept from an earlier text must be dropped
    // before the new one is read.
    Assets::ClearCache();
    return tw.Instantiate("prefabs/Panel");
  }
  // Finds a component on a named child of `root`, or gives null when the child or the component is
  // not there.
  template <class T>
  static T* On(GameObject* root, const char* child) {
    Transform* t = root->transform().Find(child);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }

  ScratchDir dir;
  // Declared after `dir`, so it is destroyed first, while the directory it was pointed at still
  // exists.
  TestWorld tw;
};

// Each widget gets both a call from the file and a listener from code. The toggle has two calls,
// which shows that they run in file order and that a method without an argument fits an event that
// passes one.
TEST_F(SceneEvents, BoundCallsRunBeforeTheListenersWithTheEventsValue) {
  GameObject* root = Make(Widgets(R"({"onClick": [)" + Call("Panel/Target", "Ping") + "]}",
                                  R"({"onValueChanged": [)" + Call("Panel/Target", "SetFlag") + ", " +
                                      Call("Panel/Target", "Ping") + "]}",
                                  R"({"maxValue": 2, "onValueChanged": [)" + Call("Panel/Target", "SetAmount") + "]}"));
  ASSERT_NE(root, nullptr);
  auto* button = On<Button>(root, "Button");
  auto* toggle = On<Toggle>(root, "Toggle");
  auto* slider = On<Slider>(root, "Slider");
  // Listeners write into the probe's log too, so a single list shows which came first.
  button->onClick.Add([] { CallProbe::log.push_back("click listener"); });
  toggle->onValueChanged.Add([](bool) { CallProbe::log.push_back("toggle listener"); });
  slider->onValueChanged.Add([](float) { CallProbe::log.push_back("slider listener"); });

  button->OnPointerClick(PointerEventData{});
  // The toggle starts switched on, so the first call is a change and the second is not.
  toggle->SetIsOn(false);
  toggle->SetIsOn(false);  // no change: nothing runs
  // The file raises maxValue to 2, leaving room for 1.5 to arrive unchanged.
  slider->SetValue(1.5f);
  EXPECT_THAT(CallProbe::log,
              ::testing::ElementsAre("probe:Ping", "click listener", "probe:flag=false", "probe:Ping",
                                     "toggle listener", "probe:amount=1.500000", "slider listener"));

  // A button that cannot be used calls nothing either.
  CallProbe::log.clear();
  button->interactable = false;
  button->OnPointerClick(PointerEventData{});
  EXPECT_TRUE(CallProbe::log.empty());
}

// A click passes no value, so SetAmount and SetCount can be bound to it only because each call
// brings its own. The toggle shows the other side: the event does have a value, and the call's
// argument replaces it.
TEST_F(SceneEvents, ACallThatGivesItsOwnArgumentFitsAnyEventAndKeepsIt) {
  GameObject* root = Make(Widgets(
      R"({"onClick": [{"target": "Panel/Target", "component": "CallProbe", "method": "SetAmount", "argument": 2.5},
                      {"target": "Panel/Target", "component": "CallProbe", "method": "SetCount", "argument": 3}]})",
      R"({"onValueChanged": [{"target": "Panel/Target", "component": "CallProbe", "method": "SetFlag",
                              "argument": true}]})"));
  ASSERT_NE(root, nullptr);
  On<Button>(root, "Button")->OnPointerClick(PointerEventData{});
  On<Toggle>(root, "Toggle")->SetIsOn(false);  // passes false; the call's own true wins
  EXPECT_THAT(CallProbe::log, ::testing::ElementsAre("probe:amount=2.500000", "probe:count=3", "probe:flag=true"));

  // Child 1 is the button and its widget is component 0. Writing back must keep the arguments, or
  // a saved file would no longer load as the same calls.
  const Json written = Assets::ToJson(*root)["children"][1]["components"][0]["fields"]["onClick"];
  EXPECT_EQ(written[0]["argument"], 2.5);
  EXPECT_EQ(written[1]["argument"], 3);
}

// Two ways to lose a target: an object destroyed after loading, and an object that exists but has
// no such component. The second is accepted when the file loads and noticed only when the call
// runs.
TEST_F(SceneEvents, ALostTargetIsSkippedWithOneLineAndTheOthersStillRun) {
  GameObject* root = Make(R"({"name": "Panel", "children": [
    {"name": "Gone", "components": [{"type": "CallProbe"}]},
    {"name": "Plain"},
    {"name": "Target", "components": [{"type": "CallProbe"}]},
    {"name": "Button", "components": [{"type": "Button", "fields": {"onClick": [)" +
                          Call("Panel/Gone", "Ping") + ", " + Call("Panel/Plain", "Ping") + ", " +
                          Call("Panel/Target", "Ping") + "]}}]}]}");
  ASSERT_NE(root, nullptr);
  // Destroyed at once and after loading, so the binding was resolved to a live object and then
  // lost it. A path that names no object in the file is refused at load instead, as a case further
  // down shows.
  tw.world().DestroyImmediate(&root->transform().Find("Gone")->gameObject());

  // Starts after loading, so the two lines expected below come from the click itself.
  LogCapture log;
  On<Button>(root, "Button")->OnPointerClick(PointerEventData{});
  EXPECT_THAT(CallProbe::log, ::testing::ElementsAre("probe:Ping"));
  EXPECT_THAT(log.errors,
              ::testing::ElementsAre("a call to CallProbe.Ping is skipped: its target \"Panel/Gone\" is gone",
                                     "a call to CallProbe.Ping is skipped: \"Panel/Plain\" has no CallProbe"));
}

// The button has one call to a probe in its own tree and one to a probe in another tree. Cloning
// must redirect the first to the clone's probe and leave the second where it was.
TEST_F(SceneEvents, AClonesCallsGoToItsOwnCopiesAndOutsideTargetsStay) {
  // Stays alive while the next Make overwrites the prefab file, so two separate trees exist, both
  // with a root named Panel.
  GameObject* outside = Make(Widgets("{}"));
  ASSERT_NE(outside, nullptr);
  On<CallProbe>(outside, "Target")->label = "outside";
  GameObject* root = Make(R"({"name": "Panel", "children": [
    {"name": "Target", "components": [{"type": "CallProbe"}]},
    {"name": "Button", "components": [{"type": "Button"}]}]})");
  ASSERT_NE(root, nullptr);
  auto* button = On<Button>(root, "Button");
  // Bound from code, because one of the two targets lies outside the tree that the file describes.
  ASSERT_TRUE(button->onClickCalls.Add(root->transform().Find("Target")->gameObject(), "CallProbe", "Ping"));
  ASSERT_TRUE(button->onClickCalls.Add(outside->transform().Find("Target")->gameObject(), "CallProbe", "Ping"));

  GameObject* clone = Assets::Instantiate(*root);
  ASSERT_NE(clone, nullptr);
  // Set after cloning, so a call that still went to the original's probe would be logged as
  // "probe:Ping" and fail the check.
  On<CallProbe>(clone, "Target")->label = "clone";
  On<Button>(clone, "Button")->OnPointerClick(PointerEventData{});
  EXPECT_THAT(CallProbe::log, ::testing::ElementsAre("clone:Ping", "outside:Ping"));

  // Written back, the inside call names its path and the outside one loses its target.
  const Json written = Assets::ToJson(*root)["children"][1]["components"][0]["fields"]["onClick"];
  // The outside target has the same path, Panel/Target, in its own tree. It is written as null,
  // since the path would otherwise name the wrong object when read back.
  EXPECT_EQ(written, Json::parse(R"([{"target": "Panel/Target", "component": "CallProbe", "method": "Ping"},
                                     {"target": null, "component": "CallProbe", "method": "Ping"}])"));
}

TEST_F(SceneEvents, BindingFromCodeIsCheckedLikeAFile) {
  GameObject* root = Make(Widgets("{}"));
  ASSERT_NE(root, nullptr);
  GameObject& target = root->transform().Find("Target")->gameObject();
  LogCapture log;
  auto* toggle = On<Toggle>(root, "Toggle");
  EXPECT_TRUE(toggle->onValueChangedCalls.Add(target, "CallProbe", "SetFlag"));
  // A toggle passes a bool, so a method taking an int does not fit.
  EXPECT_FALSE(toggle->onValueChangedCalls.Add(target, "CallProbe", "SetCount"));
  // "Probe" is not the registered type name, even though the target object does hold a CallProbe.
  EXPECT_FALSE(toggle->onValueChangedCalls.Add(target, "Probe", "Ping"));
  // The refused bindings leave nothing in the list, and each has logged one line.
  EXPECT_EQ(toggle->onValueChangedCalls.calls().size(), 1u);
  EXPECT_EQ(log.errors.size(), 2u);
}

// One refused file: fields for the button and for the slider, of which one is bad and the other is
// left as {}.
struct BadBinding {
  const char* what;
  std::string buttonFields, sliderFields;
  std::string error;  // after "<file>: "
};

// Each message starts with the JSON path of the faulty member. In
// /children/1/components/0/fields/onClick/0/method, child 1 is the button, component 0 its widget,
// and the last 0 the first call in the list.
TEST_F(SceneEvents, BadBindingsAreRefusedWithOneClearLine) {
  // Follows the order in CallProbe::DeclareFields, so a method added there changes this text too.
  const std::string methods = "Ping(), SetFlag(bool), SetAmount(float), SetCount(int)";
  const std::vector<BadBinding> cases = {
      {"unknown type", R"({"onClick": [)" + Call("Panel/Target", "Ping", "CallProbee") + "]}", "{}",
       "/children/1/components/0/fields/onClick/0/component: unknown component type \"CallProbee\""},
      {"undeclared method", R"({"onClick": [)" + Call("Panel/Target", "Pong") + "]}", "{}",
       "/children/1/components/0/fields/onClick/0/method: CallProbe has no method \"Pong\" that files can call; "
       "its methods are " + methods},
      {"type without methods", R"({"onClick": [)" + Call("Panel/Button", "Click", "Button") + "]}", "{}",
       "/children/1/components/0/fields/onClick/0/method: Button has no method \"Click\": it declares no methods "
       "that files can call"},
      {"argument for a click", R"({"onClick": [)" + Call("Panel/Target", "SetFlag") + "]}", "{}",
       "/children/1/components/0/fields/onClick/0/method: expected a method taking no argument (this event passes "
       "none), but CallProbe.SetFlag takes a bool; the methods of CallProbe are " + methods},
      {"int for a slider", "{}", R"({"onValueChanged": [)" + Call("Panel/Target", "SetCount") + "]}",
       "/children/3/components/0/fields/onValueChanged/0/method: expected a method taking no argument or a float "
       "(the value this event passes), but CallProbe.SetCount takes an int; the methods of CallProbe are " + methods},
      {"missing target object", R"({"onClick": [)" + Call("Panel/Nobody", "Ping") + "]}", "{}",
       "/children/1/components/0/fields/onClick/0/target: reference \"Panel/Nobody\": no object \"Nobody\" under "
       "\"Panel\""},
      {"call without a method", R"({"onClick": [{"target": "Panel/Target", "component": "CallProbe"}]})", "{}",
       "/children/1/components/0/fields/onClick/0: a call needs a \"method\""},
      {"misspelt member", R"({"onClick": [{"target": "Panel/Target", "componnet": "CallProbe", "method": "Ping"}]})",
       "{}",
       "/children/1/components/0/fields/onClick/0/componnet: unknown member \"componnet\" of a call; its members "
       "are target, component, method, argument"},
      {"argument for a method taking none",
       R"({"onClick": [{"target": "Panel/Target", "component": "CallProbe", "method": "Ping", "argument": 1}]})", "{}",
       "/children/1/components/0/fields/onClick/0/argument: Ping takes no argument, so the call cannot give one"},
      {"argument of the wrong kind",
       R"({"onClick": [{"target": "Panel/Target", "component": "CallProbe", "method": "SetCount", "argument": 0.5}]})",
       "{}", "/children/1/components/0/fields/onClick/0/argument: expected a whole number (SetCount(int)), got the number 0.5"},
      {"not a list", R"({"onClick": {"target": "Panel/Target"}})", "{}",
       "/children/1/components/0/fields/onClick: expected a list of calls [a call {\"target\": \"Root/Child\", "
       "\"component\": \"Type\", \"method\": \"Name\"} (and an optional \"argument\"), ...], got an object"},
  };
  for (const BadBinding& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so lines from an earlier one cannot be counted here.
    LogCapture log;
    // One bad binding refuses the whole prefab: no object is made, not even one without the call.
    EXPECT_EQ(Make(Widgets(c.buttonFields, "{}", c.sliderFields)), nullptr);
    // ElementsAre accepts exactly one line, equal in full, so a second follow-up error would fail
    // the case.
    EXPECT_THAT(log.errors, ::testing::ElementsAre(dir.Path() + "/prefabs/Panel.json: " + c.error));
  }
}

}  // namespace
}  // namespace rs::test
