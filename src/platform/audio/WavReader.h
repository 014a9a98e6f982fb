#pragma once
// Reads sound clips from WAV files: 16-bit PCM, mono or stereo (stereo is mixed
// down to mono), any common sample rate. Anything else is refused with one
// clear line naming the file and what is wrong.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace rs {

class AudioClip;

class WavReader {
 public:
  /// Reads the file at `path` as a clip named `name`; nullptr with the reason in `error`.
  static std::unique_ptr<AudioClip> ReadFile(const std::string& path, const std::string& name, std::string& error);
  /// Reads WAV bytes; `source` names them in the error ("<source>: <what is wrong>").
  static std::unique_ptr<AudioClip> Read(std::span<const uint8_t> bytes, const std::string& name,
                                         const std::string& source, std::string& error);
};

}  // namespace rs
