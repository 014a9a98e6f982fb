// AudioSource: when it counts as playing (pitch, delay, one-shots, stop, disable),
// what it asks the device for, and its fields in a template file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/audio/AudioCatalogue.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/backends/null/NullAudioDevice.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

// Plays an AudioSource on a spawned object and checks both sides: what the source says of itself,
// and which voices and parameters reached the null device. Each fixture test gets a fresh world
// and a fresh device, installed before the source is spawned. Time moves by running frames of that
// world, at 60 a second, so the expected ends are frame counts. The last test does without the
// fixture and loads its sources from prefab files.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w_.Frames(1);
    source_ = w_.Spawn<AudioSource>("Speaker");
    source_->SetClip(clip_);
  }

  test::TestWorld w_;
  NullAudioDevice& device_ = Audio::InstallNull();
  std::shared_ptr<AudioClip> clip_ =
      std::make_shared<AudioClip>("Half", std::vector<float>(22050, 0.0f));  // 0.5 s
  AudioSource* source_ = nullptr;
};

}  // namespace

// The 0.5 s clip takes 30 frames at pitch 1, 15 at pitch 2 and 60 at pitch 0.5. Each case looks
// one frame before the end and one frame after it, which leaves the boundary frame itself open.
TEST_F(AudioSourceTest, PlaysForTheClipLengthOverPitch) {
  const struct {
    float pitch;
    int framesStillPlaying;  // at 60 frames a second
  } cases[] = {{1, 29}, {2, 14}, {0.5f, 59}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    source_->SetPitch(c.pitch);
    EXPECT_FALSE(source_->isPlaying());
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    w_.Frames(c.framesStillPlaying);
    EXPECT_TRUE(source_->isPlaying());
    w_.Frames(2);
    EXPECT_FALSE(source_->isPlaying());
  }
  const auto plays = device_.recentPlays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[1].clip, "Half");
  EXPECT_EQ(plays[1].params.pitch, 2.0f);
}

// The 0.5 s delay plus the 0.5 s clip make 60 frames. The probes fall on frame 15 (waiting), 45
// (sounding) and 61 (over).
TEST_F(AudioSourceTest, PlayDelayedCountsAsPlayingDuringTheWait) {
  source_->SetVolume(0.4f);
  source_->PlayDelayed(0.5f);
  EXPECT_TRUE(source_->isPlaying());
  w_.Frames(15);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(device_.voicesSounding(), 0);  // still waiting
  w_.Frames(30);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(device_.voicesSounding(), 1);
  w_.Frames(16);  // 1.017 s: delay and clip are over
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(device_.recentPlays().back().params.volume, 0.4f);
  EXPECT_EQ(device_.recentPlays().back().params.delay, 0.5f);
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEndsEverything) {
  source_->Play();
  w_.Frames(20);
  source_->Play();  // restarts: one voice, playing for a full length again
  EXPECT_EQ(device_.voicesInUse(), 1);
  // Now 40 frames after the first Play, past its 30, but only 20 after the second, so a source
  // still playing proves the restart.
  w_.Frames(20);
  EXPECT_TRUE(source_->isPlaying());

  auto shortClip = std::make_shared<AudioClip>("Tick", std::vector<float>(4410, 0.0f));  // 0.1 s
  source_->PlayOneShot(shortClip, 0.5f);
  source_->PlayOneShot(shortClip, 0.5f);
  EXPECT_EQ(device_.voicesInUse(), 3);  // one-shots overlap the clip and each other
  EXPECT_EQ(device_.recentPlays().back().params.volume, 0.5f);
  // Stop reaches the one-shots as well as the clip, so no voice is left.
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(device_.voicesInUse(), 0);
}

