/*
 * Starts and stops voices on the audio device for one main clip and for overlapping one-shots, and
 * works out from the game clock when each should end. The clip is held as a name plus a cached
 * pointer: the name decides, and the pointer counts only while its own name matches. Play and
 * PlayDelayed share one path that replaces the main voice, while a one-shot takes a slot beside
 * it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/AudioCatalogue.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/scene/Time.h"

namespace rs {

void AudioSource::DeclareFields(FieldList<AudioSource>& f) {
  f.Add("clip", &AudioSource::clipName_)
      .Add("volume", &AudioSource::volume_)
      .Add("pitch", &AudioSource::pitch_)
      .Add("loop", &AudioSource::loop_)
      .Add("playOnAwake", &AudioSource::playOnAwake_);
}

RS_REGISTER_COMPONENT(AudioSource);

const std::shared_ptr<const AudioClip>& AudioSource::Resolve() {
  if (clipName_.empty()) clip_.reset();
  else if (!clip_ || clip_->name() != clipName_) clip_ = AudioCatalogue::Find(clipName_);
  return clip_;
}

// Being const, this looks a stale name up on each call and leaves the cache for Resolve to
// refresh.
std::shared_ptr<const AudioClip> AudioSource::clip() const {
  if (clipName_.empty()) return nullptr;
  if (clip_ && clip_->name() == clipName_) return clip_;
  return AudioCatalogue::Find(clipName_);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // The name is read before the move on the next line empties the pointer.
  clipName_ = clip ? clip->name() : std::string();
  clip_ = std::move(clip);
}

void AudioSource::SetClipName(const std::string& name) {
  if (name == clipName_) return;
  clipName_ = name;
  clip_.reset();
}

void AudioSource::SetVolume(float volume) {
  volume_ = AudioDevice::ClampVolume(volume);
  AudioDevice& device = Audio::Device();
  if (mainVoice_) device.SetVolume(mainVoice_, volume_);
  for (const OneShot& s : oneShots_)
    if (s.voice) device.SetVolume(s.voice, volume_ * s.scale);
}

void AudioSource::Play() { PlayMain(0); }

void AudioSource::PlayDelayed(float seconds) { PlayMain(seconds); }

void AudioSource::PlayMain(float delay) {
  // Stopped before the lookup, so a Play that finds no clip still silences the previous one.
  StopMain();
  const auto& clip = Resolve();
  if (!clip) {
    if (!clipName_.empty()) Log::Error("AudioSource on " + gameObject().name() + ": no clip named " + clipName_);
    return;
  }
  delay = std::max(0.0f, delay);  // NaN reads as no delay
  mainVoice_ = Audio::Device().Play(*clip, {volume_, pitch_, delay, loop_});
  mainLoops_ = loop_;
  // A 3 s clip at pitch 2 after a delay of 1 s ends 1 + 3 / 2 = 2.5 s from now. The time is fixed
  // here, so a later SetPitch does not move it.
  mainEndsAt_ = Time::timeAsDouble() + delay + static_cast<double>(clip->length()) / AudioDevice::ClampPitch(pitch_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) {
    Log::Error("AudioSource on " + gameObject().name() + ": PlayOneShot without a clip");
    return;
  }
  const double now = Time::timeAsDouble();
  // The scale is kept apart from the source's volume so that SetVolume can multiply the two
  // afresh.
  const float scale = AudioDevice::ClampVolume(volumeScale);
  const VoiceId voice = Audio::Device().Play(*clip, {volume_ * scale, pitch_, 0, false});
  // Follow it in a free place, else in place of the one that ends first.
  OneShot* slot = &oneShots_[0];
  for (OneShot& s : oneShots_) {
    if (!s.voice || s.endsAt <= now) { slot = &s; break; }
    if (s.endsAt < slot->endsAt) slot = &s;
  }
  *slot = {voice, now + static_cast<double>(clip->length()) / AudioDevice::ClampPitch(pitch_), scale};
}

void AudioSource::StopMain() {
  if (mainVoice_) Audio::Device().Stop(mainVoice_);
  mainVoice_ = 0;
  mainLoops_ = false;
}

void AudioSource::Stop() {
  StopMain();
  AudioDevice& device = Audio::Device();
  for (OneShot& s : oneShots_) {
    if (s.voice) device.Stop(s.voice);
    s = {};
  }
}

bool AudioSource::isPlaying() const {
  // The device is not asked: voice ids stay set after a clip ends, so the end times decide.
  const double now = Time::timeAsDouble();
  if (mainVoice_ && (mainLoops_ || now < mainEndsAt_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return s.voice && now < s.endsAt; });
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace rs
