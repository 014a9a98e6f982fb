/*
 * Turns play requests into waiting entries and, in Update, into sounds on pooled sources. Play
 * checks the sound setting and finds the clip, and Schedule stamps the entry with its due time and
 * the current frame. Once it is due, StartPlay takes a source, sets it up and queues its return in
 * a second list, from which Update hands it back to the pool. The setting is read only at the
 * request, so a sound already waiting still plays after sound is turned off.
 */
#include "presentation/AudioManager.h"

#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/world/World.h"
#include "presentation/DataManager.h"

namespace rs {
namespace {
// Sounds at the listener keep their source a little longer than the clip.
constexpr float kListenerHoldFactor = 1.1f;

// Due once the game clock has reached `dueAt` in a frame after the one that asked.
bool IsDue(double dueAt, uint64_t askedInFrame, double now, uint64_t frame) {
  // The frame test is strict: a request without delay made in frame 10 runs in frame 11 at the
  // earliest, whether or not Update had already run in frame 10.
  return frame > askedInFrame && now >= dueAt;
}

double DueTime(float delay) {
  // NaN and negative delays read as none (the next frame).
  return Time::timeAsDouble() + (delay > 0 ? static_cast<double>(delay) : 0.0);
}
}  // namespace

void AudioManager::DeclareFields(FieldList<AudioManager>& f) {
  f.Add("audios", &AudioManager::audios)
      .Add("_audioSrc", &AudioManager::_audioSrc)
      .Add("_defaultPoolSize", &AudioManager::_defaultPoolSize)
      .Add("_maxPoolSize", &AudioManager::_maxPoolSize);
}

RS_REGISTER_COMPONENT(AudioManager);

AudioManager::AudioManager() {
  pendingPlays_.reserve(kPendingReserve);
  pendingReturns_.reserve(kPendingReserve);
}

AudioManager::~AudioManager() {
  // The flag must be up before the pool goes, since the pool's onDestroy callback reads it to
  // decide whether to destroy the source's object.
  tearingDown_ = true;
  _sourcePool.reset();
}

void AudioManager::OnDestroy() {
  // The sources are children of this object and are destroyed with it.
  tearingDown_ = true;
  _sourcePool.reset();
  pendingPlays_.clear();
  pendingReturns_.clear();
}

void AudioManager::Init() {
  _audioListener = gameObject().world().FindObjectOfType<AudioListener>();
  if (!_audioListener)
    Log::Error("AudioManager: the scene has no AudioListener; sounds without a place are heard at the origin");
  ObjectPool<Ref<AudioSource>>::Callbacks callbacks;
  callbacks.create = [this] { return CreateSource(); };
  callbacks.onGet = [](Ref<AudioSource>& source) {
    if (AudioSource* s = source.Get()) s->gameObject().SetActive(true);
  };
  // Volume and pitch return to 1 so that settings of one sound don't carry over to the next, and
  // an idle source keeps no clip.
  callbacks.onRelease = [](Ref<AudioSource>& source) {
    if (AudioSource* s = source.Get()) {
      s->SetVolume(1);
      s->SetPitch(1);
      s->SetClip(nullptr);
    }
  };
  callbacks.onDestroy = [this](Ref<AudioSource>& source) {
    if (AudioSource* s = source.Get(); s && !tearingDown_) s->gameObject().world().Destroy(&s->gameObject());
  };
  _sourcePool = std::make_unique<ObjectPool<Ref<AudioSource>>>(std::move(callbacks), _defaultPoolSize, _maxPoolSize);
}

// An instance lacking an AudioSource is destroyed before the fallback, so a bad template leaves no
// stray child behind. The fallback hands out a source even then, which StartPlay relies on to
// leave its loop.
Ref<AudioSource> AudioManager::CreateSource() {
  if (GameObject* go = _audioSrc.Instantiate(&transform())) {
    if (AudioSource* s = go->GetComponent<AudioSource>()) return Ref<AudioSource>(s);
    Log::Error("AudioManager: the sound-source template " + _audioSrc.path() + " has no AudioSource");
    gameObject().world().Destroy(go);
  }
  // Without a usable template the sound still plays, from a source made here.
  GameObject* go = gameObject().world().CreateObject("AudioSource", &transform());
  auto* s = go->AddComponent<AudioSource>();
  s->SetPlayOnAwake(false);
  return Ref<AudioSource>(s);
}

// Empty entries are skipped and the first match wins when two clips share a name. The result
// points to the list entry's own shared pointer, so use it at once; Schedule copies it, which
// keeps the clip alive while the play waits.
const std::shared_ptr<const AudioClip>* AudioManager::FindByName(std::string_view name) const {
  for (const AudioClipRef& clip : audios)
    if (clip && clip.name() == name) return &clip.shared();
  Log::Info("Audio Name:" + std::string(name) + " is not in the list!");
  return nullptr;
}

const std::shared_ptr<const AudioClip>* AudioManager::FindByIndex(int index) const {
  // The range tests must come before the entry is read. With 5 clips, -1 and 5 are refused here,
  // and so is an empty entry inside the range.
  if (index < 0 || static_cast<size_t>(index) >= audios.size() || !audios[static_cast<size_t>(index)]) {
    Log::Error("AudioManager: no sound at index " + std::to_string(index) + " (the list holds " +
               std::to_string(audios.size()) + ")");
    return nullptr;
  }
  return &audios[static_cast<size_t>(index)].shared();
}

void AudioManager::Play(std::string_view name, float delay, float volume, float pitch) {
  if (!DataManager::GetAudio()) return;
  if (const auto* clip = FindByName(name)) Schedule(*clip, true, {}, delay, volume, pitch);
}

void AudioManager::Play(std::string_view name, Vector3 spawnPos, float delay, float volume, float pitch) {
  if (!DataManager::GetAudio()) return;
  if (const auto* clip = FindByName(name)) Schedule(*clip, false, spawnPos, delay, volume, pitch);
}

void AudioManager::Play(int index, float delay, float volume, float pitch) {
  if (!DataManager::GetAudio()) return;
  if (const auto* clip = FindByIndex(index)) Schedule(*clip, true, {}, delay, volume, pitch);
}

void AudioManager::Play(int index, Vector3 spawnPos, float delay, float volume, float pitch) {
  if (!DataManager::GetAudio()) return;
  if (const auto* clip = FindByIndex(index)) Schedule(*clip, false, spawnPos, delay, volume, pitch);
}

void AudioManager::Schedule(const std::shared_ptr<const AudioClip>& clip, bool atListener, Vector3 spawnPos,
                            float delay, float volume, float pitch) {
  pendingPlays_.push_back({clip, spawnPos, atListener, volume, pitch, DueTime(delay), Time::frameCount()});
}

// Meant for sources taken from the pool by other means: StartPlay already queues the return of the
// ones it takes.
void AudioManager::PutAudioSourceBack(AudioSource* source, float delay) {
  if (!source) return;
  pendingReturns_.push_back({Ref<AudioSource>(source), DueTime(delay), Time::frameCount()});
}

void AudioManager::StartPlay(const PendingPlay& play) {
  if (!_sourcePool) Init();  // a scene without the boot step still plays its sounds
  Ref<AudioSource> taken = _sourcePool->Get();
  // An idle source destroyed by someone else is skipped; an empty pool makes a new one.
  while (!taken) taken = _sourcePool->Get();
  AudioSource& source = *taken.Get();
  Vector3 at = play.spawnPos;
  // The listener's place is read when the sound starts, not when it was asked for, so a delayed
  // sound is heard where the listener has got to by then.
  if (play.atListener) at = _audioListener ? _audioListener->transform().position() : Vector3::zero();
  source.transform().SetPosition(at);
  source.SetPitch(play.pitch);
  source.SetClip(play.clip);
  source.PlayOneShot(play.clip, play.volume);
  // A clip of 2 s holds its source for 2.2 s at the listener and 2 s at a given point.
  const float hold = play.atListener ? play.clip->length() * kListenerHoldFactor : play.clip->length();
  pendingReturns_.push_back({std::move(taken), DueTime(hold), Time::frameCount()});
}

void AudioManager::Update() {
  const double now = Time::timeAsDouble();
  const uint64_t frame = Time::frameCount();

  // Returns first, so that a sound due this frame can reuse a source that is back.
  size_t keep = 0;
  // Compacts the list in place: entries still waiting slide forward over finished ones and keep
  // their order. With the first of three due, the second moves to slot 0, the third to slot 1, and
  // the tail from slot 2 is erased.
  for (size_t i = 0; i < pendingReturns_.size(); ++i) {
    PendingReturn& r = pendingReturns_[i];
    if (IsDue(r.dueAt, r.askedInFrame, now, frame)) {
      // A source destroyed while it was out leaves an empty reference; its entry is dropped
      // without reaching the pool.
      if (r.source && _sourcePool) _sourcePool->Release(r.source);
      continue;
    }
    // Skipping the move when the slots are equal avoids moving an entry onto itself, which could
    // empty it.
    if (keep != i) pendingReturns_[keep] = std::move(r);
    ++keep;
  }
  pendingReturns_.erase(pendingReturns_.begin() + static_cast<std::ptrdiff_t>(keep), pendingReturns_.end());

  // Plays in the order they were asked for; StartPlay only appends to the returns.
  keep = 0;
  for (size_t i = 0; i < pendingPlays_.size(); ++i) {
    PendingPlay& p = pendingPlays_[i];
    if (IsDue(p.dueAt, p.askedInFrame, now, frame)) {
      // The return queued here carries this frame's number, so even a clip of zero length keeps
      // its source until a later frame.
      StartPlay(p);
      continue;
    }
    if (keep != i) pendingPlays_[keep] = std::move(p);
    ++keep;
  }
  pendingPlays_.erase(pendingPlays_.begin() + static_cast<std::ptrdiff_t>(keep), pendingPlays_.end());
}

}  // namespace rs
