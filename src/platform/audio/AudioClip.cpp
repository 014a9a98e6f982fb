#include "platform/audio/AudioClip.h"

#include <atomic>

namespace rs {
namespace {
std::atomic<uint64_t> nextClipId{1};
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      length_(static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_)),
      id_(nextClipId.fetch_add(1)) {}

}  // namespace rs
