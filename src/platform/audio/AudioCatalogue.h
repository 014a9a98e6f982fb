#pragma once
// Every sound clip the game can play, by name. The catalogue loads at first use
// from the asset directory: the synthesised sounds described in
// audio/sounds.json, then every audio/*.wav file (named after the file without
// ".wav"; a file replaces a synthesised sound of the same name). A bad entry or
// file is reported with one error line naming the file and the entry, and the
// rest still loads. It loads again when the asset directory changes. Every
// operation may be called from any thread (the scene loader checks clip fields
// on its worker thread).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

class AudioClip;

class AudioCatalogue {
 public:
  /// Where the sounds are, under the asset directory.
  static constexpr const char* kSoundsFile = "audio/sounds.json";
  static constexpr const char* kAudioDir = "audio";

  /// The clip named `name` (exact letters), or nullptr.
  static std::shared_ptr<const AudioClip> Find(std::string_view name);
  /// Adds a clip, replacing one of the same name (clips made at run time, tests).
  static void Add(std::shared_ptr<const AudioClip> clip);
  /// Names of every clip, sorted.
  static std::vector<std::string> Names();
  /// The problems of the last load, one line each (each was also logged as an error).
  static std::vector<std::string> errors();
  /// Forgets every clip, added ones included; the next use loads again.
  static void Reload();

  /// Reads a sound description file: good entries become clips in `out`, each bad
  /// entry adds one line to `errors`. A missing file reads as no sounds.
  static void ReadSounds(const std::string& path, std::vector<std::shared_ptr<const AudioClip>>& out,
                         std::vector<std::string>& errors);
  /// Reads every *.wav file in `dir`, in name order.
  static void ReadWavs(const std::string& dir, std::vector<std::shared_ptr<const AudioClip>>& out,
                       std::vector<std::string>& errors);
};

}  // namespace rs
