// Named materials: the table in config/materials.json, material fields in files
// (checked by name, with the colour a renderer takes from them), and renderers
// swapping materials at run time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/AssetChecker.h"
#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/MaterialTable.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "support/ScratchDir.h"
#include "support/TestWorld.h"

using namespace rs;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A pair of gates in the manner of the game's: one material for a positive
// value, one for a negative one.
class TestGatePair : public Component {
 public:
  // The array is declared as one field, yet its elements are read and checked one by one, which is
  // why an error path can end in an index such as materials/1.
  static void DeclareFields(FieldList<TestGatePair>& f) { f.Add("materials", &TestGatePair::materials); }
  std::array<Material, 2> materials;
};
// Makes the type known by name, so that the JSON in these tests can ask for a "TestGatePair"
// component.
RS_REGISTER_COMPONENT(TestGatePair);

// Creates the parent folders first, since a new scratch directory has no config or prefabs folder.
// The stream is a temporary that closes at the end of its statement, so the file is complete when
// the caller goes on to read it. An existing file is replaced.
void Write(const std::string& file, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The two entries use both ways to write a colour: a hex string without alpha, which reads as
// opaque, and a list of numbers whose fourth is the alpha.
constexpr const char* kTable =
    R"({"materials": {"Road": {"color": "#DCDFE3"}, "Gate": {"color": [0.2, 0.6, 1.0, 0.5]}}})";
constexpr Color kRoad{0xDC / 255.0f, 0xDF / 255.0f, 0xE3 / 255.0f, 1};
constexpr Color kGate{0.2f, 0.6f, 1.0f, 0.5f};

// Gives each test its own asset directory with the table above and collects the error lines logged
// meanwhile, so a test can check both what loaded and what was reported.
class Materials : public ::testing::Test {
 protected:
  Materials() {
    // The table is written before the world is pointed at the directory, so it is there whenever
    // it is first read.
    Write(assets.In("config/materials.json"), kTable);
    tw.UseAssets(assets.Path());
    sink = Log::AddSink([this](LogLevel level, std::string_view line) {
      // The line is a view, so it is copied into a string to outlive the call.
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  // The sink writes into errors through this. Members are destroyed in reverse order, errors
  // before tw, so without this removal a line logged while the world shuts down would reach a dead
  // vector.
  ~Materials() override { Log::RemoveSink(sink); }

  // Loads a template file written from `json`; nullptr with the error in `error`.
  std::shared_ptr<const Template> Load(const std::string& name, const std::string& json, std::string& error) {
    Write(assets.In("prefabs/" + name + ".json"), json);
    return Assets::LoadTemplate("prefabs/" + name, error);
  }
  // EXPECT does not stop the test, so a failed load returns nullptr; callers that use the result
  // check it with ASSERT_NE first.
  GameObject* Make(const std::string& name, const std::string& json) {
    std::string error;
    auto t = Load(name, json, error);
    EXPECT_NE(t, nullptr) << error;
    return t ? Assets::Instantiate(tw.world(), *t) : nullptr;
  }

  test::TestWorld tw;
  test::ScratchDir assets;
  std::vector<std::string> errors;
  int sink = 0;
};

TEST_F(Materials, TheTableReadsNamedColoursAndReportsEachBadEntry) {
  // A file other than the game's table, so that reading it can be shown to leave the game's
  // materials alone.
  const std::string file = assets.In("config/other.json");
  Write(file, R"({"materials": {"Grass": {"color": "#00FF00"}, "Sky": {"color": "blue"},
                  "Sand": {"colour": [1, 1, 0]}, "Rock": 3, "Snow": {}}, "version": 2})");
  std::vector<Material> read;
  std::vector<std::string> bad;
  MaterialTable::ReadFile(file, read, bad);
  // Stops here on a wrong count, because the lines below index into the list.
  ASSERT_EQ(read.size(), 2u) << "the good entries load";
  EXPECT_EQ(read[0], (Material{"Grass", Color::green()}));
  EXPECT_EQ(read[1], (Material{"Snow", Color::white()})) << "a material without a colour is white";
  // The order matters: the stray top-level member comes first, then the bad entries in the order
  // of the file. A misspelt field costs the whole entry, so Sand does not load as white.
  EXPECT_THAT(bad, ElementsAre(file + ": /version: unknown member; only \"materials\" is read",
                               HasSubstr(file + ": /materials/Sky/color: expected a colour"),
                               HasSubstr(file + ": /materials/Sand/colour: unknown field \"colour\""),
                               HasSubstr(file + ": /materials/Rock: expected an object")));
  EXPECT_THAT(bad[1], HasSubstr("(material \"Sky\" is left out)"));

  // One text is not JSON at all, the other is valid JSON with a list where an object belongs. Each
  // yields a single error and no materials.
  for (const char* text : {"{not json", R"({"materials": ["Road"]})"}) {
    // ReadFile's results are counted for each text on its own, so leftovers of the previous read
    // must go.
    read.clear();
    bad.clear();
    Write(file, text);
    MaterialTable::ReadFile(file, read, bad);
    EXPECT_TRUE(read.empty()) << text;
    ASSERT_EQ(bad.size(), 1u) << text;
    EXPECT_THAT(bad[0], HasSubstr(file + ": ")) << text;
  }
  read.clear();
  bad.clear();
  MaterialTable::ReadFile(assets.In("config/missing.json"), read, bad);
  EXPECT_TRUE(read.empty() && bad.empty()) << "no file: no materials, and nothing wrong";

  // The game's table is the asset directory's file.
  EXPECT_THAT(MaterialTable::Names(), ElementsAre("Gate", "Road"));
  EXPECT_EQ(Material::Find("Road")->color, kRoad);
  EXPECT_FALSE(Material::Find("road")) << "names are exact";
  EXPECT_TRUE(MaterialTable::errors().empty());
}

TEST_F(Materials, FilesNameMaterialsAndAColourBesideOneTintsIt) {
  // The second and third rows hold the same fields in opposite order: the explicit colour must win
  // even when the material is read after it.
  const struct {
    const char* fields;
    Color color;
    const char* material;
    const char* error;  // part of the one error line; "" when the file loads
  } cases[] = {
      {R"({"material": "Road"})", kRoad, "Road", ""},
      {R"({"material": "Road", "color": "#FF0000"})", Color::red(), "Road", ""},
      {R"({"color": "#FF0000", "material": "Road"})", Color::red(), "Road", ""},
      {R"({"material": null})", Color::white(), "", ""},
      {R"({"color": "#0000FF"})", Color::blue(), "", ""},
      {R"({"material": "Raod"})", {}, "",
       "/components/0/fields/material: no material named \"Raod\" in config/materials.json; its materials are Gate, "
       "Road"},
      {R"({"material": 7})", {}, "",
       "/components/0/fields/material: expected a material's name from config/materials.json or null, got the "
       "number 7"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // A running number gives each case a file of its own.
    const std::string name = "Piece" + std::to_string(n++);
    std::string error;
    auto t = Load(name, R"({"components": [{"type": "MeshRenderer", "fields": )" + std::string(c.fields) + "}]}",
                  error);
    if (*c.error) {
      EXPECT_EQ(t, nullptr);
      EXPECT_THAT(error, HasSubstr(name + ".json: " + c.error));
      // A refused file gives no template, so there is nothing to instantiate.
      continue;
    }
    ASSERT_NE(t, nullptr) << error;
    auto* r = Assets::Instantiate(tw.world(), *t)->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->color, c.color);
    EXPECT_EQ(r->material().name, c.material);
  }

  // Game fields of materials follow the same rule.
  std::string error;
  EXPECT_EQ(Load("Gates", R"({"components": [{"type": "TestGatePair", "fields": {"materials": ["Gate", "Gat"]}}]})",
                 error),
            nullptr);
  // The index 1 points at the second element; the first, "Gate", was accepted.
  EXPECT_THAT(error, HasSubstr("/components/0/fields/materials/1: no material named \"Gat\""));
  GameObject* gates =
      Make("GoodGates", R"({"components": [{"type": "TestGatePair", "fields": {"materials": ["Gate", "Road"]}}]})");
  ASSERT_NE(gates, nullptr);
  // The field holds the colour found in the table along with the name, so game code needs no
  // second lookup.
  EXPECT_EQ(gates->GetComponent<TestGatePair>()->materials[0], (Material{"Gate", kGate}));
}

TEST_F(Materials, OverridesClonesAndWrittenCopiesKeepTheRule) {
  // The template is road; one instance becomes a gate, another is only tinted,
  // and a skinned renderer takes its material the same way.
  Make("Part", R"({"components": [{"type": "MeshRenderer", "fields": {"material": "Road"}}],
                   "children": [{"name": "Body", "components": [{"type": "SkinnedMeshRenderer",
                                 "fields": {"material": "Gate"}}]}]})");
  // Level refers to prefabs/Part by path, so the call above had to write that file first; the
  // instance it also made is not used.
  GameObject* level = Make("Level", R"({"children": [
      {"template": "prefabs/Part", "name": "Gate",
       "overrides": [{"component": "MeshRenderer", "fields": {"material": "Gate"}}]},
      {"template": "prefabs/Part", "name": "Tinted",
       "overrides": [{"component": "MeshRenderer", "fields": {"color": "#00FF00"}}]}]})");
  ASSERT_NE(level, nullptr);
  auto* gate = level->transform().Find("Gate")->gameObject().GetComponent<MeshRenderer>();
  auto* tinted = level->transform().Find("Tinted")->gameObject().GetComponent<MeshRenderer>();
  EXPECT_EQ(gate->material(), (Material{"Gate", kGate}));
  // Overriding the material brings its own colour along; the template's road colour does not stay
  // behind as a tint.
  EXPECT_EQ(gate->color, kGate);
  EXPECT_EQ(tinted->material().name, "Road");
  EXPECT_EQ(tinted->color, Color::green());
  auto* body = level->transform().Find("Tinted/Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
  // Overrides on the parent leave the child's renderer alone, so Body keeps the gate colour under
  // a green parent.
  EXPECT_EQ(body->color, kGate);

  // This copies the live object rather than the template, so the tint has to be carried over from
  // the instance.
  GameObject* clone = Assets::Instantiate(tinted->gameObject());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetComponent<MeshRenderer>()->material().name, "Road");
  EXPECT_EQ(clone->GetComponent<MeshRenderer>()->color, Color::green());

  // Goes through text and back. If only the material's name were written, the copy would return in
  // the road colour instead of green.
  Json written = Assets::ToJson(tinted->gameObject());
  EXPECT_EQ(written["components"][0]["fields"]["material"], "Road");
  GameObject* back = Make("Back", written.dump());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetComponent<MeshRenderer>()->color, Color::green()) << "the written colour still tints";
}

TEST_F(Materials, RenderersSwapMaterialsAtRunTimeByNameAndByValue) {
  auto* a = tw.Spawn<MeshRenderer>("A");
  auto* b = tw.Spawn<MeshRenderer>("B");
  ASSERT_TRUE(a->SetMaterial("Road"));
  ASSERT_TRUE(b->SetMaterial("Road"));
  a->color = Color::red();  // a hit flash on one piece
  EXPECT_EQ(b->color, kRoad) << "each renderer has its own copy";

  // Setting a material replaces the red flash too: a tint lasts until the next swap.
  ASSERT_TRUE(a->SetMaterial("Gate"));
  EXPECT_EQ(a->color, kGate);
  EXPECT_EQ(a->material().name, "Gate");

  EXPECT_FALSE(b->SetMaterial("Gold"));
  EXPECT_EQ(b->material().name, "Road") << "a bad name leaves the renderer as it was";
  EXPECT_EQ(b->color, kRoad);
  // Exactly one line, so the successful swaps above logged nothing.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("\"B\": no material named \"Gold\""));

  const Color grey{0.4f, 0.4f, 0.4f, 0.5f};
  b->SetMaterial(Material::Unnamed(grey));
  EXPECT_EQ(b->color, grey);
  EXPECT_FALSE(b->material().named());
  // The same name failed a few lines earlier, so the lookup happens at the time of the call and a
  // failure is not remembered.
  MaterialTable::Add({"Gold", Color::yellow()});
  EXPECT_TRUE(b->SetMaterial("Gold")) << "materials added at run time are found by name";
  EXPECT_EQ(b->color, Color::yellow());
}

TEST_F(Materials, TheAssetCheckerReportsBadNamesAndBadEntries) {
  // A second asset tree beside the fixture's, with a different table, so the two cannot be
  // confused.
  test::ScratchDir tree;
  Write(tree.In("config/materials.json"), R"({"materials": {"Road": {"color": "#DCDFE3"}, "Mud": {"color": 5}}})");
  Write(tree.In("scenes/Track.json"), R"({"objects": [{"name": "Track", "children": [
      {"name": "Road", "components": [{"type": "MeshRenderer", "fields": {"material": "Road"}}]},
      {"name": "Mud", "components": [{"type": "MeshRenderer", "fields": {"material": "Mud"}}]}]}]})");
  AssetChecker::Report report = AssetChecker::Check(tree.Path());
  // The table and the scene each count as a file.
  EXPECT_EQ(report.files, 2);
  // One mistake shows up twice. The bad colour keeps Mud out of the table, so the scene's use of
  // it finds no such material and the message lists Road alone.
  EXPECT_THAT(report.errors,
              ElementsAre(tree.In("scenes/Track.json") +
                              ": /objects/0/children/1/components/0/fields/material: no material named \"Mud\" in "
                              "config/materials.json; its materials are Road",
                          HasSubstr(tree.In("config/materials.json") + ": /materials/Mud/color: expected a colour")));
  // Gate exists in the fixture's table but not in the checked tree's, so finding it proves that
  // the check put the game's table back.
  EXPECT_EQ(Material::Find("Gate")->color, kGate) << "the game's table is its own asset directory's again";
}

}  // namespace
