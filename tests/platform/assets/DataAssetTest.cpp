// Shared data records named by asset path: one record per file, written back as
// the path, and a missing or bad data file fails the file that names it.
#include <gtest/gtest.h>

#include "platform/assets/AssetsTestSupport.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/DataAsset.h"

namespace rs::test {

// A small record type and a component that refers to it drive these tests. The fixture writes a
// record under data/ and a template under prefabs/ into a scratch asset tree, and the templates
// are then loaded through Assets. The checks cover whether loaded references point at the same
// record, what text is written back, and the exact error line when the record cannot be had.
struct Tuning {
  float speed = 0;
  bool loud = false;
  static void DeclareFields(FieldList<Tuning>& f) { f.Add("speed", &Tuning::speed).Add("loud", &Tuning::loud); }
};

class TestTuned : public Component {
 public:
  static void DeclareFields(FieldList<TestTuned>& f) { f.Add("tuning", &TestTuned::tuning); }
  DataAssetRef<Tuning> tuning;
};
// The templates written below name this type by its string, and cloning an object needs its
// component types registered as well.
RS_REGISTER_COMPONENT(TestTuned);

namespace {

class DataAssetTest : public AssetsFixture {
 protected:
  // The base set-up runs first, so the scratch directory chosen here is the one in force when a
  // test body starts.
  void SetUp() override {
    AssetsFixture::SetUp();
    UseAssets(dir.Path());
  }
  void Prefab(const std::string& name, const std::string& tuning) { Prefab(dir, name, tuning); }
  // `tuning` is pasted in as raw JSON, so a path must bring its own quotes, while null and 3 go in
  // bare. It is static and takes the directory, so a test can write into a tree other than `dir`.
  static void Prefab(const ScratchDir& in, const std::string& name, const std::string& tuning) {
    Write(in.Path(), "prefabs/" + name + ".json",
          R"({"name": ")" + name + R"(", "components": [{"type": "TestTuned", "fields": {"tuning": )" + tuning + "}}]}");
  }
  ScratchDir dir;
};

TEST_F(DataAssetTest, EveryReferenceSharesOneRecordAndWritesThePathBack) {
  Write(dir.Path(), "data/Fast.json", R"({"speed": 7.5, "loud": true})");
  Prefab("A", R"("data/Fast")");
  Prefab("B", R"("data/Fast")");
  Prefab("None", "null");
  GameObject* a = Assets::Instantiate(*Assets::LoadTemplate("prefabs/A"));
  GameObject* b = Assets::Instantiate(*Assets::LoadTemplate("prefabs/B"));
  GameObject* none = Assets::Instantiate(*Assets::LoadTemplate("prefabs/None"));
  ASSERT_TRUE(a && b && none);
  DataAssetRef<Tuning>& ta = a->GetComponent<TestTuned>()->tuning;
  ASSERT_TRUE(ta);
  EXPECT_EQ(ta->speed, 7.5f);
  EXPECT_TRUE(ta->loud);
  // Compares addresses, not values: two templates naming the same path must end at one record.
  EXPECT_EQ(ta.Get(), b->GetComponent<TestTuned>()->tuning.Get());
  ta->speed = 9;  // tuned through one reference, seen through the other
  EXPECT_EQ(b->GetComponent<TestTuned>()->tuning->speed, 9);
  EXPECT_FALSE(none->GetComponent<TestTuned>()->tuning);

  // Cloning a live object copies the reference and not the record, so the copy still points at the
  // record changed above.
  GameObject* copy = Assets::Instantiate(*a);
  EXPECT_EQ(copy->GetComponent<TestTuned>()->tuning.Get(), ta.Get());
  // The record's speed is 9 by now, yet what is written is the path and none of the record's
  // values.
  EXPECT_EQ(Assets::ToJson(*a)["components"][0]["fields"]["tuning"], "data/Fast");
  EXPECT_TRUE(errors.empty());
}

TEST_F(DataAssetTest, ABadDataFileFailsTheFileThatNamesIt) {
  struct Case {
    const char* what;
    const char* data;  // the text of data/T.json, nullptr: no file
    const char* ref;
    std::string error;
  };
  const Case cases[] = {
      {"no file", nullptr, R"("data/T")",
       "no data file \"data/T\" (there is no file $D/data/T.json)"},
      {"not JSON", "{speed", R"("data/T")", "$D/data/T.json: not valid JSON"},
      {"a bad value", R"({"speed": "fast"})", R"("data/T")",
       "$D/data/T.json: /speed: expected a number, got the string \"fast\""},
      {"not an asset path", nullptr, R"("../T")",
       "\"../T\" is not an asset path: names under assets/ separated by '/', without \".json\", \".\" or \"..\""},
      {"not a path", nullptr, "3", "expected a data file's asset path (\"data/Name\") or null, got the number 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir tree;  // each case its own tree: records are kept per file
    UseAssets(tree.Path());
    if (c.data) Write(tree.Path(), "data/T.json", c.data);
    Prefab(tree, "P", c.ref);
    // `errors` gathers lines across cases, so it is emptied to let the count below speak for this
    // case alone.
    errors.clear();
    EXPECT_EQ(Assets::LoadTemplate("prefabs/P"), nullptr);
    std::string expected = "$D/prefabs/P.json: /components/0/fields/tuning: " + c.error;
    // `$D` stands for the tree's path, which is known only at run time. The loop replaces one at a
    // time until none is left: the "no file" case has two, one in the prefix and one inside its
    // message.
    for (size_t at; (at = expected.find("$D")) != std::string::npos;) expected.replace(at, 2, tree.Path());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], expected);
  }
}

}  // namespace
}  // namespace rs::test
