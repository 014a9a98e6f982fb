// The asset checker: every scene and template of a tree, one line per bad file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/assets/AssetChecker.h"
#include "platform/assets/AssetsTestSupport.h"
#include "support/ScratchDir.h"

namespace rs::test {
namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class AssetCheckerTest : public AssetsFixture {};

TEST_F(AssetCheckerTest, TheGameAssetsAreGood) {
  AssetChecker::Report report = AssetChecker::Check(RUNSHOT_ASSET_DIR);
  EXPECT_THAT(report.errors, ::testing::IsEmpty());
  // A lower bound, so adding templates or levels to the game does not break the test.
  EXPECT_GE(report.files, 4) << "at least the four scenes";
}

TEST_F(AssetCheckerTest, TheTestAssetsAreGood) {
  AssetChecker::Report report = AssetChecker::Check(std::string(RUNSHOT_TEST_DATA_DIR) + "/assets");
  EXPECT_THAT(report.errors, ::testing::IsEmpty());
  // An exact count: a file of a checked kind added to the test assets has to be counted here.
  EXPECT_EQ(report.files, 5);
}

TEST_F(AssetCheckerTest, OneLinePerBadFile) {
  ScratchDir dir;
  // Its child is an instance of the bad template, so that template's error is expected twice: once
  // here with the place that uses it, and once for the template file itself.
  Write(dir.Path(), "scenes/Game.json", R"({"objects": [{"name": "Root", "children": [{"template": "prefabs/Bad"}]}]})");
  // Needs a file system that tells upper from lower case; otherwise this write would replace the
  // scene above.
  Write(dir.Path(), "scenes/game.json", R"({"objects": []})");
  Write(dir.Path(), "prefabs/Good.json", R"({"components": [{"type": "TestBeacon", "fields": {"power": 2}}]})");
  Write(dir.Path(), "prefabs/Bad.json", R"({"components": [{"type": "TestBeacon", "fields": {"power": "max"}}]})");
  Write(dir.Path(), "Levels/Bonus_1.json", R"({"name": "Bonus", "componets": []})");
  // Not one of the checked kinds, so it gives no error and is not counted. That makes 7 of the 8
  // files written here.
  Write(dir.Path(), "config/settings.json", R"({"not": "an object tree"})");
  Write(dir.Path(), "audio/sounds.json", R"({"sounds": [{"name": "Pop", "waveform": "kazoo"}]})");
  Write(dir.Path(), "config/physics.json", R"({"layers": "Player"})");
  const std::string before = Paths::AssetDir();

  AssetChecker::Report report = AssetChecker::Check(dir.Path());
  const std::string d = dir.Path();
  const std::string bad = d + "/prefabs/Bad.json: /components/0/fields/power: expected an integer from -2147483648 to "
                              "2147483647, got the string \"max\"";
  EXPECT_EQ(report.files, 7);
  // An assertion, because the iterators below reach two back from the end and the resize must
  // shorten the list. Of the seven files only Good.json has no error, which leaves six.
  ASSERT_EQ(report.errors.size(), 6u);
  // Sound and layer files, after the scenes and templates (in registration order).
  EXPECT_THAT(std::vector<std::string>(report.errors.end() - 2, report.errors.end()),
              ::testing::UnorderedElementsAre(::testing::StartsWith(d + "/audio/sounds.json: /sounds/0/waveform: "),
                                              ::testing::StartsWith(d + "/config/physics.json: /layers")));
  // Drops the two lines just checked, so the rest can be compared in exact order: scenes first,
  // then templates.
  report.errors.resize(4);
  EXPECT_THAT(report.errors,
              ::testing::ElementsAre(
                  bad + " (used by " + d + "/scenes/Game.json: /objects/0/children/0/template)",
                  d + "/scenes/game.json: the scene name \"game\" differs from \"Game\" only in case",
                  d + "/Levels/Bonus_1.json: /componets: unknown member \"componets\" of an object; its members are "
                      "name, tag, layer, active, position, rotation, scale, components, children",
                  bad));
  EXPECT_EQ(Paths::AssetDir(), before) << "the asset directory is given back";
  EXPECT_EQ(world().objectCount(), 0u) << "the checker builds in a world of its own";
}

}  // namespace
}  // namespace rs::test
