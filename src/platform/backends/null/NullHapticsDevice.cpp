/*
 * Counts the calls, keeps the arguments of the latest impact and vibration as given, without
 * clamping, and logs a line for each call. Stop leaves the recorded values alone, so they can
 * still be read after it.
 */
#include "platform/backends/null/NullHapticsDevice.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace rs {

void NullHapticsDevice::Impact(float strength) {
  ++impacts_;
  lastStrength_ = strength;
  char line[64];
  std::snprintf(line, sizeof line, "Haptics: impact %.2f", strength);
  Log::Info(line);
}

void NullHapticsDevice::Vibrate(float seconds, float intensity) {
  ++vibrations_;
  lastSeconds_ = seconds;
  lastIntensity_ = intensity;
  char line[80];
  std::snprintf(line, sizeof line, "Haptics: vibrate %.2f s at %.2f", seconds, intensity);
  Log::Info(line);
}

void NullHapticsDevice::Stop() {
  ++stops_;
  Log::Info("Haptics: stop");
}

}  // namespace rs
