/*
 * Tries to open the sound device, logs the rate, channels and voices it got, and hands it over to
 * Audio. Haptics are installed afterwards whether or not sound opened.
 */
#include "platform/backends/sdl/SdlAudio.h"

#include <string>

#include "platform/backends/sdl/SdlAudioDevice.h"
#include "platform/backends/sdl/SdlHaptics.h"
#include "platform/core/Log.h"

namespace rs {

void InstallSdlAudio() {
  std::string error;
  if (auto device = SdlAudioDevice::Open(error)) {
    Log::Info("Audio: SDL_mixer at " + std::to_string(device->outputRate()) + " Hz, " +
              std::to_string(device->outputChannels()) + " channels, " + std::to_string(device->voiceBudget()) +
              " voices");
    Audio::Install(std::move(device));
  } else {
    Log::Info("Audio: " + error + "; running without sound");
  }
  InstallSdlHaptics();
}

}  // namespace rs
