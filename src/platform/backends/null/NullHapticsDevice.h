#pragma once
// The haptics stand-in: no hardware, each pulse is logged at info level and
// recorded, so that tests and headless runs can see what the game asked for.
#include "platform/input/HapticsDevice.h"

namespace rs {

class NullHapticsDevice final : public HapticsDevice {
 public:
  void Impact(float strength) override;
  void Vibrate(float seconds, float intensity = 1.0f) override;
  void Stop() override;

  /// Impact pulses so far.
  int impacts() const { return impacts_; }
  /// Strength of the last impact (0 before the first).
  float lastStrength() const { return lastStrength_; }
  /// Vibrations asked for so far.
  int vibrations() const { return vibrations_; }
  /// Length and intensity of the last vibration asked for.
  float lastVibrationSeconds() const { return lastSeconds_; }
  float lastVibrationIntensity() const { return lastIntensity_; }
  /// Stop calls so far.
  int stops() const { return stops_; }

 private:
  int impacts_ = 0;
  float lastStrength_ = 0;
  int vibrations_ = 0;
  float lastSeconds_ = 0;
  float lastIntensity_ = 0;
  int stops_ = 0;
};

}  // namespace rs
