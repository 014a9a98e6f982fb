/*
 * Keeps a clip's samples, given up front or rendered on first read, while its length is fixed at
 * construction.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>

namespace rs {
namespace {
std::atomic<uint64_t> nextClipId{1};
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frames_(samples_.size()),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      length_(static_cast<float>(static_cast<double>(frames_) / sampleRate_)),
      id_(nextClipId.fetch_add(1)) {}

AudioClip::AudioClip(std::string name, size_t frames, std::function<std::vector<float>()> render, int sampleRate)
    : name_(std::move(name)),
      render_(std::move(render)),
      frames_(frames),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      length_(static_cast<float>(static_cast<double>(frames_) / sampleRate_)),
      id_(nextClipId.fetch_add(1)) {}

std::span<const float> AudioClip::samples() const {
  // Concurrent first readers wait for one render; samples_ does not change afterwards, so returned
  // spans stay valid while the clip lives.
  std::call_once(rendered_, [this] {
    if (!render_) return;
    samples_ = render_();
    render_ = nullptr;
  });
  return samples_;
}

}  // namespace rs
