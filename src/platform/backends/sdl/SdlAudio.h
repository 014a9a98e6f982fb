#pragma once
// Start-up of the window program's sound and vibration.

namespace rs {

/// Installs the SDL_mixer audio device and SDL haptics. Call after SDL_Init.
/// Without a sound device (no sound card, a CI machine) one line is logged and
/// the null device stays: the program runs on without sound.
void InstallSdlAudio();

}  // namespace rs
