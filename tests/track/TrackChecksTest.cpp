// The asset checker's look at placed track objects: each fault names the file
// and the object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetChecker.h"
#include "support/ScratchDir.h"

namespace rs::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Writes a small level with deliberate faults into a scratch directory, runs the asset checker
// over it and looks for the exact message of each fault. The matches are on whole strings, so a
// change in wording, path or object name fails here, while additional errors in the report do not.
TEST(TrackChecks, AGateWithoutItsValueARampWithoutItsCurveAndARewardThatIsNotOneAreNamed) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.In("Levels"));
  // The left text has no content, the right one shows +2 for a value of -2, the ramp has range and
  // time but no curve, and the barrel's reward is an object without components. The level's
  // maxGunIndex of 3 gives the ramp its second fault. The stream is a temporary, so the file is
  // closed before the checker reads it.
  std::ofstream(dir.In("Levels/9.json")) << R"({
    "name": "Level 9",
    "components": [{"type": "Level", "fields": {"maxGunIndex": 3}}],
    "children": [{"name": "Track Objects", "children": [
      {"name": "Gates 1", "components": [{"type": "MathGates", "fields": {"leftGateValue": 6, "rightGateValue": -2,
         "leftGate": "Level 9/Track Objects/Gates 1/Left", "rightGate": "Level 9/Track Objects/Gates 1/Right"}}],
       "children": [
         {"name": "Left", "components": [{"type": "MathGate", "fields": {"gateValue": 6, "gateText": "Level 9/Track Objects/Gates 1/Left/Value",
            "parent": "Level 9/Track Objects/Gates 1", "collectableSticmanObject": "prefabs/Stickman"}}],
          "children": [{"name": "Value", "components": [{"type": "WorldText"}]}]},
         {"name": "Right", "components": [{"type": "MathGate", "fields": {"gateValue": -2, "gateText": "Level 9/Track Objects/Gates 1/Right/Value",
            "parent": "Level 9/Track Objects/Gates 1"}}],
          "children": [{"name": "Value", "components": [{"type": "WorldText", "fields": {"text": "+2"}}]}]}]},
      {"name": "Ramp 1", "components": [{"type": "JumpRamp", "fields": {"jumpRange": 10, "jumpTime": 1}}]},
      {"name": "Barrel 1", "components": [{"type": "ExplosiveBarrel", "fields": {"health": 5,
         "breakeRewards": ["Level 9/Track Objects/Barrel 1/Rock"]}}],
       "children": [{"name": "Rock"}]}]}]})";
  // Gives the left gate's collectableSticmanObject path a file to point at.
  std::filesystem::create_directories(dir.In("prefabs"));
  std::ofstream(dir.In("prefabs/Stickman.json")) << "{}";
  const AssetChecker::Report report = AssetChecker::Check(dir.Path());
  // The common start of the messages: the file's full path, then the object's path from the
  // level's root.
  const std::string file = dir.In("Levels/9.json") + ": Level 9/Track Objects/";
  EXPECT_THAT(report.errors, Contains(file + "Gates 1/Left: the gate shows no value (gateText)"));
  EXPECT_THAT(report.errors, Contains(file + "Gates 1/Right: the gate shows \"+2\" but its value is -2"));
  EXPECT_THAT(report.errors, Contains(file + "Ramp 1: a ramp without its rise curve (jumpCurve)"));
  EXPECT_THAT(report.errors,
              Contains(file + "Ramp 1: the level's top weapon tier is 3: a ramp, which opens at tier 7, would never open"));
  EXPECT_THAT(report.errors, Contains(file + "Barrel 1: reward \"Level 9/Track Objects/Barrel 1/Rock\" is not a reward: "
                                             "it carries neither a collectable stickman nor a money pickup"));
}

}  // namespace
}  // namespace rs::test
