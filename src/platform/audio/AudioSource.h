#pragma once
// A sound source on a game object: plays its clip through the installed audio
// device. Sound is not placed in space (the game is heard at one listener).
//
// isPlaying follows the game clock: true from Play until the clip's length /
// pitch has passed (a looping clip until Stop), during PlayDelayed's wait too,
// and while a one-shot started on this source plays. Volume changes reach the
// voices under way; pitch and loop apply from the next Play. Disabling the
// source (or its object) stops it; with playOnAwake it plays each time it is
// enabled.
#include <array>
#include <memory>
#include <string>

#include "platform/assets/Fields.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"

namespace rs {

class AudioClip;

class AudioSource : public Component {
 public:
  static void DeclareFields(FieldList<AudioSource>& f);

  /// The clip (resolved from the catalogue by name), or nullptr.
  std::shared_ptr<const AudioClip> clip() const;
  /// The clip's name as set ("" for none).
  const std::string& clipName() const { return clipName_; }
  /// Sets the clip (nullptr clears it). Takes effect at the next Play.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  /// Sets the clip by its catalogue name ("" clears it).
  void SetClipName(const std::string& name);

  /// Loudness 0..1.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  /// Playback speed: 2 plays an octave higher in half the time.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  /// Plays when the source is enabled.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  /// Plays the clip from the start (restarting it if it plays).
  void Play();
  /// Plays the clip after `seconds` of game time; it counts as playing while it waits.
  void PlayDelayed(float seconds);
  /// Plays `clip` once at volume × volumeScale, alongside whatever this source plays.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// True while the clip or a one-shot of this source plays (or waits to).
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    VoiceId voice = 0;
    double endsAt = 0;
    float scale = 1;
  };
  // One-shots followed at once; an older one beyond this plays on untracked.
  static constexpr size_t kTrackedOneShots = 8;

  const std::shared_ptr<const AudioClip>& Resolve();
  void PlayMain(float delay);
  void StopMain();

  std::string clipName_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;

  std::shared_ptr<const AudioClip> clip_;  // resolved from clipName_
  VoiceId mainVoice_ = 0;
  double mainEndsAt_ = 0;
  bool mainLoops_ = false;
  std::array<OneShot, kTrackedOneShots> oneShots_{};
};

}  // namespace rs
