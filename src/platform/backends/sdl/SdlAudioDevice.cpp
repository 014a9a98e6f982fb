/*
 * Plays clips through SDL_mixer, with voices_[i] describing mixer channel i. Play has Convert turn
 * the clip into a chunk in the device's own format at the wanted pitch, picks a channel, and
 * either starts it or leaves it waiting for its delay. Update has to run regularly: it starts
 * waiting voices and releases ended ones. Converted chunks are cached and shared, and their users
 * count keeps EvictUnused from freeing one that a voice still holds.
 */
#include "platform/backends/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/scene/Time.h"

namespace rs {
namespace {
// Pitch is cached in steps of 1/200 (under 9 cents: no ear hears the rounding).
constexpr float kPitchSteps = 200;
// The cache gives back unused copies beyond these.
constexpr size_t kMaxCachedChunks = 256;
constexpr size_t kMaxCachedBytes = 16u << 20;
constexpr int kOutputRate = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency at 44.1 kHz

int MixVolume(float volume) { return static_cast<int>(std::lround(AudioDevice::ClampVolume(volume) * MIX_MAX_VOLUME)); }
}  // namespace

// Each failure undoes the steps before it. The audio subsystem is shut down only when this call
// started it, so one that was already running stays up.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error, int voiceBudget) {
  bool ownsSubsystem = false;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("SDL audio cannot start: ") + SDL_GetError();
      return nullptr;
    }
    ownsSubsystem = true;
  }
  if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    error = std::string("the sound device cannot open: ") + Mix_GetError();
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The device may open with another rate or channel count than asked for, and Convert must aim at
  // the real ones.
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
    error = std::string("the sound device gives no format: ") + Mix_GetError();
    Mix_CloseAudio();
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlAudioDevice>(
      new SdlAudioDevice(rate, format, channels, std::max(1, voiceBudget), ownsSubsystem));
}

SdlAudioDevice::SdlAudioDevice(int rate, uint16_t format, int channels, int voiceBudget, bool ownsSubsystem)
    : rate_(rate), format_(format), channels_(channels), ownsSubsystem_(ownsSubsystem), voices_(voiceBudget) {
  // One mixer channel for each voice, since a voice's index is used directly as its channel
  // number.
  Mix_AllocateChannels(voiceBudget);
  lastNow_ = Time::timeAsDouble();
}

SdlAudioDevice::~SdlAudioDevice() {
  // Playback has to stop before the chunks it reads are freed.
  Mix_HaltChannel(-1);
  for (auto& [key, c] : cache_) Mix_FreeChunk(c.chunk);
  cache_.clear();
  Mix_CloseAudio();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioDevice::Converted* SdlAudioDevice::Convert(const AudioClip& clip, float pitch) {
  const auto step = static_cast<uint64_t>(std::lround(pitch * kPitchSteps));
  // The pitch step takes the low 16 bits and the clip id the bits above. Pitch 1.003 gives 200.6,
  // rounded to step 201, and shares its chunk with pitch 1.005.
  const uint64_t key = (clip.id() << 16) | (step & 0xFFFF);
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUse = ++useCounter_;
    return &it->second;
  }

  // Resample to the output rate, faster or slower by the pitch (linear interpolation).
  const double speed = static_cast<double>(clip.sampleRate()) * (static_cast<double>(step) / kPitchSteps) / rate_;
  const auto in = clip.samples();
  // Counts the output frames that land on or before the last sample: 5 samples at speed 0.5 give 4
  // / 0.5 + 1 = 9 frames. An empty clip gives 0, so the loop never indexes into it.
  const size_t frames = in.empty() ? 0 : static_cast<size_t>(static_cast<double>(in.size() - 1) / speed) + 1;
  scratch_.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double at = static_cast<double>(i) * speed;
    const size_t i0 = std::min(static_cast<size_t>(at), in.size() - 1);
    // The last sample has no right neighbour and is blended with itself.
    const size_t i1 = std::min(i0 + 1, in.size() - 1);
    const float t = static_cast<float>(at - static_cast<double>(i0));
    scratch_[i] = in[i0] + (in[i1] - in[i0]) * t;
  }

  // Then to the output format and channel count.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate_, format_, static_cast<Uint8>(channels_), rate_) < 0) {
    Log::Error(std::string("Audio: cannot convert clips for the sound device: ") + SDL_GetError());
    return nullptr;
  }
  cvt.len = static_cast<int>(frames * sizeof(float));
  // SDL converts in place, so the buffer must hold the largest intermediate size, which is len
  // times len_mult.
  const size_t capacity = static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(1, cvt.len_mult));
  auto* buffer = static_cast<Uint8*>(SDL_malloc(std::max<size_t>(capacity, 1)));
  // Both blocks come from SDL_malloc because Mix_FreeChunk later returns them to SDL's allocator.
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!buffer || !chunk) {
    SDL_free(buffer);
    SDL_free(chunk);
    Log::Error("Audio: out of memory converting " + clip.name());
    return nullptr;
  }
  if (frames) SDL_memcpy(buffer, scratch_.data(), frames * sizeof(float));
  cvt.buf = buffer;
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    SDL_free(buffer);
    SDL_free(chunk);
    Log::Error(std::string("Audio: cannot convert ") + clip.name() + ": " + SDL_GetError());
    return nullptr;
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the buffer too
  chunk->abuf = buffer;
  // len_cvt is filled in by SDL_ConvertAudio, which is skipped when the formats already match.
  chunk->alen = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
  chunk->volume = MIX_MAX_VOLUME;

  // Runs before the new chunk is added: with no users yet, it could otherwise be chosen as the
  // victim itself.
  EvictUnused();
  Converted& c = cache_[key];
  c.chunk = chunk;
  c.bytes = chunk->alen;
  c.lastUse = ++useCounter_;
  cacheBytes_ += c.bytes;
  return &c;
}

