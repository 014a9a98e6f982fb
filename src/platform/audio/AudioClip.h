#pragma once
// A sound clip as the engine keeps it: mono float samples in memory, made by the
// synthesiser or read from a WAV file. Devices convert it to their own format
// on first use and key that copy by id(), which is never reused.
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace rs {

class AudioClip {
 public:
  /// The rate of every synthesised clip.
  static constexpr int kDefaultSampleRate = 44100;

  /// A clip of these mono samples (nominally -1..1) at `sampleRate` frames a second.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
  /// A clip of `frames` samples that `render` makes when they are first read.
  AudioClip(std::string name, size_t frames, std::function<std::vector<float>()> render,
            int sampleRate = kDefaultSampleRate);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// The name the catalogue and the game use ("Pop_2").
  const std::string& name() const { return name_; }
  /// The samples, one per frame (made now if they are made on first use).
  std::span<const float> samples() const;
  int sampleRate() const { return sampleRate_; }
  /// Number of frames.
  size_t frames() const { return frames_; }
  /// Length in seconds at pitch 1.
  float length() const { return length_; }
  /// Unique for the life of the program, never reused.
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  mutable std::vector<float> samples_;
  mutable std::function<std::vector<float>()> render_;  // until the samples are made
  mutable std::once_flag rendered_;
  size_t frames_;
  int sampleRate_;
  float length_;
  uint64_t id_;
};

}  // namespace rs
