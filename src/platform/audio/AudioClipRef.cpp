/*
 * Turns a catalogue name in a file into a shared clip and back, with null standing for no clip.
 */
#include "platform/audio/AudioClipRef.h"

#include "platform/audio/AudioCatalogue.h"
#include "platform/audio/AudioClip.h"

namespace rs {

AudioClipRef::AudioClipRef(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}

AudioClipRef AudioClipRef::Find(std::string_view name) { return AudioClipRef(AudioCatalogue::Find(name)); }

const std::string& AudioClipRef::name() const {
  // Lets the function return a reference that stays valid even when no clip is set.
  static const std::string kNone;
  return clip_ ? clip_->name() : kNone;
}

bool FieldCodec<AudioClipRef>::Read(const Json& j, AudioClipRef& out, FieldReader& r) {
  // An explicit null clears a clip the field already held.
  if (j.is_null()) {
    out = AudioClipRef();
    return true;
  }
  if (!j.is_string()) return r.Expected("a sound clip's catalogue name (\"Pop_2\") or null", j);
  const auto& name = j.get_ref<const std::string&>();
  // The catalogue is safe to ask from the scene loader's worker thread.
  AudioClipRef found = AudioClipRef::Find(name);
  if (!found) return r.Fail("no sound clip named " + Quoted(name) +
                            " in the catalogue (" + AudioCatalogue::kSoundsFile + " and audio/*.wav)");
  // Assigned only after the lookup succeeded, so a wrong type or an unknown name leaves the field
  // as it was.
  out = std::move(found);
  return true;
}

void FieldCodec<AudioClipRef>::Write(const AudioClipRef& v, Json& out, FieldWriter&) {
  if (v) out = v.name();
  else out = nullptr;
}

}  // namespace rs
