#pragma once
// The window program's audio device on SDL_mixer. Each voice has its own mixer
// channel (the voice budget is the channel count). A clip is converted to the
// output format once per pitch step (pitch is done by resampling) and the
// converted copies are kept in a small cache; delayed voices wait on the game
// clock and start in the first Update that finds them due.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"

struct Mix_Chunk;

namespace rs {

class SdlAudioDevice final : public AudioDevice {
 public:
  /// Opens the mixer on the default output (SDL's audio subsystem is started
  /// here when needed); nullptr with the reason in `error` when it cannot open.
  static std::unique_ptr<SdlAudioDevice> Open(std::string& error, int voiceBudget = kDefaultVoiceBudget);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetMasterVolume(float volume) override;
  float masterVolume() const override { return master_; }
  int voicesInUse() const override;
  int voiceBudget() const override { return static_cast<int>(voices_.size()); }
  void Update() override;

  /// Output rate and channel count the mixer runs at.
  int outputRate() const { return rate_; }
  int outputChannels() const { return channels_; }
  /// Converted clip copies held now.
  size_t cachedChunks() const { return cache_.size(); }

 private:
  struct Converted {
    Mix_Chunk* chunk = nullptr;
    size_t bytes = 0;
    uint64_t lastUse = 0;
    int users = 0;  // voices waiting on it or sounding it
  };
  enum class State { Free, Waiting, Sounding };
  struct Voice {
    VoiceId id = 0;
    State state = State::Free;
    double startsAt = 0;
    Converted* sound = nullptr;
    float volume = 1;
    bool loop = false;
  };

  SdlAudioDevice(int rate, uint16_t format, int channels, int voiceBudget, bool ownsSubsystem);
  Converted* Convert(const AudioClip& clip, float pitch);
  void EvictUnused();
  void Start(int channel);
  void Release(int channel);
  bool Sounding(int channel) const;
  int ChannelOf(VoiceId voice) const;
  void ApplyVolume(int channel);

  int rate_;
  uint16_t format_;
  int channels_;
  bool ownsSubsystem_;
  float master_ = 1;
  double lastNow_ = 0;
  uint64_t useCounter_ = 0;
  size_t cacheBytes_ = 0;
  std::vector<Voice> voices_;  // index = mixer channel
  std::unordered_map<uint64_t, Converted> cache_;
  std::vector<float> scratch_;
};

}  // namespace rs
