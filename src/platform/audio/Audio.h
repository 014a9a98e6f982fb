#pragma once
// Sound output seam of the engine. Game code and AudioSource components talk to
// the installed AudioDevice: the window program installs the SDL_mixer device,
// everything else (headless runs, tests) has the null device, which plays
// nothing but keeps exact voice accounting on the game clock.
//
// Rules every device follows:
// - A voice plays one clip once (or looping) at a volume and a pitch (playback
//   speed: 2 is an octave up and half as long). A voice with a delay starts
//   when the game clock reaches the due time; while it waits it already counts
//   as playing and as a voice in use.
// - Voices overlap freely up to a fixed budget; a voice asked for beyond the
//   budget takes the place of the oldest one (the one asked for first).
// - A voice ends after length / pitch seconds, when stopped, or when stolen.
// - If the game clock goes back (a new world started), voices that were waiting
//   are dropped.
#include <cstdint>
#include <memory>

namespace rs {

class AudioClip;
class NullAudioDevice;

/// Names one voice of a device; 0 is no voice. Ids are never reused.
using VoiceId = uint64_t;

/// How a voice plays.
struct VoiceParams {
  /// Loudness 0..1, scaled by the master volume.
  float volume = 1;
  /// Playback speed (also the pitch ratio); kept within kMinPitch..kMaxPitch.
  float pitch = 1;
  /// Game seconds before the voice starts.
  float delay = 0;
  /// Plays again from the start at the end, until stopped.
  bool loop = false;
};

class AudioDevice {
 public:
  /// Pitch is kept within these bounds (0 would never end).
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 16.0f;
  /// How many voices sound at once before the oldest is stolen.
  static constexpr int kDefaultVoiceBudget = 32;

  virtual ~AudioDevice() = default;

  /// Starts a voice (or schedules it after params.delay); returns its id.
  virtual VoiceId Play(const AudioClip& clip, const VoiceParams& params) = 0;
  /// Stops a voice now (also a waiting one). Unknown or ended ids are ignored.
  virtual void Stop(VoiceId voice) = 0;
  /// Changes a playing or waiting voice's volume.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// True while the voice waits for its delay or sounds.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Scales every voice, 0..1.
  virtual void SetMasterVolume(float volume) = 0;
  virtual float masterVolume() const = 0;
  /// Voices waiting or sounding now.
  virtual int voicesInUse() const = 0;
  /// Most voices that can be in use at once.
  virtual int voiceBudget() const = 0;
  /// Starts the waiting voices that are due and reclaims ended ones; the frame loop
  /// calls it once a frame, after the clock has advanced.
  virtual void Update() = 0;

  /// Pitch as devices use it: within kMinPitch..kMaxPitch (NaN reads as 1).
  static float ClampPitch(float pitch);
  /// Volume as devices use it: within 0..1 (NaN reads as 0).
  static float ClampVolume(float volume);
  /// A fresh voice id, unique across every device of the program (a source that
  /// outlives a device swap can never stop another device's voice).
  static VoiceId NextVoiceId();
};

/// Static access to the installed device.
class Audio {
 public:
  /// The installed device; a null device until something is installed.
  static AudioDevice& Device();
  /// Installs a device (nullptr: a fresh null device). Voices of the old one end with it.
  static void Install(std::unique_ptr<AudioDevice> device);
  /// Installs a fresh null device and returns it (tests observe it).
  static NullAudioDevice& InstallNull();
  /// The installed device when it is a null device, else nullptr.
  static NullAudioDevice* Null();
  /// Advances the installed device (World::Frame calls it once a frame).
  static void Tick();
};

}  // namespace rs
