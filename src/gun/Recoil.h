#pragma once
// The steps a weapon's recoil is made of: the casing thrown out, the sound, the burst
// of a spinning barrel and the moves of its parts. A kick throws a part back along its
// own z and brings it home to its rest place (local zero); a tilt turns it about its
// own x (negative: muzzle up) and back to rest; a turn rolls a drum or cylinder on by a
// quarter. Each move first stops (or finishes) what the part was still doing, so a
// recoil restarts on every shot.
#include <string_view>

#include "platform/core/Object.h"

namespace rs {

class ConstantRotator;
class GameObject;

class Recoil {
 public:
  /// The spent-casing effect.
  static constexpr int kCasingEffect = 14;

  /// A casing thrown out at `point`, scaled by `scale`.
  static void Casing(const Ref<GameObject>& point, float scale);
  /// `name` now at `volume`, its pitch drawn from [minPitch, maxPitch].
  static void Sound(std::string_view name, float volume, float minPitch, float maxPitch);
  /// The barrel spins at `speed` times its normal speed, fading back.
  static void Spin(const Ref<ConstantRotator>& rotator, float speed);
  /// Thrown `distance` back and home again over `seconds`.
  static void Kick(const Ref<GameObject>& part, float distance, float seconds);
  /// Turned to `degrees` about its x and back over `seconds`.
  static void Tilt(const Ref<GameObject>& part, float degrees, float seconds);
  /// Both at once: turned, then thrown back, each coming home in its own time.
  static void TiltAndKick(const Ref<GameObject>& part, float degrees, float tiltSeconds, float distance,
                          float kickSeconds);
  /// A drum's or cylinder's quarter turn about its z, from where it stands now, in 0.3 s.
  static void Turn(const Ref<GameObject>& part);
};

}  // namespace rs
