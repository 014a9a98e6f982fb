// Sound clip fields: a catalogue name in files, checked against the catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipRef.h"
#include "support/ScratchDir.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

// Loads prefab files whose clip fields are valid, null or wrong, and checks that each one resolves
// to the catalogue's clip, stays empty, or fails with an error naming the field. The component is
// registered so that a file can ask for it, and holds one reference and one list to cover both
// shapes. The test writes a catalogue into a scratch folder and points the world at it, then
// writes, loads and instantiates one prefab per case.
class ClipHolder : public Component {
 public:
  static void DeclareFields(FieldList<ClipHolder>& f) { f.Add("clip", &ClipHolder::clip).Add("clips", &ClipHolder::clips); }
  AudioClipRef clip;
  std::vector<AudioClipRef> clips;
};
RS_REGISTER_COMPONENT(ClipHolder);

void Write(const std::string& file, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file) << text;
}

// Names match by exact case: "beep" is refused though "Beep" exists, and the error path gives its
// place in the list, 1.
TEST(AudioClipRefTest, FilesNameClipsOfTheCatalogue) {
  test::TestWorld tw;
  test::ScratchDir assets;
  Write(assets.In("audio/sounds.json"), R"({"sounds": [{"name": "Beep", "duration": 0.2}]})");
  tw.UseAssets(assets.Path());
  const struct {
    const char* fields;
    const char* error;  // part of the one error line; "" when the file loads
  } cases[] = {
      {R"({"clip": "Beep", "clips": ["Beep", null]})", ""},
      {R"({"clip": null})", ""},
      {R"({"clip": "Boop"})", "/components/0/fields/clip: no sound clip named \"Boop\" in the catalogue"},
      {R"({"clips": ["Beep", "beep"]})", "/clips/1: no sound clip named \"beep\" in the catalogue"},
      {R"({"clip": 3})", "expected a sound clip's catalogue name"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string name = "Holder" + std::to_string(n++);
    Write(assets.In("prefabs/" + name + ".json"),
          R"({"components": [{"type": "ClipHolder", "fields": )" + std::string(c.fields) + "}]}");
    std::string error;
    auto t = Assets::LoadTemplate("prefabs/" + name, error);
    // An empty text starts with its terminator, so the condition is false and the case has to
    // load.
    if (*c.error) {
      EXPECT_EQ(t, nullptr);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_NE(error.find(name + ".json"), std::string::npos) << error;
      continue;
    }
    ASSERT_NE(t, nullptr) << error;
    GameObject* go = Assets::Instantiate(tw.world(), *t);
    ASSERT_NE(go, nullptr);
    auto* holder = go->GetComponent<ClipHolder>();
    // The second case loads with a null clip, which converts to false, so these checks run for the
    // first case only.
    if (holder->clip) {
      EXPECT_EQ(holder->clip.name(), "Beep");
      EXPECT_NEAR(holder->clip->length(), 0.2f, 1e-3f);
      ASSERT_EQ(holder->clips.size(), 2u);
      EXPECT_EQ(holder->clips[0].Get(), holder->clip.Get());  // one shared clip
      EXPECT_FALSE(holder->clips[1]);
    }
  }
}

}  // namespace
