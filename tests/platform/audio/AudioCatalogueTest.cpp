// The sound catalogue: the shipped sounds, the synthesiser's promises (length,
// level, no clicks), bad description files and WAV files in the audio folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioCatalogue.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "support/ScratchDir.h"

using namespace rs;

namespace {

// Points the asset directory somewhere else for one test.
class AssetDirScope {
 public:
  // The initialiser saves the old directory before the body replaces it. No Reload is needed here,
  // because the catalogue notices a changed directory by itself, as the last test checks.
  explicit AssetDirScope(const std::string& dir) : previous_(Paths::AssetDir()) { Paths::SetAssetDir(dir); }
  // The directory goes back before the reload, so that sounds from the scratch tree do not remain
  // for the next test.
  ~AssetDirScope() {
    Paths::SetAssetDir(previous_);
    AudioCatalogue::Reload();
  }

 private:
  std::string previous_;
};

// The folder must exist already, as opening the stream does not create it. Binary mode keeps the
// bytes of the WAV data as they are.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A 16-bit PCM WAV file of `frames` frames of a constant value per channel.
std::string Wav(int channels, int rate, std::vector<int16_t> samples) {
  std::string s;
  // WAV numbers are little-endian, so the lowest byte goes first: 0x12345678 is written as 78 56
  // 34 12.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 255); };
  auto u16 = [&](uint16_t v) { s += static_cast<char>(v & 255); s += static_cast<char>(v >> 8); };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  // The size after "RIFF" counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8
  // of the data chunk's header make 36, plus the samples. Four mono samples take 8 bytes, so the
  // size is 44.
  s += "RIFF"; u32(36 + dataBytes); s += "WAVEfmt "; u32(16);
  // Format 1 is plain PCM. For 22050 Hz mono the fields that follow come to 44100 bytes a second,
  // 2 bytes a frame and 16 bits a sample.
  u16(1); u16(static_cast<uint16_t>(channels)); u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2)); u16(static_cast<uint16_t>(channels * 2)); u16(16);
  s += "data"; u32(dataBytes);
  // Samples are written in the order given, so a stereo caller lists them in turn: left, right,
  // left, right.
  for (int16_t v : samples) u16(static_cast<uint16_t>(v));
  return s;
}

// Runs the catalogue on a scratch asset tree and collects the error lines it logs. Tests write the
// description or WAV files first and then ask for sounds.
class AudioCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.In("audio"));
    // The sink holds `this` and writes to `logged_`, so it has to be removed in TearDown, before
    // the fixture is destroyed.
    token_ = Log::AddSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) logged_.emplace_back(line);
    });
  }
  void TearDown() override { Log::RemoveSink(token_); }
  // Only writes the file. A test that has already loaded sounds from this tree must call Reload
  // before the new text counts.
  void Sounds(const std::string& json) { WriteFile(dir_.In("audio/sounds.json"), json); }

  test::ScratchDir dir_;
  // Must come after `dir_`, whose path it needs when it is built. Destruction runs the other way,
  // so the old asset directory is restored before the scratch one goes.
  AssetDirScope assets_{dir_.Path()};
  std::vector<std::string> logged_;
  int token_ = 0;
};

}  // namespace

// Uses no fixture, so the asset directory is the one the program was set up with and the real
// sounds are checked.
TEST(AudioCatalogueShipped, HasEverySoundTheGamePlaysWithoutClicks) {
  AudioCatalogue::Reload();
  // The message is evaluated only if the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(AudioCatalogue::errors().empty()) << AudioCatalogue::errors().front();
  for (const char* name : {"Pop", "Pop_2", "Pop_3", "Pop_5", "SkinBoxOpen", "Special & Powerup (21)", "Shot", "Hit",
                           "Coin", "Break", "Gate", "Click", "Success", "Fail"}) {
    SCOPED_TRACE(name);
    auto clip = AudioCatalogue::Find(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_GT(clip->length(), 0.01f);
    EXPECT_LT(clip->length(), 1.0f);  // feedback sounds stay short
    const auto s = clip->samples();
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    // Starts and ends at silence, and the first and last millisecond stay quiet: no click.
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_NEAR(s.back(), 0.0f, 1e-3f);
    for (size_t i = 0; i < 10; ++i) {
      EXPECT_LT(std::fabs(s[i]), 0.05f) << "sample " << i;
      // Counts back from the last sample, which is i = 0. The limit is tighter than at the start,
      // as a sound should have faded away by then while its attack may already be rising.
      EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.01f) << "sample " << i << " from the end";
    }
  }
  EXPECT_EQ(AudioCatalogue::Find("pop"), nullptr);  // exact letters
  EXPECT_EQ(AudioCatalogue::Find("Nope"), nullptr);
}

