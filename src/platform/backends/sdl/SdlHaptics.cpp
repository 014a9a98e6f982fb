/*
 * Drives one SDL rumble device for short impacts and timed vibrations. Open hands the device to
 * the object it returns, and the destructor stops and closes it. InstallSdlHaptics makes that
 * object the installed haptics device, or just logs the reason when none opens.
 */
#include "platform/backends/sdl/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace rs {
namespace {
// NaN needs its own test because clamp compares, and every comparison with NaN is false, so it
// would pass through.
float Unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

std::unique_ptr<SdlHaptics> SdlHaptics::Open(std::string& why) {
  bool ownsSubsystem = false;
  if (!SDL_WasInit(SDL_INIT_HAPTIC)) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
      why = std::string("SDL haptics cannot start: ") + SDL_GetError();
      return nullptr;
    }
    // Remembered so that only a subsystem started here is shut down again, on failure below or in
    // the destructor.
    ownsSubsystem = true;
  }
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
      return std::unique_ptr<SdlHaptics>(new SdlHaptics(h, ownsSubsystem));
    SDL_HapticClose(h);
  }
  why = "no haptic device that can rumble";
  if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return nullptr;
}

SdlHaptics::~SdlHaptics() {
  SDL_HapticRumbleStop(haptic_);
  SDL_HapticClose(haptic_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Impact(float strength) {
  if (const float s = Unit(strength); s > 0) SDL_HapticRumblePlay(haptic_, s, kImpactMilliseconds);
}

void SdlHaptics::Vibrate(float seconds, float intensity) {
  const float s = Unit(intensity);
  // Written as a negated test so that a NaN duration is rejected too.
  if (!(seconds > 0) || s <= 0) return;
  // The cap also keeps an infinite duration within Uint32; 0.25 s becomes 250 ms.
  const double ms = std::min(static_cast<double>(seconds) * 1000.0, 60.0 * 60 * 1000);  // at most an hour
  SDL_HapticRumblePlay(haptic_, s, static_cast<Uint32>(std::lround(ms)));
}

void SdlHaptics::Stop() { SDL_HapticRumbleStop(haptic_); }

void InstallSdlHaptics() {
  std::string why;
  if (auto haptics = SdlHaptics::Open(why)) {
    Log::Info("Haptics: rumble device opened");
    HapticsDevice::Install(std::move(haptics));
  } else {
    Log::Info("Haptics: " + why + "; pulses are only logged");
  }
}

}  // namespace rs
