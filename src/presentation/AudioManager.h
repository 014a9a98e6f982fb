#pragma once
// Plays the game's short sounds by name (or by place in the list) through a
// pool of sound sources: a source is taken for each sound, placed, played once
// and given back when its clip is over, so the frequent pops of firing and
// collecting reuse idle sources instead of making new ones.
//
// Waits are frame-driven: each play and each return is kept in a reserved list
// that the manager walks every frame, rather than one timed sequence per sound,
// so a play costs no allocation in steady play. A play waits `delay` game
// seconds and always at least until the next frame; a source comes back after
// the clip's length × 1.1 (sounds at the listener) or exactly its length
// (sounds at a given point).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/assets/TemplateRef.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ObjectPool.h"
#include "platform/math/Math.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class AudioManager : public MonoSingleton<AudioManager> {
 public:
  static void DeclareFields(FieldList<AudioManager>& f);

  AudioManager();
  ~AudioManager() override;

  /// Boot step: finds the scene's listener and builds the source pool.
  virtual void Init();

  /// Plays the clip named `name` at the listener after `delay` seconds, at `volume`
  /// (0..1) and `pitch`. Nothing happens with sound off; an unknown name is logged.
  void Play(std::string_view name, float delay = 0, float volume = 1, float pitch = 1);
  /// Same, placed at `spawnPos`.
  void Play(std::string_view name, Vector3 spawnPos, float delay = 0, float volume = 1, float pitch = 1);
  /// Plays `audios[index]` at the listener.
  void Play(int index, float delay, float volume, float pitch);
  /// Plays `audios[index]` at `spawnPos`.
  void Play(int index, Vector3 spawnPos, float delay, float volume, float pitch);
  /// Gives `source` back to the pool after `delay` seconds (at the earliest next frame).
  void PutAudioSourceBack(AudioSource* source, float delay);

  /// Plays and returns what is due.
  void Update() override;
  /// Lets the pool go; its sources are children of this object and go with it.
  void OnDestroy() override;

  /// The scene's listener, where sounds without a place are put; found at Init.
  Ref<AudioListener> _audioListener;
  /// The catalogue of clips this scene plays, addressed by name or index.
  std::vector<AudioClipRef> audios;
  /// Template of one pooled source: an object carrying an AudioSource.
  TemplateRef _audioSrc;
  /// Sources the pool makes room for at first.
  int _defaultPoolSize = 10;
  /// Most idle sources the pool keeps; a source returned beyond that is destroyed.
  int _maxPoolSize = 20;
  /// The pool of sources, built at Init.
  std::unique_ptr<ObjectPool<Ref<AudioSource>>> _sourcePool;
  /// A list of sources, made empty with the manager; nothing uses it yet.
  std::vector<Ref<AudioSource>> _audioSources;

 private:
  struct PendingPlay {
    std::shared_ptr<const AudioClip> clip;
    Vector3 spawnPos;
    bool atListener = true;
    float volume = 1;
    float pitch = 1;
    double dueAt = 0;
    uint64_t askedInFrame = 0;
  };
  struct PendingReturn {
    Ref<AudioSource> source;
    double dueAt = 0;
    uint64_t askedInFrame = 0;
  };
  // Room kept in each list so that steady play never grows them.
  static constexpr size_t kPendingReserve = 64;

  const std::shared_ptr<const AudioClip>* FindByName(std::string_view name) const;
  const std::shared_ptr<const AudioClip>* FindByIndex(int index) const;
  void Schedule(const std::shared_ptr<const AudioClip>& clip, bool atListener, Vector3 spawnPos, float delay,
                float volume, float pitch);
  void StartPlay(const PendingPlay& play);
  Ref<AudioSource> CreateSource();

  std::vector<PendingPlay> pendingPlays_;
  std::vector<PendingReturn> pendingReturns_;
  bool tearingDown_ = false;  // the pool's sources go with the scene: destroy none one by one
};

}  // namespace rs
