/*
 * Tests how layer names and ignored layer pairs are read from a config file in the asset
 * directory, and how colliders and bodies take their fields from a prefab. Each case writes files
 * into a scratch directory, points the world at it and asks questions; the first question about
 * layers makes the file load. A broken file logs one error and leaves the built-in layers, while a
 * missing file does the same silently. The fixture gathers error lines through a log sink so that
 * tests can count them. The last test compares the world sizes of colliders under mirrored parents
 * with a direct calculation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/ScratchDir.h"
#include "support/TestWorld.h"

using namespace rs;
using rs::test::ScratchDir;
using rs::test::TestWorld;

namespace {

// Makes the parent directories first. Binary mode keeps the text byte for byte, and the temporary
// stream closes at the end of its statement, so the file is complete when the call returns.
void Write(const std::string& dir, const std::string& relative, const std::string& text) {
  std::filesystem::path p = std::filesystem::path(dir) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Collects the error lines logged while a test runs, leaving other levels out.
class LayerConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
      // The line arrives as a view, so its text is copied into a string of its own.
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  // The sink refers to this fixture, so it has to go before the fixture is destroyed.
  void TearDown() override { Log::RemoveSink(sink_); }

  TestWorld tw;
  std::vector<std::string> errors;

 private:
  int sink_ = 0;
};

TEST_F(LayerConfigTest, TheGameNamesItsLayersAndTheirIgnoredPairs) {
  // No asset directory is chosen in this test, so these are the layers the world starts with.
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Player"), 8);
  EXPECT_EQ(Layers::NameToLayer("Obstacle"), 9);
  EXPECT_EQ(Layers::NameToLayer("Debris"), 13);
  EXPECT_TRUE(Layers::GetIgnoreCollision(Layers::NameToLayer("Debris"), Layers::NameToLayer("Player")));
  // The same pair as above in the other order, since ignoring works both ways.
  EXPECT_TRUE(Layers::GetIgnoreCollision(8, 13));
  EXPECT_FALSE(Layers::GetIgnoreCollision(8, 9));
  // The mask has a bit for each layer that 13 collides with, and an ignored pair clears it.
  EXPECT_EQ(Layers::CollisionMask(13) & (1u << 8), 0u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(LayerConfigTest, EachBadFileGivesOneLineAndTheBuiltInLayers) {
  const std::string builtIn = "Default, TransparentFX, Ignore Raycast, Water, UI";
  // A message starts with the path to the bad value inside the JSON: /ignoreCollisions/0/1 is the
  // second half of the first pair. In the case that lists the pairs ahead of the layers, the
  // message still offers Player, so the layer names are read first whatever the order in the file.
  const struct {
    const char* text;
    std::string error;  // after "<file>: "
  } cases[] = {
      {"[]", "/: expected an object with \"layers\" and \"ignoreCollisions\", got an empty array"},
      {R"({"layer": {}})", "/layer: unknown member \"layer\"; the members are layers, ignoreCollisions"},
      {R"({"layers": []})", "/layers: expected an object of layer numbers to layer names, got an empty array"},
      {R"({"layers": {"32": "Lava"}})", "/layers/32: \"32\" is no layer number 0..31"},
      {R"({"layers": {"five": "Lava"}})", "/layers/five: \"five\" is no layer number 0..31"},
      {R"({"layers": {"5": "Lava"}})", "/layers/5: layer 5 is built in (\"UI\")"},
      {R"({"layers": {"8": ""}})", "/layers/8: expected a layer name (a non-empty string), got the string \"\""},
      {R"({"layers": {"8": "Lava", "9": "Lava"}})", "/layers/9: the name \"Lava\" is layer 8 already"},
      {R"({"layers": {"8": "UI"}})", "/layers/8: the name \"UI\" is layer 5 already"},
      {R"({"ignoreCollisions": {}})", "/ignoreCollisions: expected an array of layer pairs [a, b], got an object"},
      {R"({"ignoreCollisions": [["Default"]]})",
       "/ignoreCollisions/0: expected a layer pair [a, b], got an array of 1"},
      {R"({"ignoreCollisions": [["Lava", 0]], "layers": {"8": "Player"}})",
       "/ignoreCollisions/0/0: expected a layer number 0..31 or a layer name (" + builtIn +
           ", Player), got the string \"Lava\""},
      {R"({"ignoreCollisions": [[0, 40]]})",
       "/ignoreCollisions/0/1: expected a layer number 0..31 or a layer name (" + builtIn + "), got the number 40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScratchDir dir;
    Write(dir.Path(), "config/physics.json", c.text);
    tw.UseAssets(dir.Path());
    // Clearing after the switch of directories means the one error counted below has to come from
    // the first question asked about layers.
    errors.clear();
    // One bad entry discards the whole file: the case that properly names layer 8 Player but has a
    // bad pair also gives -1 here.
    EXPECT_EQ(Layers::NameToLayer("Player"), -1);
    // With the built-in layers no pair is ignored, so each bit is set.
    EXPECT_EQ(Layers::CollisionMask(0), ~0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], dir.Path() + "/config/physics.json: " + c.error + "; the built-in layers apply");
    // Read once per asset directory: asking again logs nothing more.
    Layers::NameToLayer("UI");
    EXPECT_EQ(errors.size(), 1u);
  }
}

TEST_F(LayerConfigTest, EachAssetTreeHasItsOwnLayers) {
  ScratchDir none, other;
  // A pair may mix a name with a number, and a layer may be paired with itself.
  Write(other.Path(), "config/physics.json",
        R"({"layers": {"3": "Sky", "31": "Last"}, "ignoreCollisions": [["Sky", 31], [0, 0]]})");
  tw.UseAssets(other.Path());
  EXPECT_EQ(Layers::NameToLayer("Sky"), 3);
  EXPECT_EQ(Layers::LayerToName(31), "Last");
  EXPECT_EQ(Layers::NameToLayer("Player"), -1);
  EXPECT_TRUE(Layers::GetIgnoreCollision(31, 3));
  EXPECT_TRUE(Layers::GetIgnoreCollision(0, 0));
  EXPECT_FALSE(Layers::GetIgnoreCollision(0, 3));

  // Switching trees must also drop the names read from the one before.
  tw.UseAssets(none.Path());  // no file: the built-in layers, quietly
  EXPECT_EQ(Layers::NameToLayer("Sky"), -1);
  EXPECT_EQ(Layers::CollisionMask(31), ~0u);

  std::string error;
  // Loading a file directly hands its error back in the string and logs nothing.
  EXPECT_TRUE(Layers::LoadConfig(other.In("config/physics.json"), &error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(Layers::NameToLayer("Sky"), 3);
  EXPECT_FALSE(Layers::LoadConfig(none.In("config/physics.json"), &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  // A failed load does not keep the earlier layers; it goes back to the built-in ones.
  EXPECT_EQ(Layers::NameToLayer("Sky"), -1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(LayerConfigTest, CollidersAndBodiesLoadTheirFieldsFromFiles) {
  ScratchDir dir;
  // The prefab gives its layer by name, so this tree's config has to define that name.
  Write(dir.Path(), "config/physics.json", R"({"layers": {"13": "Debris"}})");
  Write(dir.Path(), "prefabs/Piece.json", R"({
    "name": "Piece", "layer": "Debris",
    "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]}},
      {"type": "SphereCollider", "fields": {"radius": 2}},
      {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 3, "direction": "Z"}},
      {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "angularDrag": 1, "useGravity": false,
                                       "isKinematic": true, "constraints": 112}}
    ]})");
  tw.UseAssets(dir.Path());
  GameObject* piece = tw.Instantiate("prefabs/Piece");
  ASSERT_NE(piece, nullptr) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(piece->layer(), 13);
  auto* box = piece->GetComponent<BoxCollider>();
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->center(), (Vector3{0, 1, 0}));
  EXPECT_EQ(box->size(), (Vector3{2, 3, 4}));
  // The file leaves this field out for the sphere, so the default stays, whatever the box beside
  // it says.
  EXPECT_FALSE(piece->GetComponent<SphereCollider>()->isTrigger());
  EXPECT_EQ(piece->GetComponent<SphereCollider>()->radius(), 2);
  auto* capsule = piece->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->radius(), 0.25f);
  EXPECT_EQ(capsule->height(), 3);
  // The file names the axis by letter, and the collider keeps it as an index, with z as 2.
  EXPECT_EQ(capsule->direction(), 2);
  auto* body = piece->GetComponent<Rigidbody>();
  EXPECT_EQ(body->mass(), 3);
  EXPECT_EQ(body->drag(), 0.5f);
  EXPECT_EQ(body->angularDrag(), 1);
  EXPECT_FALSE(body->useGravity());
  EXPECT_TRUE(body->isKinematic());
  // The file gives the constraints as the plain number 112, which has to equal this constant.
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
  // The world volume takes the object's scale: the capsule's length along z, its radius across.
  piece->transform().SetLocalScale({2, 1, 3});
  // Along z the height is 3 * 3 = 9, so half is 4.5. The radius takes the larger scale across the
  // axis, 0.25 * 2 = 0.5, and halfHeight leaves out the round cap: 4.5 - 0.5 = 4.
  const ColliderGeometry g = capsule->WorldGeometry();
  EXPECT_EQ(g.axis, 2);
  EXPECT_FLOAT_EQ(g.radius, 0.5f);
  EXPECT_FLOAT_EQ(g.halfHeight, 4.5f - 0.5f);
  // Half of size times scale on each axis: 2 * 2 / 2, 3 * 1 / 2 and 4 * 3 / 2.
  EXPECT_EQ(box->WorldGeometry().halfExtents, (Vector3{2, 1.5f, 6}));
  EXPECT_EQ(box->WorldGeometry().position, (Vector3{0, 1, 0}));
}

TEST(ColliderGeometry, MirroredAndTurnedParentsGiveTheSizeOfTheScaleWithoutSigns) {
  // Mirrored axes at any depth count as their size: the sizes equal those made from
  // lossyScale() with its signs dropped, to the bit.
  TestWorld tw;
  // Each pair holds the parent's scale and then the child's, with mirrored axes on one level or on
  // both.
  const Vector3 scales[][2] = {
      {{-2, 1, 0.5f}, {1, -3, 1}}, {{1.5f, -0.7f, -1}, {-1, -1, 2.25f}}, {{0.3f, 4, 1}, {2, 0.1f, -5}}};
  for (const auto& [up, down] : scales) {
    GameObject* parent = tw.world().CreateObject("parent");
    parent->transform().SetLocalPose({1, 2, 3}, Quaternion::Euler({10, 35, -20}), up);
    GameObject* child = tw.world().CreateObject("child", &parent->transform());
    child->transform().SetLocalPose({0.5f, 0, -1}, Quaternion::Euler({-40, 5, 70}), down);
    auto* box = child->AddComponent<BoxCollider>();
    box->SetSize({1, 2, 3});
    auto* sphere = child->AddComponent<SphereCollider>();
    sphere->SetRadius(0.75f);
    const Vector3 l = child->transform().lossyScale();
    // Only the signs are dropped; the sizes stay those that lossyScale() gives.
    const Vector3 a{std::fabs(l.x), std::fabs(l.y), std::fabs(l.z)};
    const Vector3 s = Vector3::Scale(a, box->size());
    EXPECT_EQ(box->WorldGeometry().halfExtents, (Vector3{s.x * 0.5f, s.y * 0.5f, s.z * 0.5f}));
    // A sphere stays round under uneven scale, so its one radius takes the largest of the three
    // axes.
    EXPECT_EQ(sphere->WorldGeometry().radius, 0.75f * std::max({a.x, a.y, a.z}));
  }
}

}  // namespace
