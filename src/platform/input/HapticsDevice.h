#pragma once
// Vibration seam of the engine. The game's feedback code asks the installed
// device for pulses; the window program installs the SDL haptic device when the
// machine has one, everything else keeps the stand-in, which logs each pulse and
// records it for tests.
#include <memory>

namespace rs {

class NullHapticsDevice;

class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;

  /// One short pulse; strength 0..1.
  virtual void Impact(float strength) = 0;
  /// Vibrates for `seconds` at `intensity` 0..1 (replaces a vibration under way).
  virtual void Vibrate(float seconds, float intensity = 1.0f) = 0;
  /// Ends a vibration under way.
  virtual void Stop() = 0;

  /// The installed device; the stand-in until something is installed.
  static HapticsDevice& Current();
  /// Installs a device (nullptr: a fresh stand-in).
  static void Install(std::unique_ptr<HapticsDevice> device);
  /// Installs a fresh stand-in and returns it (tests observe it).
  static NullHapticsDevice& InstallNull();
};

}  // namespace rs