// Three sounds cover the main shapes of a description: a single tone, a run of notes, and layers
// that start at different times.
TEST_F(AudioCatalogueTest, SynthesisedClipFollowsItsDescription) {
  Sounds(R"({"sounds": [
    {"name": "Beep", "frequency": 1000, "duration": 0.2, "attack": 0.01, "decay": 0.05, "volume": 0.5},
    {"name": "Arp", "waveform": "square", "frequency": [440, 460], "duration": 0.1, "notes": [0, 4, 7],
     "noteInterval": 0.05, "partials": [{"ratio": 2, "gain": 0.2}]},
    {"name": "Layered", "volume": 1, "layers": [
      {"waveform": "noise", "frequency": [4000, 300], "duration": 0.1},
      {"waveform": "triangle", "frequency": 200, "duration": 0.3, "start": 0.05, "gain": 0.5}]}]})");

  auto beep = AudioCatalogue::Find("Beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->frames(), 8820u);  // 0.2 s at 44.1 kHz, told before the samples are made
  EXPECT_FLOAT_EQ(beep->length(), 0.2f);
  const auto s = beep->samples();
  EXPECT_EQ(s.size(), beep->frames());
  // A second request must return the same buffer and not synthesise the sound again.
  EXPECT_EQ(beep->samples().data(), s.data()) << "made once";
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  EXPECT_FLOAT_EQ(peak, 0.5f);  // the loudest sample is the volume
  // 1 kHz: 200 periods, so 400 sign changes give or take the edges.
  int crossings = 0;
  // The comparison adds 1 where neighbours differ in sign. Zero counts as positive, so a sample
  // exactly on the axis does not add a crossing of its own.
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  EXPECT_NEAR(crossings, 400, 3);
  // The attack rises over its 10 ms: quiet at 1 ms, full by 12 ms.
  float early = 0, body = 0;
  // 44 samples are about 1 ms. A straight 10 ms ramp would already pass 5% of the volume here, so
  // the limit asks for a gentler start.
  for (size_t i = 0; i < 44; ++i) early = std::max(early, std::fabs(s[i]));
  // Sample 530 lies at 12 ms, just after the attack, and sample 1000 at about 23 ms. The decay
  // must hardly have begun to show in that stretch.
  for (size_t i = 530; i < 1000; ++i) body = std::max(body, std::fabs(s[i]));
  EXPECT_LT(early, 0.05f * 0.5f);
  EXPECT_GT(body, 0.95f * 0.5f);

  auto arp = AudioCatalogue::Find("Arp");
  ASSERT_NE(arp, nullptr);
  // Notes start 0.05 s apart, so the third begins at 0.1 s and lasts 0.1 s, which makes 0.2 s in
  // all.
  EXPECT_NEAR(arp->length(), 0.05f * 2 + 0.1f, 1e-4f);
  auto layered = AudioCatalogue::Find("Layered");
  ASSERT_NE(layered, nullptr);
  // The longest reach decides: the second layer starts at 0.05 s and lasts 0.3 s, while the first
  // ends at 0.1 s.
  EXPECT_NEAR(layered->length(), 0.35f, 1e-4f);
  EXPECT_EQ(layered->samples().front(), 0.0f);
  EXPECT_NEAR(layered->samples().back(), 0.0f, 1e-4f);
  // Noise repeats: loading again gives the same samples.
  const std::vector<float> first(layered->samples().begin(), layered->samples().end());
  AudioCatalogue::Reload();
  auto again = AudioCatalogue::Find("Layered");
  // With both ends given, std::equal compares the lengths as well, so a shorter or longer clip
  // fails too.
  EXPECT_TRUE(std::equal(first.begin(), first.end(), again->samples().begin(), again->samples().end()));
  EXPECT_TRUE(logged_.empty());
}

