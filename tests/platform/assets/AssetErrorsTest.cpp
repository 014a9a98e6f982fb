// A bad data file gives one error line naming the file, the place in it and what
// was expected, and leaves nothing behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/assets/AssetsTestSupport.h"
#include "platform/world/World.h"
#include "support/ScratchDir.h"

namespace rs::test {
namespace {

// One broken data set, the load that must fail on it and the full error line expected. The cases
// are filled in by position, so the order of these fields must stay as it is.
struct BadFileCase {
  // Names the case in the trace when a check fails; it takes no part in the check itself.
  const char* what;
  // Maps a path, with its ".json", to the text of the file. Empty for the case whose file is
  // missing.
  std::map<std::string, std::string> files;  // under the asset directory
  // Written without ".json", unlike the keys above: "prefabs/A" loads the file "prefabs/A.json".
  // Any value that does not begin with "scene:" is taken as a template.
  std::string load;                          // a template's asset path, or "scene:<name>"
  // Compared as a whole, so the wording counts too. The place is a JSON pointer with indexes from
  // 0, in which a slash inside a name is written "~1": the field "a/b" appears as "a~1b". "$D" may
  // occur several times, as when an error inside one template also names the file that uses it.
  std::string error;                         // "$D" stands for the asset directory
};

// Prefab A with one TestProbe whose fields are `fields`.
std::map<std::string, std::string> Probe(const std::string& fields, const std::string& children = "[]") {
  // Both arguments are pasted in as raw JSON text, without quoting or checking. Probe(R"({"flag":
  // 1})") gives a template whose one component has the fields {"flag": 1} and whose children are
  // []. The root object is given no name here, yet the cases refer to it as "A", after the file.
  return {{"prefabs/A.json", R"({"components": [{"type": "TestProbe", "fields": )" + fields +
                                 R"(}], "children": )" + children + "}"}};
}

// A template whose objects are nested `levels` deep, and the pointer of the innermost.
std::string Nested(int levels, std::string* innermost = nullptr) {
  // Starts from one empty object and wraps it once per level. Two levels give {"children":
  // [{"children": [{}]}]} and the pointer "/children/0/children/0"; zero levels give "{}" and an
  // empty pointer. The root is not counted as a level, so the text holds levels + 1 objects.
  std::string text = "{}", pointer;
  for (int i = 0; i < levels; ++i) text = R"({"children": [)" + text + "]}";
  for (int i = 0; i < levels; ++i) pointer += "/children/0";
  // Optional, because the depth case needs the two results apart: one call with 100 supplies the
  // file, and another with the same 100 supplies the pointer in its expected error. The two
  // numbers must stay equal.
  if (innermost) *innermost = pointer;
  return text;
}

// Takes its own copy of the text, so the table entry keeps its "$D" and can be used again.
std::string Replace(std::string s, const std::string& dir) {
  // Each search starts from the front and runs until no "$D" is left, so dir must not contain "$D"
  // itself, or the loop would keep finding what it has just put in. The 2 is the length of "$D".
  for (size_t at; (at = s.find("$D")) != std::string::npos;) s.replace(at, 2, dir);
  return s;
}

// The cases do not depend on each other or on their order, since each is written to a directory of
// its own. A new one needs a single fault in its files: the test accepts exactly one error line.
const std::vector<BadFileCase>& Cases() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. Many cases sit just past a limit: 256 for a field of 0 to 255, layer 32 where 31
  // is the highest, and a second curve key at the same time as the first, since times must
  // increase strictly. Numbers are not rounded or clamped to fit: 1.5 and 3000000000 are both
  // refused for an integer field.
  static const std::vector<BadFileCase> cases = {
      {"missing file", {}, "prefabs/Nope", "$D/prefabs/Nope.json: cannot read the file (No such file or directory)"},
      {"not JSON", {{"prefabs/A.json", "{\"name\": \"A\",}"}}, "prefabs/A",
       "$D/prefabs/A.json: not valid JSON: parse error at line 1, column 14: syntax error while parsing object key - "
       "unexpected '}'; expected string literal"},
      {"top level of a template", {{"prefabs/A.json", "[1]"}}, "prefabs/A",
       "$D/prefabs/A.json: /: expected an object, got an array of 1"},
      {"top level of a scene", {{"scenes/S.json", R"({"object": []})"}}, "scene:S",
       "$D/scenes/S.json: /object: unknown member \"object\" of a scene; it has only \"objects\""},
      {"misspelt object member", {{"prefabs/A.json", R"({"children": [{"positon": [0, 0, 1]}]})"}}, "prefabs/A",
       "$D/prefabs/A.json: /children/0/positon: unknown member \"positon\" of an object; its members are name, tag, "
       "layer, active, position, rotation, scale, components, children"},
      {"position of two numbers", {{"prefabs/A.json", R"({"position": [0, 1]})"}}, "prefabs/A",
       "$D/prefabs/A.json: /position: expected [x, y, z], got an array of 2"},
      {"unknown layer name", {{"prefabs/A.json", R"({"layer": "Lava"})"}}, "prefabs/A",
       "$D/prefabs/A.json: /layer: expected a layer number 0..31 or a layer name (Default, TransparentFX, Ignore "
       "Raycast, Water, UI), got the string \"Lava\""},
      {"unknown component type", {{"prefabs/A.json", R"({"components": [{"type": "Gunn"}]})"}}, "prefabs/A",
       "$D/prefabs/A.json: /components/0/type: unknown component type \"Gunn\""},
      {"component without a type", {{"prefabs/A.json", R"({"components": [{"fields": {}}]})"}}, "prefabs/A",
       "$D/prefabs/A.json: /components/0: a component needs a \"type\""},
      {"fields not an object", {{"prefabs/A.json", R"({"components": [{"type": "TestBeacon", "fields": []}]})"}},
       "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields: expected an object of TestBeacon field values, got an empty array"},
      {"unknown field", {{"prefabs/A.json", R"({"components": [{"type": "TestBeacon", "fields": {"powr": 1}}]})"}},
       "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/powr: unknown field \"powr\" of TestBeacon; its fields are power"},
      {"field name with a slash", {{"prefabs/A.json", R"({"components": [{"type": "TestBeacon", "fields": {"a/b": 1}}]})"}},
       "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/a~1b: unknown field \"a/b\" of TestBeacon; its fields are power"},
      {"text for a number", Probe(R"({"speed": "fast"})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/speed: expected a number, got the string \"fast\""},
      {"number for a flag", Probe(R"({"flag": 1})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/flag: expected true or false, got the number 1"},
      {"integer out of range", Probe(R"({"count": 3000000000})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/count: expected an integer from -2147483648 to 2147483647, got the "
       "number 3000000000"},
      {"fraction for an integer", Probe(R"({"count": 1.5})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/count: expected an integer from -2147483648 to 2147483647, got the "
       "number 1.5"},
      {"bad colour", Probe(R"({"tint": "#12"})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/tint: expected a colour [r, g, b, a] (0..1) or \"#RRGGBB[AA]\", got "
       "the string \"#12\""},
      {"unknown enum name", Probe(R"({"mood": "Happy"})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/mood: expected one of Calm, Angry (or its number), got the string "
       "\"Happy\""},
      {"undeclared enum number", Probe(R"({"mood": 3})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/mood: expected one of Calm, Angry (or its number), got the number 3"},
      {"enum without names out of range", Probe(R"({"pace": 256})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/pace: expected an integer from 0 to 255, got the number 256"},
      {"fixed array of the wrong size", Probe(R"({"pair": [1]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/pair: expected an array of 2, got an array of 1"},
      {"bad list element", Probe(R"({"numbers": [1, "two"]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/numbers/1: expected an integer from -2147483648 to 2147483647, got "
       "the string \"two\""},
      {"misspelt member of a record", Probe(R"({"route": [{"at": [0, 0, 1]}, {"wiat": 2}]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/route/1/wiat: unknown field \"wiat\" of Waypoint; its fields are "
       "at, wait, marker"},
      {"curve not an array", Probe(R"({"curve": {"time": 0, "value": 1}})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/curve: expected a curve: an array of keys {\"time\": t, \"value\": v, "
       "\"inTangent\": a, \"outTangent\": b}, got an object"},
      {"curve key not an object", Probe(R"({"curve": [{"time": 0, "value": 0}, [1, 1]]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/curve/1: expected a curve key {\"time\": t, \"value\": v} (the "
       "tangents \"inTangent\" and \"outTangent\" are optional), got an array of 2"},
      {"curve key without a value", Probe(R"({"curve": [{"time": 0, "value": 0}, {"time": 1, "outTangent": 0}]})"),
       "prefabs/A", "$D/prefabs/A.json: /components/0/fields/curve/1: a curve key needs a \"value\""},
      {"curve key without a time", Probe(R"({"curve": [{"value": 0}]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/curve/0: a curve key needs a \"time\""},
      {"curve keys out of order", Probe(R"({"curve": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}, {"time": 0.25, "value": 0}]})"),
       "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/curve/2/time: expected a time after 0.5 (the keys of a curve go in "
       "increasing time), got the number 0.25"},
      {"curve keys at one time", Probe(R"({"curve": [{"time": 1, "value": 0}, {"time": 1, "value": 1}]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/curve/1/time: expected a time after 1 (the keys of a curve go in "
       "increasing time), got the number 1"},
      {"misspelt curve key member", Probe(R"({"curve": [{"time": 0, "value": 0, "tangent": 1}]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/curve/0/tangent: unknown member \"tangent\" of a curve key; its "
       "members are time, value, inTangent, outTangent"},
      {"bad curve tangent", Probe(R"({"curve": [{"time": 0, "value": 0, "inTangent": "steep"}]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/curve/0/inTangent: expected a slope: a number, or \"Infinity\" or "
       "\"-Infinity\" for a step, got the string \"steep\""},
      {"curve value for a number", Probe(R"({"curve": [{"time": 0, "value": "1"}]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/curve/0/value: expected a number, got the string \"1\""},
      {"unknown layer name in a mask", Probe(R"({"mask": ["Water", "Obstacle"]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/mask/1: expected a layer number 0..31 or a layer name (Default, "
       "TransparentFX, Ignore Raycast, Water, UI), got the string \"Obstacle\""},
      {"layer number past 31 in a mask", Probe(R"({"mask": [32]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/mask/0: expected a layer number 0..31 or a layer name (Default, "
       "TransparentFX, Ignore Raycast, Water, UI), got the number 32"},
      {"one name for a mask", Probe(R"({"mask": "Water"})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/mask: expected a layer mask: a list of layer names or numbers "
       "([\"Obstacle\", 12]), or its bits as a number 0..4294967295, got the string \"Water\""},
      {"negative mask", Probe(R"({"mask": -1})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/mask: expected a layer mask: a list of layer names or numbers "
       "([\"Obstacle\", 12]), or its bits as a number 0..4294967295, got the number -1"},
      {"reference to a missing object", Probe(R"({"target": "A/Nope"})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/target: reference \"A/Nope\": no object \"Nope\" under \"A\""},
      {"reference to a missing root", Probe(R"({"target": "B"})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/target: reference \"B\": no object \"B\" at the top of this file"},
      {"reference in a record", Probe(R"({"route": [{"marker": "A/Gone"}]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/route/0/marker: reference \"A/Gone\": no object \"Gone\" under \"A\""},
      {"reference in a list", Probe(R"({"targets": ["A", 5]})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/targets/1: expected the path of an object in this file "
       "(\"Root/Child\") or null, got the number 5"},
      {"ambiguous reference", Probe(R"({"target": "A/Twin"})", R"([{"name": "Twin"}, {"name": "Twin"}])"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/target: reference \"A/Twin\": 2 objects under \"A\" are named "
       "\"Twin\"; a referenced object needs a name of its own"},
      {"reference to a missing component", Probe(R"({"partner": "A/Empty"})", R"([{"name": "Empty"}])"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/partner: reference \"A/Empty\": object \"A/Empty\" has no TestProbe"},
      {"component index past the end", Probe(R"({"partner": {"path": "A", "index": 1}})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/partner: reference \"A\": object \"A\" has 1 TestProbe, no index 1"},
      {"interface nobody implements", Probe(R"({"signal": "A"})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/signal: reference \"A\": object \"A\" has no ITestSignal"},
      {"template field naming no file", Probe(R"({"spawn": "prefabs/Gone"})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/spawn: no template \"prefabs/Gone\" (there is no file "
       "$D/prefabs/Gone.json)"},
      {"template field leaving the asset tree", Probe(R"({"spawn": "../secret"})"), "prefabs/A",
       "$D/prefabs/A.json: /components/0/fields/spawn: \"../secret\" is not an asset path: names under assets/ "
       "separated by '/', without \".json\", \".\" or \"..\""},
      {"instance of a missing template", {{"prefabs/A.json", R"({"children": [{"template": "prefabs/Gone"}]})"}},
       "prefabs/A",
       "$D/prefabs/A.json: /children/0/template: no template \"prefabs/Gone\" (there is no file $D/prefabs/Gone.json)"},
      {"instance of a bad template",
       {{"prefabs/A.json", R"({"children": [{"template": "prefabs/B"}]})"},
        {"prefabs/B.json", R"({"components": [{"type": "TestBeacon", "fields": {"power": true}}]})"}},
       "prefabs/A",
       "$D/prefabs/B.json: /components/0/fields/power: expected an integer from -2147483648 to 2147483647, got true "
       "(used by $D/prefabs/A.json: /children/0/template)"},
      {"template that contains itself", {{"prefabs/A.json", R"({"children": [{"template": "prefabs/A"}]})"}},
       "prefabs/A", "$D/prefabs/A.json: /children/0/template: template cycle: prefabs/A -> prefabs/A"},
      {"two templates that contain each other",
       {{"prefabs/A.json", R"({"children": [{"template": "prefabs/B"}]})"},
        {"prefabs/B.json", R"({"children": [{"name": "Deep", "children": [{"template": "prefabs/A"}]}]})"}},
       "prefabs/A",
       "$D/prefabs/B.json: /children/0/children/0/template: template cycle: prefabs/A -> prefabs/B -> prefabs/A "
       "(used by $D/prefabs/A.json: /children/0/template)"},
      {"overrides without a template", {{"prefabs/A.json", R"({"overrides": []})"}}, "prefabs/A",
       "$D/prefabs/A.json: /overrides: \"overrides\" belongs to a template instance (an object with \"template\")"},
      {"override of a missing object",
       {{"prefabs/A.json", R"({"children": [{"template": "prefabs/B", "overrides": [{"path": "Nope", "active": false}]}]})"},
        {"prefabs/B.json", R"({"name": "B"})"}},
       "prefabs/A", "$D/prefabs/A.json: /children/0/overrides/0/path: no object \"Nope\" under \"B\""},
      {"override of a missing component",
       {{"prefabs/A.json",
         R"({"children": [{"template": "prefabs/B", "overrides": [{"component": "TestBeacon", "fields": {}}]}]})"},
        {"prefabs/B.json", R"({"name": "B"})"}},
       "prefabs/A", "$D/prefabs/A.json: /children/0/overrides/0/component: object \"B\" has no TestBeacon"},
      {"bad value in an override",
       {{"prefabs/A.json",
         R"({"children": [{"template": "prefabs/B", "overrides": [{"component": "TestBeacon", "fields": {"power": "x"}}]}]})"},
        {"prefabs/B.json", R"({"name": "B", "components": [{"type": "TestBeacon"}]})"}},
       "prefabs/A",
       "$D/prefabs/A.json: /children/0/overrides/0/fields/power: expected an integer from -2147483648 to 2147483647, "
       "got the string \"x\""},
      {"bad pose in an override",
       {{"prefabs/A.json", R"({"children": [{"template": "prefabs/B", "overrides": [{"path": "C", "rotation": [0, 90]}]}]})"},
        {"prefabs/B.json", R"({"name": "B", "children": [{"name": "C"}]})"}},
       "prefabs/A", "$D/prefabs/A.json: /children/0/overrides/0/rotation: expected [x, y, z], got an array of 2"},
      {"override switching no component",
       {{"prefabs/A.json", R"({"children": [{"template": "prefabs/B", "overrides": [{"enabled": false}]}]})"},
        {"prefabs/B.json", R"({"name": "B"})"}},
       "prefabs/A",
       "$D/prefabs/A.json: /children/0/overrides/0: an override with \"enabled\" needs a \"component\""},
      {"bad reference in a scene",
       {{"scenes/S.json", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "TestProbe", "fields": {"target": "A/B"}}]}]})"}},
       "scene:S", "$D/scenes/S.json: /objects/1/components/0/fields/target: reference \"A/B\": no object \"B\" under \"A\""},
      {"objects nested too deep", {{"prefabs/A.json", Nested(100)}}, "prefabs/A",
       "$D/prefabs/A.json: " + [] { std::string p; Nested(100, &p); return p; }() +
           ": objects are nested more than 100 deep"},
  };
  return cases;
}

// Adds nothing to the shared fixture; the list of errors and the asset helpers come from there.
class AssetErrorsTest : public AssetsFixture {};

TEST_F(AssetErrorsTest, EachBadFileGivesOneClearLine) {
  for (const BadFileCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // A new directory for each case. Many cases write prefabs/A.json, and a file left from the
    // case before could satisfy a reference that is meant to be missing.
    ScratchDir dir;
    for (const auto& [path, text] : c.files) Write(dir.Path(), path, text);
    // Done after the files are written, so the directory is complete when the asset system turns
    // to it.
    UseAssets(dir.Path());
    // Cleared after the switch and right before the load, so the list holds what this load reports
    // and nothing from earlier cases.
    errors.clear();
    // Taken before the load, to compare with the count after it has failed.
    const size_t objects = world().objectCount();
    // rfind with position 0 looks at the very start and nowhere else, so this is a test for the
    // prefix.
    if (c.load.rfind("scene:", 0) == 0) {
      // Skips the six characters of "scene:", so "scene:S" loads the scene S. A failed scene load
      // answers false, while a failed template load gives a null pointer.
      EXPECT_FALSE(SceneManager::LoadSceneNow(c.load.substr(6)));
    } else {
      EXPECT_EQ(Assets::LoadTemplate(c.load), nullptr);
    }
    // ElementsAre with one matcher demands exactly one line. A second message caused by the first,
    // such as one from the template that contains the bad one, would fail here.
    EXPECT_THAT(errors, ::testing::ElementsAre(Replace(c.error, dir.Path())));
    // Whatever was built before the bad place was reached must be gone again. This matters most
    // for faults found late, such as a reference that can be resolved only once the objects of the
    // file are known.
    EXPECT_EQ(world().objectCount(), objects);
  }
}

TEST_F(AssetErrorsTest, BadSceneKeepsTheCurrentOne) {
  ScratchDir dir;
  // The scene that has to survive. Its object carries a component, so it is more than an empty
  // name.
  Write(dir.Path(), "scenes/Good.json", R"({"objects": [{"name": "Keep", "components": [{"type": "TestProbe"}]}]})");
  Write(dir.Path(), "scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "TestBeacon", "fields": {"power": 1.5}}]}]})");
  UseAssets(dir.Path());
  // An assertion, because without a current scene the checks below would have nothing to protect.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Good"));
  // Kept to compare addresses later. An object of the same name built anew would show as a
  // different pointer, which the name and the object count alone would miss.
  GameObject* keep = Obj("Keep");
  const size_t objects = world().objectCount();
  // From here on the list should hold the two failures below and nothing from the good load.
  errors.clear();

  // Two ways to fail: a scene file with a bad value, and a name with no file behind it. Their
  // error lines are expected in the order of these calls.
  EXPECT_FALSE(SceneManager::LoadSceneNow("Broken"));
  EXPECT_FALSE(SceneManager::LoadSceneNow("Elsewhere"));
  EXPECT_THAT(errors, ::testing::ElementsAre(
                          dir.Path() + "/scenes/Broken.json: /objects/0/components/0/fields/power: expected an integer "
                                       "from -2147483648 to 2147483647, got the number 1.5",
                          "no scene \"Elsewhere\": there is no such file in " + dir.Path() + "/scenes"));
  EXPECT_EQ(world().objectCount(), objects);
  // The pointer is compared and not followed, so this check itself is harmless even if the object
  // had been destroyed.
  EXPECT_EQ(Obj("Keep"), keep);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Good");

  // The same in the background: the load ends, failed, and nothing changes.
  errors.clear();
  // This part looks at the number of errors and not at their text, unlike the direct loads above.
  auto op = SceneManager::LoadSceneAsync("broken");
  // A background load needs the world to keep running until it is done. Being done is asserted
  // first, as the result means something only after the load has ended.
  ASSERT_TRUE(RunUntilDone(*op));
  // Done and succeeded are separate answers: a failed load also finishes, so code that waits for
  // it does not wait for ever.
  EXPECT_FALSE(op->succeeded());
  EXPECT_EQ(errors.size(), 1u);
  // The count still comes from before the first failed load, so it covers all three attempts
  // together.
  EXPECT_EQ(world().objectCount(), objects);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Good");
}

TEST_F(AssetErrorsTest, InstantiatingASceneIsRefused) {
  std::string error;
  // Reads the scene file without making it the current scene. Problems come back through the error
  // argument, which is printed if the load gives null.
  auto scene = Assets::LoadSceneFile("Menu", error);
  ASSERT_NE(scene, nullptr) << error;
  // The file itself is good, so the refusal comes from Instantiate: a scene is not a template that
  // can be placed in the world. The caller gets null along with one reported error.
  EXPECT_EQ(Assets::Instantiate(*scene), nullptr);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace rs::test
