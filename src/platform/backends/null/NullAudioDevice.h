#pragma once
// The audio device of headless runs and tests: plays nothing, but keeps exact
// voice accounting on the game clock, so that tests can see which sounds a
// piece of game code asked for, when they sound and how many overlap.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace rs {

class NullAudioDevice final : public AudioDevice {
 public:
  /// One voice as the device keeps it.
  struct Voice {
    VoiceId id = 0;
    std::string clip;     // the clip's name
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    double requestedAt = 0;
    double startsAt = 0;  // requestedAt + delay
    double endsAt = 0;    // startsAt + length / pitch (ignored when looping)
  };
  /// One Play call, as recorded.
  struct PlayRecord {
    VoiceId id = 0;
    std::string clip;
    VoiceParams params;  // as asked for, before clamping
    double requestedAt = 0;
  };
  /// How many Play calls recentPlays() remembers.
  static constexpr size_t kPlayHistory = 256;

  /// `clock` gives game seconds (empty: the current world's game clock).
  explicit NullAudioDevice(int voiceBudget = kDefaultVoiceBudget, std::function<double()> clock = {});

  VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetMasterVolume(float volume) override { master_ = ClampVolume(volume); }
  float masterVolume() const override { return master_; }
  int voicesInUse() const override;
  int voiceBudget() const override { return static_cast<int>(slots_.size()); }
  void Update() override;

  /// The voice with this id while it is in use (waiting or sounding), else nullptr.
  const Voice* Find(VoiceId voice) const;
  /// Voices sounding now (their delay has passed and they have not ended).
  int voicesSounding() const;
  /// Voices that have begun to sound since the device was made (a voice stopped
  /// or stolen while it waited never counts).
  int voicesStarted() const;
  /// Play calls since the device was made.
  int playsRequested() const { return requested_; }
  /// Voices taken over because the budget was full.
  int voicesStolen() const { return stolen_; }
  /// Most voices in use at once.
  int peakVoices() const { return peak_; }
  /// The last Play calls (at most kPlayHistory), oldest first.
  std::vector<PlayRecord> recentPlays() const;

 private:
  double Now() const;
  bool InUse(const Voice& v, double now) const;
  // Drops every voice when the clock went back: they belong to a world that is gone.
  void FollowClock(double now);
  // Frees a slot, counting its voice as started when it had begun to sound.
  void Release(Voice& v, double now);

  std::function<double()> clock_;
  std::vector<Voice> slots_;
  std::vector<uint64_t> order_;  // request serial of each slot, for stealing the oldest
  std::array<PlayRecord, kPlayHistory> history_;
  size_t historyNext_ = 0;
  size_t historyCount_ = 0;
  float master_ = 1;
  double lastNow_ = 0;
  int requested_ = 0;
  int finishedStarted_ = 0;  // voices released after they had begun to sound
  int stolen_ = 0;
  int peak_ = 0;
};

}  // namespace rs
