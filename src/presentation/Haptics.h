#pragma once
// Vibration pulses for the game's feedback. The six pulse names say what the
// caller means (a light pickup, a heavy explosion); all six play the same
// medium impact, as the game's feel was tuned with. Every call does nothing
// while the player has vibration off.
namespace rs {

class Haptics {
 public:
  /// Strength of the one impact pulse every named pulse plays (0..1).
  static constexpr float kMediumImpact = 0.5f;

  /// The named pulses.
  enum class Kind { Light, Medium, Heavy, Soft, Success, Failure };
  /// Pulses of `kind` played (vibration on) since the program started: what the game
  /// meant, which the device cannot tell apart.
  static int Played(Kind kind);

  /// Small pickups and light guns.
  static void Light();
  /// Most recoils, contacts, upgrades and toggles.
  static void Medium();
  /// Explosions, grenade and rocket shots.
  static void Heavy();
  /// Damage ticks and coin fly-ins.
  static void Soft();
  /// Claimed money starts flying to the counter.
  static void Success();
  /// Something was lost (parts knocked off a line).
  static void Failure();
  /// A continuous vibration for `duration` seconds at `intensity` 0..1. Our
  /// devices have no sharpness control, so `sharpnes` is accepted and unused;
  /// there is no fallback pattern.
  static void Continuous(float intensity, float sharpnes, float duration);

 private:
  static void Pulse(Kind kind);
};

}  // namespace rs
