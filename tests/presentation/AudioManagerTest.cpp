// Sounds by name and index through the pool of sources: the sound setting, the
// missing-name line, frame-driven delays and the times sources come back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioCatalogue.h"
#include "platform/audio/AudioClip.h"
#include "platform/backends/null/NullAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "presentation/AudioManager.h"
#include "presentation/DataManager.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

using namespace rs;

namespace {

// Builds a clip of known length from constant samples: the count is seconds times the sample rate,
// so 0.5 s takes half a second's worth. The tests depend on these lengths to predict when a source
// returns.
std::shared_ptr<const AudioClip> Tone(const std::string& name, float seconds) {
  return std::make_shared<AudioClip>(
      name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kDefaultSampleRate), 0.1f));
}

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    AudioCatalogue::Add(Tone("Half", 0.5f));
    AudioCatalogue::Add(Tone("Quarter", 0.25f));
    GameObject* camera = tw.world().CreateObject("Main Camera");
    camera->transform().SetPosition(kListenerAt);
    camera->AddComponent<AudioListener>();
    manager = tw.Spawn<AudioManager>("Managers");
    // The order matters, because some tests play by index: 0 is Half, 1 is Quarter and 2 is Pop_2.
    manager->audios = {AudioClipRef::Find("Half"), AudioClipRef::Find("Quarter"), AudioClipRef::Find("Pop_2")};
    manager->_audioSrc = TemplateRef("prefabs/AudioSource");
    // Kept small so that a few sounds are enough to go past the maximum.
    manager->_defaultPoolSize = 2;
    manager->_maxPoolSize = 2;
    // Init comes after the list, the template and the pool sizes are filled in, and the log sink
    // after Init, so setup lines never reach a test.
    manager->Init();
    logToken = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~AudioManagerTest() override {
    Log::RemoveSink(logToken);
    // The device is installed globally, so it is taken out again before the next test.
    Audio::Install(nullptr);
  }

  int Idle() const { return manager->_sourcePool->countInactive(); }
  int InUse() const { return manager->_sourcePool->countActive(); }
  // Sources are made as children of the manager, so this also shows whether surplus objects were
  // really destroyed and not just dropped from the pool's count.
  int SourceObjects() const { return manager->transform().childCount(); }

  // Away from the origin, so a source left at a default position can't pass for one placed at the
  // listener.
  static constexpr Vector3 kListenerAt{0, 8, -12};
  test::TestWorld tw;
  NullAudioDevice& device = Audio::InstallNull();
  AudioManager* manager = nullptr;
  std::vector<std::string> lines;
  int logToken = 0;
};

