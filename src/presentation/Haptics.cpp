#include "presentation/Haptics.h"

#include "platform/input/HapticsDevice.h"
#include "presentation/DataManager.h"

namespace rs {

void Haptics::Pulse() {
  if (!DataManager::GetVibration()) return;
  HapticsDevice::Current().Impact(kMediumImpact);
}

void Haptics::Light() { Pulse(); }
void Haptics::Medium() { Pulse(); }
void Haptics::Heavy() { Pulse(); }
void Haptics::Soft() { Pulse(); }
void Haptics::Success() { Pulse(); }
void Haptics::Failure() { Pulse(); }

void Haptics::Continuous(float intensity, float sharpnes, float duration) {
  (void)sharpnes;
  if (!DataManager::GetVibration()) return;
  HapticsDevice::Current().Vibrate(duration, intensity);
}

}  // namespace rs
