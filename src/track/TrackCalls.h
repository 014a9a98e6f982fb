#pragma once
// What the track's objects ask of the rest of the game: the current gun, the
// runner's bounce, money, sounds, effects and the camera. A manager the scene
// lacks (a preview scene, a test) is skipped: sounds, effects and shakes
// silently, the money and the level-end road's calls with one log line each.
#include <string>
#include <string_view>

#include "platform/math/Math.h"

namespace rs {

class GameObject;
class Gun;
class Transform;

class TrackCalls {
 public:
  /// The gun that holds the group, or nullptr.
  static Gun* CurrentGun();
  /// The stickmen the player holds now.
  static int HeldStickmen();
  /// The current gun gives up `count` stickmen (all it has when it holds fewer).
  static void LooseStickmen(int count);
  /// The runner's bounce: the controller of the touching player, else the scene's player.
  static void BounceBack(Transform& interractor, float length, float height, float seconds);
  /// The player's carrier (the Player object), or nullptr.
  static Transform* PlayerTransform();

  /// One coin icon from `worldPos` to the money counter, worth `amount` when it arrives.
  static void LaunchCoin(Vector3 worldPos, int amount, std::string_view who);
  /// Money straight into the stored balance, booked as a money transaction from `source`.
  static void AddCurrencyCount(int amount, std::string_view who, std::string_view source);
  /// Money straight into the level's collected money.
  static void AddTemporaryCurrency(int amount, std::string_view who);
  /// A contact on the level-end road: the road's block under `obstacle` registers
  /// (its multiplier, flash and high score), then the upgrades' affordability is
  /// refreshed (the upgrades come later; until then that half is logged).
  static void RegisterLevelEndContact(const GameObject& obstacle, std::string_view who);

  /// A sound by name (nothing without an AudioManager).
  static void Play(std::string_view name, float delay, float volume, float pitch);
  /// A particle effect by index at a world point (nothing without a ParticleManager).
  static GameObject* LaunchEffect(int index, Vector3 position, float scale);
  /// Shakes the live camera (nothing without a CameraManager).
  static void ShakeCamera(float duration, float amount);
  /// A custom analytics event with a damage and the object's name.
  static void CollisionEvent(std::string_view name, int damage, const GameObject& object);

  /// A target's hit punch: the model's running tweens complete, then its scale
  /// punches by 0.1 on each axis over 0.3 s.
  static void HitPunch(Transform* model);
  /// A reward of a target on the track: detached into the world, it jumps 10 to
  /// 12 units ahead onto the road and stays there as a pickup.
  static void ThrowAhead(Transform& reward);
  /// Turns off every collider of `go` and below (a reward on its way to the player
  /// pays by its landing, not as a pickup touched on the way).
  static void DisableColliders(GameObject& go);

  /// Destroys `go` at the end of the frame, or `delay` seconds later.
  static void Destroy(GameObject& go, float delay = 0);
};

}  // namespace rs
