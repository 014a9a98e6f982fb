/*
 * Holds the one installed device, limits voice settings and hands out voice ids; a null device
 * fills the slot when none is given.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/backends/null/NullAudioDevice.h"

namespace rs {
namespace {
std::unique_ptr<AudioDevice>& Installed() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}
}  // namespace

float AudioDevice::ClampPitch(float pitch) {
  // std::clamp would pass NaN through, since comparisons with it are false.
  if (std::isnan(pitch)) return 1;
  return std::clamp(pitch, kMinPitch, kMaxPitch);
}

float AudioDevice::ClampVolume(float volume) {
  if (std::isnan(volume)) return 0;
  return std::clamp(volume, 0.0f, 1.0f);
}

VoiceId AudioDevice::NextVoiceId() {
  static std::atomic<VoiceId> next{1};
  return next.fetch_add(1);
}

AudioDevice& Audio::Device() {
  auto& d = Installed();
  if (!d) d = std::make_unique<NullAudioDevice>();
  return *d;
}

void Audio::Install(std::unique_ptr<AudioDevice> device) {
  auto& d = Installed();
  d.reset();  // the old device closes before the new one takes over
  d = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

NullAudioDevice& Audio::InstallNull() {
  auto device = std::make_unique<NullAudioDevice>();
  // Taken before the move; the object keeps its address when ownership passes to Install.
  NullAudioDevice& ref = *device;
  Install(std::move(device));
  return ref;
}

NullAudioDevice* Audio::Null() { return dynamic_cast<NullAudioDevice*>(&Device()); }

void Audio::Tick() {
  // Reads the slot directly, so a tick before first use creates no device.
  if (auto& d = Installed()) d->Update();
}

}  // namespace rs
