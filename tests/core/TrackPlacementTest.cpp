// Track objects in the level recipe: what the generator writes for gates,
// hazards, safes and giants, and the placements it refuses (a gate without its
// value, a ramp that would never open, a skin above the level's tiers, a kind
// that needs a gallery's scene).
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "core/LevelGenerator.h"
#include "support/RepoJson.h"

namespace rs::test {
namespace {

using ::testing::HasSubstr;

// Each test puts a small `track` array into one level of the repository's own recipe, runs the
// whole generator on it and looks at the JSON text that comes out. Placed does the insertion and
// hands back the children of "Track Objects", or a null Json with the generator's message in
// `error`; Fields then picks one component's override out of such an object. The recipe is read
// again for each placement, so nothing placed by one case reaches the next.
Json Recipe() { return ReadRepoJson("tools/levels/recipe.json"); }

// The track objects of the generated level `index` (0-based) after placing `track` in it.
Json Placed(int index, const Json& track, std::string* error = nullptr) {
  Json recipe = Recipe();
  // Replaces the level's whole track, so the indexes in error paths such as "/track/0/gates" count
  // the test's own entries.
  recipe["levels"][index]["track"] = track;
  std::vector<LevelGenerator::Output> out;
  std::string e;
  // A refusal becomes a null Json, whose size is 0: the ASSERT on the size below then fails with
  // the generator's message before anything is indexed.
  if (!LevelGenerator::Generate(recipe, "recipe.json", out, e)) {
    if (error) *error = e;
    return nullptr;
  }
  // The outputs follow the order of the recipe's levels, so the same 0-based index finds the
  // generated text.
  const Json level = Json::parse(out[static_cast<size_t>(index)].text);
  for (const Json& child : level["children"])
    if (child["name"] == "Track Objects") return child["children"];
  return nullptr;
}

// The fields an override of `component` (at `path`, "" the root) gives.
Json Fields(const Json& object, const std::string& path, const std::string& component) {
  // An override without a "path" counts as one for the root, and the first match wins.
  for (const Json& o : object["overrides"])
    if (o.value("path", "") == path && o.value("component", "") == component) return o["fields"];
  return nullptr;
}

TEST(TrackPlacement, TheGeneratorWritesWhatEachKindNeeds) {
  std::string error;
  // Index 79 is "Level 80" in the generated names. Its weapon tiers allow the ramp that index 0 is
  // refused below.
  const Json objects = Placed(79, Json::parse(R"([
    {"gates": [12, -4], "z": 20},
    {"hazard": "rotatingSaws", "z": 40, "x": 1, "damage": 6},
    {"safe": 50, "money": 2, "z": 60},
    {"giant": 90, "shed": 5, "size": 3.5, "z": 80},
    {"ramp": 14, "z": 100},
    {"coins": 3, "z": 110, "formation": "line"}])"), &error);
  ASSERT_EQ(objects.size(), 6u) << error;

  const Json& gates = objects[0];
  EXPECT_EQ(gates["template"], "prefabs/track/MathGates");
  EXPECT_EQ(gates["name"], "Gates 1");
  EXPECT_EQ(Fields(gates, "", "MathGates"), Json::parse(R"({"leftGateValue": 12, "rightGateValue": -4})"));
  EXPECT_EQ(Fields(gates, "Left Gate", "MathGate")["gateValue"], 12);
  // The sign decides both text and material: 12 is shown as "+12" on GatePositive, -4 as "-4" on
  // GateNegative.
  EXPECT_EQ(Fields(gates, "Left Gate/Value", "WorldText")["text"], "+12");
  EXPECT_EQ(Fields(gates, "Right Gate/Value", "WorldText")["text"], "-4");
  EXPECT_EQ(Fields(gates, "Left Gate/Pane", "MeshRenderer")["material"], "GatePositive");
  EXPECT_EQ(Fields(gates, "Right Gate/Pane", "MeshRenderer")["material"], "GateNegative");

  const Json& saws = objects[1];
  EXPECT_EQ(saws["name"], "RotatingSaws 1");
  EXPECT_EQ(saws["position"], Json::parse("[1, 0, 40]"));
  EXPECT_EQ(Fields(saws, "Arm/Blade Left", "Obstacle")["damage"], 6) << "every blade of the carrier";
  EXPECT_EQ(Fields(saws, "Arm/Blade Right", "Obstacle")["damage"], 6);

  const Json& safe = objects[2];
  // Rewards are named by their full path from the level's root, one coin for each unit of "money":
  // 2 gives Coin 1 and Coin 2.
  EXPECT_EQ(Fields(safe, "", "Safe")["breakeRewards"],
            Json::parse(R"(["Level 80/Track Objects/Safe 1/Coin 1", "Level 80/Track Objects/Safe 1/Coin 2"])"));

  const Json& giant = objects[3];
  EXPECT_EQ(Fields(giant, "", "EscapingGiant")["giantSize"], 3.5);
  EXPECT_EQ(Fields(giant, "", "EscapingGiant")["rewardStickmanAmount"], 5);
  bool scaled = false;
  // The path is tested first because "scale" may be absent from other overrides, and a const Json
  // must not be indexed by a missing key.
  for (const Json& o : giant["overrides"]) scaled |= o.value("path", "") == "Turn/Model" && o["scale"] == Json::parse("[3.5, 3.5, 3.5]");
  EXPECT_TRUE(scaled) << "the model takes the giant's size";

  EXPECT_EQ(Fields(objects[4], "", "JumpRamp")["jumpRange"], 14);
  EXPECT_EQ(objects[5]["children"].size(), 3u);
}

TEST(TrackPlacement, TheGeneratorRefusesPlacementsThatCannotWork) {
  const struct {
    int level;
    const char* entry;
    const char* error;
  } cases[] = {
      {79, R"({"gates": [5], "z": 20})", "/track/0/gates: expected [left, right]: each gate of the pair needs its value"},
      {79, R"({"gates": [5, "ten"], "z": 20})", "each gate of the pair needs its value"},
      {79, R"({"gates": [5, 5000], "z": 20})", "/gates/1: expected a gate value from -1000 to 1000"},
      {79, R"({"hazard": "laser", "z": 20})", "/hazard: expected one of saw, spikes, slidingBar, rotatingSaws"},
      {0, R"({"ramp": 14, "z": 20})", "/ramp: a ramp opens at weapon tier 7 and this level's top tier is 2"},
      {0, R"({"skinCase": 10, "skin": 9, "z": 20})", "/skin: the skin is for weapon tier 9, above this level's top tier 2"},
      {79, R"({"safe": 10, "z": 20})", "a safe needs \"money\""},
      {79, R"({"crates": 3, "z": 20})", "/crates: crates need the carried pile and the forward line of a gallery's scene"},
      {79, R"({"barrel": 10, "z": 20, "health": 4})", "/track/0/health: unknown member of a barrel entry"},
  };
  for (const auto& c : cases) {
    std::string error;
    // The lone entry is wrapped in an array, which makes it track entry 0. Both the null result
    // and the message are checked, since Placed also returns null when a level has no "Track
    // Objects".
    EXPECT_TRUE(Placed(c.level, Json::array({Json::parse(c.entry)}), &error).is_null()) << c.entry;
    EXPECT_THAT(error, HasSubstr(c.error)) << c.entry;
  }
}

}  // namespace
}  // namespace rs::test
