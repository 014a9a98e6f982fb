#pragma once
// A field that names a sound clip by its catalogue name ("Pop_2"). The name is
// resolved through the AudioCatalogue when the file is read, so a file naming a
// clip the catalogue does not have fails with one clear error instead of
// playing silence later. In files: the clip's name, or null for none.
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/Fields.h"

namespace rs {

class AudioClip;

class AudioClipRef {
 public:
  AudioClipRef() = default;
  /// Refers to `clip` (nullptr: none).
  explicit AudioClipRef(std::shared_ptr<const AudioClip> clip);
  /// The catalogue's clip named `name`; empty when there is none.
  static AudioClipRef Find(std::string_view name);

  /// The clip, nullptr when none is set.
  const AudioClip* Get() const { return clip_.get(); }
  const std::shared_ptr<const AudioClip>& shared() const { return clip_; }
  const AudioClip* operator->() const { return clip_.get(); }
  explicit operator bool() const { return clip_ != nullptr; }
  /// The clip's name, "" when none is set.
  const std::string& name() const;

 private:
  std::shared_ptr<const AudioClip> clip_;
};

template <>
struct FieldCodec<AudioClipRef> {
  static bool Read(const Json& j, AudioClipRef& out, FieldReader& r);
  static void Write(const AudioClipRef& v, Json& out, FieldWriter&);
  static void Copy(const AudioClipRef& s, AudioClipRef& d, FieldCopier&) { d = s; }
};

}  // namespace rs