// The entry under test sits between two good ones. Both must still load, which shows that a bad
// entry neither stops the reading nor spoils its neighbours.
TEST_F(AudioCatalogueTest, BadEntryIsReportedWithFileAndEntryAndTheRestLoads) {
  struct Case {
    const char* entry;
    const char* expected;  // in the error line, after the file name
  };
  // The bad entry is always /sounds/1, after "Good" at 0. Some limits apply to a combination of
  // fields: 15000 Hz raised by 12 semitones doubles to 30000 Hz, and four notes 3 s apart lasting
  // 4 s each end at 9 + 4 = 13 s.
  const Case cases[] = {
      {R"({"name": "Bad", "waveform": "saw"})", "/sounds/1/waveform: expected one of sine, square, triangle, noise"},
      {R"({"name": "Bad", "duration": -1})", "/sounds/1/duration: a tone lasts 0.01 to 10 seconds, not -1"},
      {R"({"name": "Bad", "duration": "long"})", "/sounds/1/duration: expected a number"},
      {R"({"name": "Bad", "speed": 2})", "/sounds/1/speed: unknown field \"speed\""},
      {R"({"name": "Bad", "volume": 1.5})", "/sounds/1/volume: volume must be above 0 and at most 1"},
      {R"({"name": "Bad", "frequency": [440]})", "/sounds/1/frequency: expected a frequency in hertz or [start, end]"},
      {R"({"name": "Bad", "frequency": 15000, "notes": [12]})", "/sounds/1/frequency: frequencies must be above 0"},
      {R"({"name": "Bad", "duration": 0.1, "attack": 0.2})", "/sounds/1/attack: attack 0.2 must be 0 to the duration"},
      {R"({"name": "Bad", "waveform": "noise", "partials": [{"ratio": 2}]})",
       "/sounds/1/partials: noise has no partials"},
      {R"({"name": "Bad", "partials": [{"ratio": 0}]})", "/sounds/1/partials/0/ratio: ratio must be 0.01 to 32"},
      {R"({"name": "Bad", "notes": [0, 99]})", "/sounds/1/notes/1: a note is -48 to 48 semitones"},
      {R"({"name": "Bad", "duration": 0.2, "layers": [{"duration": 0.1}]})",
       "/sounds/1/duration: a sound with layers describes its tones in the layers"},
      {R"({"name": "Bad", "layers": [{"duration": 0.1}, {"gain": 9}]})",
       "/sounds/1/layers/1/gain: gain must be 0 to 4"},
      {R"({"name": "Bad", "duration": 4, "notes": [0, 1, 2, 3], "noteInterval": 3})", "/sounds/1: the tone ends 13"},
      {R"({"volume": 0.5})", "/sounds/1/name: a sound needs a name"},
      {R"({"name": "Good"})", "/sounds/1/name: a second sound named \"Good\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Sounds(std::string(R"({"sounds": [{"name": "Good"}, )") + c.entry + R"(, {"name": "After"}]})");
    AudioCatalogue::Reload();
    // Emptied after Reload, yet it must hold the errors again by the end of the case. Reload
    // therefore just marks the sounds as stale, and the Find below does the reading and logging.
    logged_.clear();
    EXPECT_NE(AudioCatalogue::Find("Good"), nullptr);
    EXPECT_NE(AudioCatalogue::Find("After"), nullptr);
    EXPECT_EQ(AudioCatalogue::Find("Bad"), nullptr);
    const auto errors = AudioCatalogue::errors();
    ASSERT_EQ(errors.size(), 1u);
    const std::string file = dir_.In("audio/sounds.json");
    // rfind with position 0 can match at the very start only, so this checks that the line begins
    // with the file's path.
    EXPECT_EQ(errors[0].rfind(file + ": ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    // The last two cases have no sound named "Bad": one lacks a name and the other repeats "Good",
    // so the suffix is not expected there.
    const bool named = std::string(c.entry).find("\"name\": \"Bad\"") != std::string::npos;
    if (named) {
      EXPECT_NE(errors[0].find("(sound \"Bad\")"), std::string::npos) << errors[0];
    }
    EXPECT_EQ(logged_, errors);  // each problem is logged once, as an error
  }
}

// A file that cannot be used as a whole gives one error, while a folder without the file is an
// ordinary state with no sounds and no errors.
TEST_F(AudioCatalogueTest, BadFileIsOneErrorAndMissingFileIsNone) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"{\"sounds\": [", "not valid JSON"},
      {"[1, 2]", "expected an object with a \"sounds\" array"},
      {R"({"sound": []})", "expected an object with a \"sounds\" array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Sounds(c.text);
    AudioCatalogue::Reload();
    const auto errors = AudioCatalogue::errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(dir_.In("audio/sounds.json") + ": " + c.expected), std::string::npos) << errors[0];
  }
  // The audio folder itself stays, so this is the case of a missing file and not of a missing
  // folder.
  std::filesystem::remove(dir_.In("audio/sounds.json"));
  AudioCatalogue::Reload();
  EXPECT_TRUE(AudioCatalogue::Names().empty());
  EXPECT_TRUE(AudioCatalogue::errors().empty());
}