// Drops the least recently used chunk without users until both limits hold. The count test uses >=
// to leave room for the chunk about to be added; the byte total may pass its limit by that chunk
// until the next conversion.
void SdlAudioDevice::EvictUnused() {
  while (cache_.size() >= kMaxCachedChunks || cacheBytes_ > kMaxCachedBytes) {
    auto victim = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
      if (it->second.users == 0 && (victim == cache_.end() || it->second.lastUse < victim->second.lastUse)) victim = it;
    if (victim == cache_.end()) return;  // everything is in use: grow past the limit
    cacheBytes_ -= victim->second.bytes;
    Mix_FreeChunk(victim->second.chunk);
    cache_.erase(victim);
  }
}

// The mixer ends a voice by itself while its state still says Sounding, so the mixer is asked as
// well.
bool SdlAudioDevice::Sounding(int channel) const {
  const Voice& v = voices_[static_cast<size_t>(channel)];
  return v.state == State::Sounding && Mix_Playing(channel) != 0;
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == voice && voices_[i].state != State::Free) return static_cast<int>(i);
  return -1;
}

void SdlAudioDevice::ApplyVolume(int channel) {
  Mix_Volume(channel, MixVolume(voices_[static_cast<size_t>(channel)].volume * master_));
}

// Used by Play for immediate voices and by Update for delayed ones. If the mixer refuses, the slot
// is released, which also gives back the chunk.
void SdlAudioDevice::Start(int channel) {
  Voice& v = voices_[static_cast<size_t>(channel)];
  ApplyVolume(channel);
  if (Mix_PlayChannel(channel, v.sound->chunk, v.loop ? -1 : 0) < 0) {
    Release(channel);
    return;
  }
  v.state = State::Sounding;
}

void SdlAudioDevice::Release(int channel) {
  Voice& v = voices_[static_cast<size_t>(channel)];
  // Halting comes before the users count drops, so a chunk open to eviction is no longer being
  // played from this channel.
  if (v.state == State::Sounding) Mix_HaltChannel(channel);
  if (v.sound) --v.sound->users;
  v = Voice{};
}

VoiceId SdlAudioDevice::Play(const AudioClip& clip, const VoiceParams& params) {
  const double now = Time::timeAsDouble();
  // Converted before a channel is chosen, so a failure costs no other voice its place.
  Converted* sound = Convert(clip, ClampPitch(params.pitch));
  if (!sound) return 0;

  int channel = -1;
  for (size_t i = 0; i < voices_.size() && channel < 0; ++i) {
    const Voice& v = voices_[i];
    // A voice that has ended counts as free even if Update has not released it yet.
    if (v.state == State::Free || (v.state == State::Sounding && !Sounding(static_cast<int>(i))))
      channel = static_cast<int>(i);
  }
  if (channel < 0) {  // the budget is full: the oldest voice gives up its channel
    channel = 0;
    for (size_t i = 1; i < voices_.size(); ++i)
      if (voices_[i].id < voices_[static_cast<size_t>(channel)].id) channel = static_cast<int>(i);
  }
  Release(channel);

  Voice& v = voices_[static_cast<size_t>(channel)];
  v.id = NextVoiceId();
  v.sound = sound;
  ++sound->users;
  v.volume = ClampVolume(params.volume);
  v.loop = params.loop;
  // With 0 as the first argument, a NaN delay comes out as 0.
  const float delay = std::max(0.0f, params.delay);
  if (delay > 0) {
    v.state = State::Waiting;
    v.startsAt = now + delay;
  } else {
    Start(channel);
  }
  // Read from the slot, not saved earlier: when Start fails, the slot has been reset and the id
  // just issued is not returned.
  return v.id;
}

void SdlAudioDevice::Stop(VoiceId voice) {
  if (int channel = ChannelOf(voice); channel >= 0) Release(channel);
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  voices_[static_cast<size_t>(channel)].volume = ClampVolume(volume);
  // A waiting voice only stores the volume; Start applies it.
  if (voices_[static_cast<size_t>(channel)].state == State::Sounding) ApplyVolume(channel);
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  if (channel < 0) return false;
  return voices_[static_cast<size_t>(channel)].state == State::Waiting || Sounding(channel);
}

// The master level is multiplied in by ApplyVolume: voice 0.5 with master 0.5 is 0.25 of full
// volume. Waiting voices pick it up when they start.
void SdlAudioDevice::SetMasterVolume(float volume) {
  master_ = ClampVolume(volume);
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].state == State::Sounding) ApplyVolume(static_cast<int>(i));
}

int SdlAudioDevice::voicesInUse() const {
  int n = 0;
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].state == State::Waiting || Sounding(static_cast<int>(i))) ++n;
  return n;
}

// A delayed voice starts at the first Update at or after its startsAt, so its timing is as fine as
// the calls are frequent. When the clock goes back, waiting voices are dropped but sounding ones
// play on to their end.
void SdlAudioDevice::Update() {
  const double now = Time::timeAsDouble();
  const bool clockWentBack = now < lastNow_;
  lastNow_ = now;
  for (size_t i = 0; i < voices_.size(); ++i) {
    const int channel = static_cast<int>(i);
    Voice& v = voices_[i];
    if (v.state == State::Waiting) {
      if (clockWentBack) Release(channel);  // it waited on a world that is gone
      else if (v.startsAt <= now) Start(channel);
    } else if (v.state == State::Sounding && !Sounding(channel)) {
      Release(channel);
    }
  }
}

}  // namespace rs
