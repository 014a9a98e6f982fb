// Voice accounting of the null audio device (what tests of game sounds rely on)
// and the device seam: installing, ticking from the frame loop.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/backends/null/NullAudioDevice.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

// Drives the null audio device and checks which voices it counts as playing, waiting, stolen or
// ended. The fixture's device reads its clock from a plain number, so a test moves time by
// assigning it and then asks the device again. The last two tests use the installed device
// instead, ticked and timed by a test world. Clips are silence at 44100 samples a second, so 0.5 s
// is 22050 samples.
std::shared_ptr<AudioClip> ClipOf(const char* name, float seconds) {
  return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.0f));
}

// The device asks the lambda for the time, so a changed now_ shows at its next query. The budget
// of 4 voices is what the stealing test fills.
class AudioDeviceTest : public ::testing::Test {
 protected:
  NullAudioDevice device_{4, [this] { return now_; }};
  double now_ = 10;
  std::shared_ptr<AudioClip> pop_ = ClipOf("Pop", 0.5f);
};

}  // namespace

// Both voices start at 10, so a ends at 10 + 0.5 = 10.5 and b at 10 + 0.5 / 2 = 10.25. No Update
// runs in between: the queries themselves follow the clock.
TEST_F(AudioDeviceTest, VoicesOverlapAndEndAfterLengthOverPitch) {
  const VoiceId a = device_.Play(*pop_, {});
  const VoiceId b = device_.Play(*pop_, {.volume = 0.3f, .pitch = 2});
  EXPECT_NE(a, b);
  EXPECT_EQ(device_.voicesInUse(), 2);
  EXPECT_EQ(device_.Find(b)->volume, 0.3f);
  now_ = 10.24;
  EXPECT_TRUE(device_.IsPlaying(a));
  EXPECT_TRUE(device_.IsPlaying(b));
  now_ = 10.26;  // b lasts 0.25 s at pitch 2
  EXPECT_TRUE(device_.IsPlaying(a));
  EXPECT_FALSE(device_.IsPlaying(b));
  now_ = 10.51;
  EXPECT_FALSE(device_.IsPlaying(a));
  EXPECT_EQ(device_.voicesInUse(), 0);
  EXPECT_EQ(device_.voicesStarted(), 2);
  EXPECT_EQ(device_.peakVoices(), 2);
}

// The delay comes before the length: asked for at 10, the voice sounds from 11 to 11.5. It is in
// use from the request on, but counts as started only once the delay is over.
TEST_F(AudioDeviceTest, DelayedVoiceCountsAsPlayingWhileItWaits) {
  const VoiceId v = device_.Play(*pop_, {.delay = 1});
  EXPECT_TRUE(device_.IsPlaying(v));
  EXPECT_EQ(device_.voicesInUse(), 1);
  EXPECT_EQ(device_.voicesSounding(), 0);
  EXPECT_EQ(device_.voicesStarted(), 0);
  now_ = 11.2;
  EXPECT_EQ(device_.voicesSounding(), 1);
  EXPECT_EQ(device_.voicesStarted(), 1);
  now_ = 11.49;
  EXPECT_TRUE(device_.IsPlaying(v));
  now_ = 11.51;
  EXPECT_FALSE(device_.IsPlaying(v));

  // Stopped while it waits: it never started.
  const VoiceId w = device_.Play(*pop_, {.delay = 1});
  device_.Stop(w);
  EXPECT_FALSE(device_.IsPlaying(w));
  // Past 12.51, when w would have begun, so a count still at 1 shows that the stop cancelled it.
  now_ = 13;
  EXPECT_EQ(device_.voicesStarted(), 1);
}

TEST_F(AudioDeviceTest, StopAndLoop) {
  const VoiceId loop = device_.Play(*pop_, {.loop = true});
  const VoiceId once = device_.Play(*pop_, {});
  now_ = 100;
  EXPECT_TRUE(device_.IsPlaying(loop));
  EXPECT_FALSE(device_.IsPlaying(once));
  device_.Stop(loop);
  device_.Stop(loop);    // twice is harmless
  device_.Stop(12345);  // unknown too
  EXPECT_FALSE(device_.IsPlaying(loop));
  EXPECT_EQ(device_.voicesInUse(), 0);
  EXPECT_EQ(device_.voicesStarted(), 2);
}

TEST_F(AudioDeviceTest, FullBudgetStealsTheOldestVoice) {
  std::vector<VoiceId> v;
  for (int i = 0; i < 4; ++i) {
    v.push_back(device_.Play(*pop_, {}));
    // Distinct start times make v[0] the oldest, and the steps are small enough that no 0.5 s clip
    // ends by itself here.
    now_ += 0.01;
  }
  device_.Stop(v[1]);  // a free place: nothing is stolen
  v.push_back(device_.Play(*pop_, {}));
  EXPECT_EQ(device_.voicesStolen(), 0);
  v.push_back(device_.Play(*pop_, {}));  // full: v[0], the oldest, goes
  EXPECT_EQ(device_.voicesStolen(), 1);
  EXPECT_FALSE(device_.IsPlaying(v[0]));
  for (size_t i : {2u, 3u, 4u, 5u}) EXPECT_TRUE(device_.IsPlaying(v[i])) << i;
  EXPECT_EQ(device_.voicesInUse(), 4);
  EXPECT_EQ(device_.peakVoices(), 4);
  EXPECT_EQ(device_.playsRequested(), 6);
}