// A WAV file is known by its file name without the extension. Pop exists in both forms, and its
// rate of 22050 shows that the WAV won, as synthesised sounds have 44100.
TEST_F(AudioCatalogueTest, WavFilesJoinAndReplaceSynthesisedSounds) {
  Sounds(R"({"sounds": [{"name": "Pop"}, {"name": "Beep"}]})");
  // Samples are scaled by 32768, so 16384 becomes 0.5.
  WriteFile(dir_.In("audio/Pop.wav"), Wav(1, 22050, {0, 16384, -16384, 0}));
  // Two stereo frames: 1000 and 3000 average to 2000, and two samples of -32768 give exactly -1.
  // Adding the channels in 16 bits would overflow on the second frame.
  WriteFile(dir_.In("audio/Door.wav"), Wav(2, 44100, {1000, 3000, -32768, -32768}));
  // Has the RIFF and WAVE marks but no format chunk after them, so it gets past the first check
  // and fails on the next.
  WriteFile(dir_.In("audio/Broken.wav"), "RIFF....WAVEjunk");
  auto pop = AudioCatalogue::Find("Pop");
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->sampleRate(), 22050);
  EXPECT_EQ(pop->frames(), 4u);
  EXPECT_FLOAT_EQ(pop->samples()[1], 0.5f);
  auto door = AudioCatalogue::Find("Door");
  ASSERT_NE(door, nullptr);
  ASSERT_EQ(door->frames(), 2u);  // stereo mixed down to mono
  EXPECT_FLOAT_EQ(door->samples()[0], 2000.0f / 32768.0f);
  EXPECT_FLOAT_EQ(door->samples()[1], -1.0f);
  EXPECT_NE(AudioCatalogue::Find("Beep"), nullptr);
  EXPECT_EQ(AudioCatalogue::Find("Broken"), nullptr);
  ASSERT_EQ(AudioCatalogue::errors().size(), 1u);
  EXPECT_EQ(AudioCatalogue::errors()[0], dir_.In("audio/Broken.wav") + ": no format chunk");
}

TEST_F(AudioCatalogueTest, LoadsAgainWhenTheAssetDirectoryChanges) {
  Sounds(R"({"sounds": [{"name": "First"}]})");
  EXPECT_NE(AudioCatalogue::Find("First"), nullptr);
  // A clip made in code joins the ones from the file and is listed with them.
  AudioCatalogue::Add(std::make_shared<AudioClip>("Made", std::vector<float>(10, 0.0f)));
  EXPECT_EQ(AudioCatalogue::Names(), (std::vector<std::string>{"First", "Made"}));

  test::ScratchDir other;
  std::filesystem::create_directories(other.In("audio"));
  WriteFile(other.In("audio/sounds.json"), R"({"sounds": [{"name": "Second"}]})");
  // Switches directory without a Reload, so the next Find has to notice the change. Declared after
  // `other`, it is undone first, which returns to the fixture's tree while both directories still
  // exist.
  AssetDirScope scope(other.Path());
  EXPECT_EQ(AudioCatalogue::Find("First"), nullptr);
  EXPECT_NE(AudioCatalogue::Find("Second"), nullptr);
}
