/*
 * Checks the vibration setting on every request and then drives the current device. The named
 * pulses share one path, Pulse, which counts them by kind before playing the impact.
 */
#include "presentation/Haptics.h"

#include "platform/input/HapticsDevice.h"
#include "presentation/DataManager.h"

namespace rs {
namespace {
// Indexed by the numeric value of Kind, so the size must grow with the enum; a seventh kind would
// write past the end.
int played[6] = {};
}  // namespace

int Haptics::Played(Kind kind) { return played[static_cast<int>(kind)]; }

void Haptics::Pulse(Kind kind) {
  if (!DataManager::GetVibration()) return;
  ++played[static_cast<int>(kind)];
  HapticsDevice::Current().Impact(kMediumImpact);
}

void Haptics::Light() { Pulse(Kind::Light); }
void Haptics::Medium() { Pulse(Kind::Medium); }
void Haptics::Heavy() { Pulse(Kind::Heavy); }
void Haptics::Soft() { Pulse(Kind::Soft); }
void Haptics::Success() { Pulse(Kind::Success); }
void Haptics::Failure() { Pulse(Kind::Failure); }

void Haptics::Continuous(float intensity, float sharpnes, float duration) {
  (void)sharpnes;
  if (!DataManager::GetVibration()) return;
  HapticsDevice::Current().Vibrate(duration, intensity);
}

}  // namespace rs
