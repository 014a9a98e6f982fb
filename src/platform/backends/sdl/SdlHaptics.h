#pragma once
// Vibration through SDL's haptic rumble (a phone's vibrator, a pad's motors).
#include <memory>
#include <string>

#include "platform/input/HapticsDevice.h"

struct _SDL_Haptic;

namespace rs {

class SdlHaptics final : public HapticsDevice {
 public:
  /// How long an impact pulse lasts.
  static constexpr unsigned kImpactMilliseconds = 30;

  /// Opens the first haptic device that can rumble (SDL's haptic subsystem is
  /// started here when needed); nullptr with the reason in `why` when there is none.
  static std::unique_ptr<SdlHaptics> Open(std::string& why);
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void Impact(float strength) override;
  void Vibrate(float seconds, float intensity = 1.0f) override;
  void Stop() override;

 private:
  SdlHaptics(_SDL_Haptic* haptic, bool ownsSubsystem) : haptic_(haptic), ownsSubsystem_(ownsSubsystem) {}

  _SDL_Haptic* haptic_;
  bool ownsSubsystem_;
};

/// Installs SDL haptics when the machine has a rumble device; otherwise the
/// stand-in stays (logged once). Call after SDL_Init.
void InstallSdlHaptics();

}  // namespace rs