TEST_F(AudioDeviceTest, ClampsPitchAndVolumeAndRecordsWhatWasAsked) {
  // Find shows the values in use, after clamping; recentPlays keeps the request as made, so its
  // pitch stays 0.
  const VoiceId v = device_.Play(*pop_, {.volume = 3, .pitch = 0});
  EXPECT_EQ(device_.Find(v)->volume, 1.0f);
  EXPECT_EQ(device_.Find(v)->pitch, AudioDevice::kMinPitch);  // 0 would never end
  device_.SetVolume(v, 0.25f);
  EXPECT_EQ(device_.Find(v)->volume, 0.25f);
  const auto plays = device_.recentPlays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].id, v);
  EXPECT_EQ(plays[0].clip, "Pop");
  EXPECT_EQ(plays[0].params.pitch, 0.0f);
  EXPECT_EQ(plays[0].requestedAt, 10);

  // Five more plays than the history holds push out the first, "Pop", so the oldest entry left is
  // a "Hit".
  for (size_t i = 0; i < NullAudioDevice::kPlayHistory + 5; ++i) device_.Play(*ClipOf("Hit", 0.01f), {});
  EXPECT_EQ(device_.recentPlays().size(), NullAudioDevice::kPlayHistory);
  EXPECT_EQ(device_.recentPlays().front().clip, "Hit");
}

// Neither voice would be over by itself: one waits until 15, the other loops. The clock's step
// from 10 back to 0 is what ends them.
TEST_F(AudioDeviceTest, ClockGoingBackDropsTheOldWorldsVoices) {
  device_.Play(*pop_, {.delay = 5});
  device_.Play(*pop_, {.loop = true});
  now_ = 0;  // a new world
  device_.Update();
  EXPECT_EQ(device_.voicesInUse(), 0);
}

TEST(AudioSeam, NullDeviceUntilInstalledAndTheFrameLoopTicks) {
  // A device that counts its updates.
  struct CountingDevice final : AudioDevice {
    int* updates;
    explicit CountingDevice(int* u) : updates(u) {}
    VoiceId Play(const AudioClip&, const VoiceParams&) override { return NextVoiceId(); }
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    bool IsPlaying(VoiceId) const override { return false; }
    void SetMasterVolume(float) override {}
    float masterVolume() const override { return 1; }
    int voicesInUse() const override { return 0; }
    int voiceBudget() const override { return 1; }
    void Update() override { ++*updates; }
  };
  int updates = 0;
  Audio::Install(std::make_unique<CountingDevice>(&updates));
  EXPECT_EQ(Audio::Null(), nullptr);
  {
    test::TestWorld w;
    w.Frames(3);
  }
  EXPECT_EQ(updates, 3);

  // Takes the counting device out while updates still exists; left installed, it would write
  // through a dangling pointer in a later world's frames. Given null, Install puts a null device
  // with the default budget in its place.
  Audio::Install(nullptr);
  ASSERT_NE(Audio::Null(), nullptr);
  EXPECT_EQ(Audio::Device().voiceBudget(), AudioDevice::kDefaultVoiceBudget);
  NullAudioDevice& fresh = Audio::InstallNull();
  EXPECT_EQ(Audio::Null(), &fresh);
  EXPECT_EQ(fresh.playsRequested(), 0);
}

TEST(AudioSeam, NullDeviceFollowsTheGameClockOfTheWorld) {
  test::TestWorld w;
  NullAudioDevice& device = Audio::InstallNull();
  auto clip = ClipOf("Pop", 0.5f);
  w.Frames(1);
  // Ends at 0.25 + 0.5 = 0.75 s, between the probes at 0.7 and 0.8.
  const VoiceId v = device.Play(*clip, {.delay = 0.25f});
  w.Seconds(0.7f);
  EXPECT_TRUE(device.IsPlaying(v));
  w.Seconds(0.1f);
  EXPECT_FALSE(device.IsPlaying(v));
  // The time scale slows game time, and the voice with it.
  Time::SetTimeScale(0.5f);
  // At half speed the 0.5 s clip takes 1 s, between the probes at 0.9 and 1.1.
  const VoiceId slow = device.Play(*clip, {});
  w.Seconds(0.9f);
  EXPECT_TRUE(device.IsPlaying(slow));
  w.Seconds(0.2f);
  EXPECT_FALSE(device.IsPlaying(slow));
  // The scale is static state, so it is put back for the tests that follow.
  Time::SetTimeScale(1);
}