TEST_F(AudioManagerTest, TheSoundSettingAndMissingNames) {
  const struct {
    int audio;
    const char* name;
    int plays;
    std::vector<std::string> log;
  } cases[] = {
      {0, "Pop_2", 0, {}},
      {0, "Nope", 0, {}},  // sound off: not even the missing name is logged
      {1, "Nope", 0, {"Audio Name:Nope is not in the list!"}},
      {1, "pop_2", 0, {"Audio Name:pop_2 is not in the list!"}},  // exact letters
      {1, "Pop_2", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new device for each case starts its count at zero, so one case's play can't be counted in
    // the next.
    NullAudioDevice& fresh = Audio::InstallNull();
    lines.clear();
    Prefs::SetInt("Audio", c.audio);
    manager->Play(c.name, 0, 1, 1);
    // Even with no delay a sound starts a frame after the request, so checking at once would prove
    // nothing.
    tw.Frames(2);
    EXPECT_EQ(fresh.playsRequested(), c.plays);
    EXPECT_EQ(lines, c.log);
  }
}

// Two requests in one frame must not share a source, or the second pitch and volume would
// overwrite the first. A 0.5 s clip holds its source for 0.5 x 1.1 = 0.55 s, or 33 frames.
TEST_F(AudioManagerTest, TwoSoundsInOneFrameTakeTwoSourcesUntilLengthTimesOnePointOne) {
  manager->Play("Half", 0, 0.4f, 0.8f);
  manager->Play("Half", 0, 1, 1.2f);
  tw.Frames(1);
  ASSERT_EQ(device.playsRequested(), 2);
  const auto plays = device.recentPlays();
  EXPECT_EQ(plays[0].clip, "Half");
  EXPECT_FLOAT_EQ(plays[0].params.volume, 0.4f);
  EXPECT_FLOAT_EQ(plays[0].params.pitch, 0.8f);
  EXPECT_FLOAT_EQ(plays[1].params.pitch, 1.2f);
  EXPECT_EQ(InUse(), 2);
  EXPECT_EQ(SourceObjects(), 2);
  for (Transform* child : manager->transform().children()) ExpectNear(child->position(), kListenerAt, 1e-5f);

  tw.Frames(32);  // 0.533 s: the clip is over, but sources at the listener are kept × 1.1
  EXPECT_EQ(InUse(), 2);
  tw.Frames(2);   // 0.567 s
  EXPECT_EQ(InUse(), 0);
  EXPECT_EQ(Idle(), 2);
  for (Transform* child : manager->transform().children()) {
    auto* source = child->gameObject().GetComponent<AudioSource>();
    // A returned source is reset, so the 0.8 and 1.2 pitches don't leak into its next sound. Its
    // object stays active while idle.
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_EQ(source->pitch(), 1.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_TRUE(child->gameObject().activeSelf());
  }

  manager->Play("Quarter", 0, 1, 1);
  tw.Frames(1);
  EXPECT_EQ(device.playsRequested(), 3);
  EXPECT_EQ(InUse(), 1);
  EXPECT_EQ(manager->_sourcePool->countAll(), 2);  // reused, not made
  EXPECT_EQ(SourceObjects(), 2);
}

TEST_F(AudioManagerTest, ReturnsBeyondTheMaximumDestroyTheExtraSources) {
  for (int i = 0; i < 4; ++i) manager->Play("Quarter", 0, 1, 1);
  tw.Frames(1);
  EXPECT_EQ(InUse(), 4);  // no upper limit on sources in use
  EXPECT_EQ(SourceObjects(), 4);
  // Quarter holds its source for 0.25 x 1.1 = 0.275 s, so all four have come back by now. Two fill
  // the pool to its maximum and the other two are destroyed.
  tw.Seconds(0.4f);
  EXPECT_EQ(Idle(), 2);
  EXPECT_EQ(manager->_sourcePool->countAll(), 2);
  EXPECT_EQ(SourceObjects(), 2);
}

// Asks for sounds from its Update, which runs before the manager's in the same frame.
class Caller : public Component {
 public:
  void Update() override {
    // Matching one exact frame number makes the request happen once, and the null check covers
    // frames before the test sets the manager.
    if (manager && Time::frameCount() == askInFrame) {
      manager->Play("Quarter", 0, 1, 1);
      manager->Play("Half", 0.25f, 1, 1);
    }
  }
  AudioManager* manager = nullptr;
  uint64_t askInFrame = 0;
};

TEST_F(AudioManagerTest, DelaysWaitOnTheGameClockAndAtLeastOneFrame) {
  auto* caller = tw.Spawn<Caller>("Caller");
  // Spawned after the caller so that its Update comes later in the same frame. That is the hard
  // case for a zero delay, which could otherwise be served in the frame it was asked for.
  AudioManager* later = tw.Spawn<AudioManager>("Later Managers");
  later->audios = manager->audios;
  later->Init();
  tw.Frames(1);
  caller->manager = later;
  caller->askInFrame = Time::frameCount() + 1;
  tw.Frames(1);
  EXPECT_EQ(device.playsRequested(), 0);  // a delay of 0 still waits for the next frame
  tw.Frames(1);
  EXPECT_EQ(device.playsRequested(), 1);
  // With the frame before, 14 frames have passed since the request. The delay of 0.25 s is 15
  // frames, so the second sound is still waiting; two more frames take it past.
  tw.Frames(13);  // 0.233 s after the request
  EXPECT_EQ(device.playsRequested(), 1);
  tw.Frames(2);   // 0.267 s
  EXPECT_EQ(device.playsRequested(), 2);
  EXPECT_EQ(device.recentPlays()[1].clip, "Half");
}

TEST_F(AudioManagerTest, SoundsAtAPointArePlacedThereAndComeBackAfterExactlyTheLength) {
  // Covers both ways to ask at a point, by name and by index. Index 0 is Half too, so all three
  // sounds have the same length and differ only in how long their source is held.
  manager->Play("Half", Vector3{3, 0, 9}, 0, 1, 1);
  manager->Play(0, Vector3{-3, 0, 9}, 0, 1, 1);
  manager->Play(0, 0, 1, 1);  // at the listener, for comparison
  tw.Frames(1);
  ASSERT_EQ(SourceObjects(), 3);
  const auto& sources = manager->transform().children();
  ExpectNear(sources[0]->position(), (Vector3{3, 0, 9}), 1e-5f);
  ExpectNear(sources[1]->position(), (Vector3{-3, 0, 9}), 1e-5f);
  ExpectNear(sources[2]->position(), kListenerAt, 1e-5f);
  tw.Frames(32);  // 0.533 s: past 0.5, short of 0.55
  EXPECT_EQ(Idle(), 2);
  EXPECT_EQ(InUse(), 1);
}

TEST_F(AudioManagerTest, IndexesAddressTheListAndAnIndexOutsideItIsLogged) {
  manager->Play(1, 0, 1, 1);
  tw.Frames(1);
  ASSERT_EQ(device.playsRequested(), 1);
  EXPECT_EQ(device.recentPlays()[0].clip, "Quarter");
  // Just past the last of three entries, and just below the first.
  for (int index : {3, -1}) {
    lines.clear();
    manager->Play(index, 0, 1, 1);
    tw.Frames(1);
    EXPECT_EQ(device.playsRequested(), 1);
    ASSERT_EQ(lines.size(), 1u) << index;
    // Looks for a part of the line only, so the rest of the wording may change.
    EXPECT_NE(lines[0].find("no sound at index " + std::to_string(index)), std::string::npos) << lines[0];
  }
}

TEST_F(AudioManagerTest, PutAudioSourceBackWaitsItsDelay) {
  manager->Play("Half", 0, 1, 1);
  // The source is handed out only when the sound starts, so a frame has to pass before there is a
  // child to fetch.
  tw.Frames(1);
  AudioSource* source = manager->transform().GetChild(0)->gameObject().GetComponent<AudioSource>();
  // Left alone, the source would be held for 0.55 s. The 0.1 s asked for here is 6 frames, so it
  // is still out after 5 and back after 7.
  manager->PutAudioSourceBack(source, 0.1f);
  tw.Frames(5);  // 0.083 s
  EXPECT_EQ(Idle(), 0);
  tw.Frames(2);
  EXPECT_EQ(Idle(), 1);
}

}  // namespace