TEST_F(AudioSourceTest, OneShotAloneKeepsTheSourcePlaying) {
  // With no clip of its own, the source can count as playing only through the one-shot.
  source_->SetClip(nullptr);
  source_->SetPitch(2);
  source_->SetVolume(0.5f);
  // The device is asked for source volume times one-shot scale, 0.5 * 0.6 = 0.3. The scale stays
  // with the voice, so raising the source to 1 later gives 1 * 0.6 = 0.6.
  source_->PlayOneShot(clip_, 0.6f);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_FLOAT_EQ(device_.recentPlays().back().params.volume, 0.3f);
  source_->SetVolume(1);  // reaches the voice under way, scaled
  EXPECT_FLOAT_EQ(device_.Find(device_.recentPlays().back().id)->volume, 0.6f);
  w_.Frames(16);  // 0.25 s at pitch 2
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedAndDisablingStops) {
  source_->SetLoop(true);
  source_->Play();
  // Six clip lengths, so only the loop can keep it playing.
  w_.Seconds(3);
  EXPECT_TRUE(source_->isPlaying());
  source_->gameObject().SetActive(false);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(device_.voicesInUse(), 0);
}

TEST_F(AudioSourceTest, MissingClipPlaysNothingAndSaysSo) {
  std::vector<std::string> errors;
  const int token = Log::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  source_->SetClipName("No Such Sound");
  // Setting the unknown name and playing it log one error between them, and no request reaches the
  // device.
  source_->Play();
  source_->PlayOneShot(nullptr);
  Log::RemoveSink(token);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(device_.playsRequested(), 0);
  EXPECT_EQ(errors, (std::vector<std::string>{"AudioSource on Speaker: no clip named No Such Sound",
                                              "AudioSource on Speaker: PlayOneShot without a clip"}));
}

TEST(AudioSourceFile, FieldsLoadAndPlayOnAwakePlaysTheCatalogueClip) {
  test::ScratchDir assets;
  std::filesystem::create_directories(assets.In("audio"));
  std::filesystem::create_directories(assets.In("prefabs"));
  std::ofstream(assets.In("audio/sounds.json")) << R"({"sounds": [{"name": "Hum", "duration": 0.5}]})";
  std::ofstream(assets.In("prefabs/Speaker.json")) << R"({"components": [{"type": "AudioSource", "fields":
      {"clip": "Hum", "volume": 0.25, "pitch": 0.5, "loop": false, "playOnAwake": true}}]})";
  std::ofstream(assets.In("prefabs/Quiet.json")) << R"({"components": [{"type": "AudioSource", "fields":
      {"clip": "Hum", "playOnAwake": false}}]})";

  test::TestWorld w;
  NullAudioDevice& device = Audio::InstallNull();
  // Has to come before Instantiate, which needs the prefab file and the catalogue behind its clip
  // name.
  w.UseAssets(assets.Path());
  GameObject* speaker = w.Instantiate("prefabs/Speaker");
  ASSERT_NE(speaker, nullptr);
  auto* source = speaker->GetComponent<AudioSource>();
  EXPECT_EQ(source->clipName(), "Hum");
  // Equal pointers: the source holds the catalogue's own clip, not a second one.
  EXPECT_EQ(source->clip(), AudioCatalogue::Find("Hum"));
  EXPECT_TRUE(source->isPlaying());
  ASSERT_EQ(device.recentPlays().size(), 1u);
  EXPECT_EQ(device.recentPlays()[0].clip, "Hum");
  EXPECT_EQ(device.recentPlays()[0].params.volume, 0.25f);
  EXPECT_EQ(device.recentPlays()[0].params.pitch, 0.5f);
  w.Seconds(0.95f);
  EXPECT_TRUE(source->isPlaying());  // 1 s at half speed
  w.Seconds(0.1f);
  EXPECT_FALSE(source->isPlaying());

  GameObject* quiet = w.Instantiate("prefabs/Quiet");
  ASSERT_NE(quiet, nullptr);
  EXPECT_FALSE(quiet->GetComponent<AudioSource>()->isPlaying());
  // Still only the speaker's request, so the quiet source was never started, rather than started
  // and already over.
  EXPECT_EQ(device.playsRequested(), 1);
}
